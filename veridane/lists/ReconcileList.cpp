/*
 * Builds the table of cases that is checked against the reconciliation marks, and writes those
 * marks. setKind chooses one of two column layouts, and the matching fill method turns each
 * database record into a row of texts. loadReconcileList first reads the licences already marked,
 * then streams the project query into the list, so every licence row gets its status as it is
 * built. Mark_Rows changes the marks in the database and afterwards the status cells of the same
 * rows. Cases come from the main connection, marks from the parameter connection.
 */
#include "veridane/lists/ReconcileList.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/ProjectTypeNames.h"
#include "common/core/helpers/StatFormats.h"
#include "common/core/runtime/VbFormat.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/ListRows.h"

namespace veridane::lists {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight;

// One column of a layout. The dates flag is set on the columns that dateCell fills, so it must
// follow any change in how a column is filled.
struct ReconcileListColumnDef {
  const char* heading;
  double width;
  Qt::Alignment alignment;
  bool dates = false;
};

// The position in this table is the cell index that fillLicenceRow writes to, so 申请序号 is cell 1
// and 区域坐标 cell 21. Inserting or moving a column means renumbering there, and kTypeColumn and
// kStatusColumn must still point at 项目类型 and 检查状态. Column 0 has no heading and holds the tick.
const ReconcileListColumnDef kLicenceColumns[] = {{"", 7, kCentre},
                                                  {"申请序号", 18, kCentre},
                                                  {"许可证号", 25, kCentre},
                                                  {"矿山名称", 50, kLeft},
                                                  {"采矿权人", 45, kLeft},
                                                  {"地址", 45, kLeft},
                                                  {"开采主矿种", 22, kCentre},
                                                  {"经济类型", 22, kCentre},
                                                  {"有效期限", 17, kCentre},
                                                  {"有效期起", 18, kCentre, true},
                                                  {"有效期止", 18, kCentre, true},
                                                  {"设计\r年限", 12, kCentre},
                                                  {"设计规模", 17, kRight},
                                                  {"开采方式", 22, kRight},
                                                  {"原许可证号", 25, kRight},
                                                  {"项目档案号", 25, kRight},
                                                  {"矿区面积", 18, kCentre},
                                                  {"受理日期", 18, kCentre, true},
                                                  {"签发时间", 18, kCentre, true},
                                                  {"项目类型", 18, kCentre},
                                                  {"检查状态", 18, kRight},
                                                  {"区域坐标", 0, kCentre}};

// The same rule ties this table to fillDelineationRow. It is shorter than the licence layout and
// has no status column. Columns of width 0 still get their values in every row.
const ReconcileListColumnDef kReconcileListDelineationColumns[] = {{"", 7, kCentre},
                                                                   {"申请序号", 18, kCentre},
                                                                   {"矿区名称", 60, kLeft},
                                                                   {"申请人", 50, kLeft},
                                                                   {"开采主矿种", 22, kLeft},
                                                                   {"保留期限", 17, kCentre},
                                                                   {"有效期起", 20, kCentre, true},
                                                                   {"有效期止", 20, kCentre, true},
                                                                   {"规划规模", 17, kCentre},
                                                                   {"规划生产能力", 35, kLeft},
                                                                   {"矿区面积", 18, kCentre},
                                                                   {"受理日期", 20, kCentre, true},
                                                                   {"签发时间", 20, kCentre, true},
                                                                   {"项目类型", 22, kCentre},
                                                                   {"区域坐标", 0, kCentre},
                                                                   {"电话", 0, kCentre},
                                                                   {"地址", 0, kCentre},
                                                                   {"邮编", 0, kCentre},
                                                                   {"关联\r许可证号", 25, kCentre}};

QString dateCell(const db::Record& record, const QString& column) {
  // A null date gives an empty cell; 5 March 2021 reads 2021.03.05.
  if (record.isNull(column)) return {};
  return record.date(column).toString(QStringLiteral("yyyy.MM.dd"));
}

QString numberCell(const db::Record& record, const QString& column) {
  if (record.isNull(column)) return {};
  // In VB's Format the pattern 0.## leaves a bare point after a whole number, 12 becoming "12.",
  // hence the pass through Trim_Dot. Null stays an empty cell and is not shown as 0.
  return strings::Trim_Dot(vb::format(record.number(column), u"0.##"));
}

// The former licence of a change (tens digit 2) or an extension (3): the first row's 原许可证号 of the
// licence in 采矿变更登记 or 采矿延续登记, "x" when there is none; "-" for every other kind of case.
QString formerLicence(const QString& tensDigit, const QString& licence, checks::CheckLookups& lookups) {
  if (tensDigit != u"2" && tensDigit != u"3") return QStringLiteral("-");
  const QString table = tensDigit == u"2" ? schema::kChangeTable : schema::kExtensionTable;
  const std::optional<checks::CaseRows> rows = lookups.caseRows(table, licence);
  // A lookup that gives no result and one that finds no rows both end as "x".
  if (!rows || rows->count == 0) return QStringLiteral("x");
  return rows->formerLicence;
}

// Takes the first of the last two characters: "1031" gives "31" and then "3", an extension.
QString tensDigitOf(const QString& projectType) {
  return projectType.right(2).left(1);
}

}  // namespace

QString projectTypeName(const QString& projectType) {
  return glossary::projectTypeName(projectType, QStringLiteral("未知"));
}

// Rows are dropped together with the columns, because a row filled for one kind has its cells in
// other places than the other kind expects. Set the kind before appending records.
void ReconcileList::setKind(qint16 kind) {
  mKind = kind;
  mColumns.clear();
  mRows.clear();
  // A generic lambda, since the two layouts are arrays of different length and so of different
  // type.
  const auto add = [this](const auto& defs) {
    for (const ReconcileListColumnDef& def : defs)
      mColumns.append({QString::fromUtf8(def.heading), def.width, def.alignment, def.dates});
  };
  if (delineation())
    add(kReconcileListDelineationColumns);
  else
    add(kLicenceColumns);
  while (mColumns.size() < kColumnCount) mColumns.append(checks::ListColumn{});
}

void ReconcileList::appendRecord(const db::Record& record, const QString& checkedLicences,
                                 checks::CheckLookups& lookups) {
  QStringList row;
  row.reserve(kColumnCount);
  // Every row gets its full number of cells at once, so the fill methods can assign by index in
  // any order, and cells a kind does not use stay empty.
  for (int c = 0; c < kColumnCount; ++c) row.append(QString());
  if (delineation())
    fillDelineationRow(row, record, lookups);
  else
    fillLicenceRow(row, record, checkedLicences, lookups);
  mRows.append(row);
}

void ReconcileList::fillLicenceRow(QStringList& row, const db::Record& record, const QString& checkedLicences,
                                   checks::CheckLookups& lookups) {
  const auto text = [&record](const QString& column) { return db::FieldText(record, column); };
  row[1] = text(schema::kCaseSerial);
  row[2] = text(schema::kLicenceNo);
  row[3] = text(schema::kMineName);
  row[4] = text(schema::kApplicant);
  row[5] = text("地址");
  // The field name serves twice, as the kind of code to look up and as the column holding the
  // code. Lookup errors are not seen here; loadReconcileList checks for them after the last
  // record.
  row[6] = lookups.codeText(schema::kMainMineral, text(schema::kMainMineral));
  row[7] = lookups.codeText(schema::kEconomicType, text(schema::kEconomicType));
  row[8] = text("有效期限");
  row[9] = dateCell(record, schema::kValidFrom);
  row[10] = dateCell(record, schema::kValidTo);
  row[11] = text("设计年限");
  row[12] = numberCell(record, QStringLiteral("设计规模"));
  row[13] = text("开采方式");
  const QString projectType = text(schema::kProjectType);
  // Uses the licence in cell 2, which must be filled before this line; the status test below
  // relies on it as well.
  row[14] = formerLicence(tensDigitOf(projectType), row[2], lookups);
  row[15] = text(schema::kArchiveNo);
  row[16] = numberCell(record, schema::kMineArea);
  row[17] = dateCell(record, schema::kAcceptDate);
  row[18] = dateCell(record, QStringLiteral("签发时间"));
  row[kTypeColumn] = projectTypeName(projectType);
  // A plain search in the marks' text; a row without a licence is never reconciled.
  row[kStatusColumn] =
      !record.isNull(schema::kLicenceNo) && checkedLicences.contains(row[2] + u',') ? kReconciled : kUnreconciled;
  row[21] = text(schema::kAreaCoords);
}

void ReconcileList::fillDelineationRow(QStringList& row, const db::Record& record, checks::CheckLookups& lookups) {
  const auto text = [&record](const QString& column) { return db::FieldText(record, column); };
  row[1] = text(schema::kCaseSerial);
  row[2] = text("矿区名称");
  row[3] = text(schema::kApplicant);
  row[4] = lookups.codeText(schema::kMainMineral, text(schema::kMainMineral));
  row[5] = text("保留期限");
  row[6] = dateCell(record, schema::kValidFrom);
  row[7] = dateCell(record, schema::kValidTo);
  row[8] = numberCell(record, QStringLiteral("规划规模"));
  row[9] = text("规划生产能力");
  row[10] = numberCell(record, schema::kMineArea);
  row[11] = dateCell(record, schema::kAcceptDate);
  row[12] = dateCell(record, QStringLiteral("签发时间"));
  // The type cell is the fixed table name, not a value from the record, so it is the same in every
  // delineation row.
  row[13] = schema::kDelineationTable;
  row[14] = text(schema::kAreaCoords);
  row[15] = text("电话");
  row[16] = text("地址");
  row[17] = text("邮编");
  row[18] = text(schema::kLicenceNo);
}

// Returns copies of the rows whose cell 0 holds the tick, in list order; changing them leaves the
// list as it is.
QList<QStringList> ReconcileList::tickedRows() const {
  QList<QStringList> ticked;
  for (const QStringList& row : mRows)
    if (row.value(0) == checks::kTick) ticked << row;
  return ticked;
}

// Mode 1 colours by status, light green for reconciled and light blue for the rest. Mode 2 colours
// by type. Any other mode gives white.
QColor ReconcileList::rowColour(int r, qint16 colourMode) const {
  if (colourMode == 1) return cell(r, kStatusColumn) == kReconciled ? QColor(220, 255, 220) : QColor(220, 220, 255);
  if (colourMode == 2) {
    const QString type = cell(r, kTypeColumn);
    // These words are compared with the text projectTypeName put into the cell, so a changed
    // wording there would turn the rows white, as types not named here already are.
    if (type == u"新立") return {220, 255, 220};
    if (type == u"变更") return {255, 220, 220};
    if (type == u"延续") return {255, 224, 192};
    if (type == u"换证") return {255, 255, 192};
  }
  return {255, 255, 255};
}

// Returns the marked licences as one text, each followed by a comma, as in "A1,B2,".
// fillLicenceRow searches for the licence plus a comma, so the separator must be changed in both
// places together.
db::ReadResult<QString> Get_Checked_Licences(db::Connection& paraConn) {
  QString licences;
  const db::DbResult read = paraConn.forEachRow(QStringLiteral("select 许可证号 from 核查记录 where 核查类型=1"), {},
                                                [&licences](const db::Record& row) {
                                                  licences += db::FieldText(row, schema::kLicenceNo) + u',';
                                                  return true;
                                                });
  if (!read) return read;
  return licences;
}

db::DbResult loadReconcileList(db::Connection& mainConn, db::Connection* paraConn, const CheckPara& para,
                               const QString& unitCode, checks::CheckLookups& lookups, ReconcileList& list,
                               const std::function<void(int, int)>& progress) {
  list.clear();
  // Without a parameter connection the text of marks is empty, and every licence row comes out as
  // unreconciled. If reading the marks fails, no cases are read at all.
  const db::ReadResult<QString> read = paraConn ? Get_Checked_Licences(*paraConn) : QString();
  if (!read.ok()) return read.error();
  const QString& checked = *read;
  const checks::BoundSql query = checks::projectListQuery(para, unitCode);
  int total = 0;
  // Counting costs a second query, so it is done only when someone listens. The cut skips the
  // eight characters of "select *" and stops before the last " order by ": "select * from t order
  // by x" leaves " from t". The project query must therefore keep that beginning.
  if (progress) {
    // The count for the progress bar, over the same conditions without the order.
    const QString counted =
        QStringLiteral("select count(*)") + query.sql.mid(8, query.sql.lastIndexOf(QStringLiteral(" order by ")) - 8);
    // The conditions are kept whole, so the same parameters fit the count.
    const auto count = mainConn.scalar(counted, query.params);
    if (!count) return count.error();
    total = count->toInt();
  }
  int done = 0;
  // Rows go into the list as they are read, so after a failure midway it holds those read so far.
  const db::DbResult result = mainConn.forEachRow(query.sql, query.params, [&](const db::Record& record) {
    list.appendRecord(record, checked, lookups);
    if (progress) progress(++done, total);
    return true;
  });
  // A failed code or licence lookup does not stop the reading; it is reported here, once the query
  // itself has succeeded. The list is filled by then, though the call returns an error.
  if (result && !lookups.lastError.ok) return lookups.lastError;
  return result;
}

// Sets or removes the marks of a range of rows, both ends included. The database comes first and
// the list second, so the cells change only when the marks are stored.
db::DbResult Mark_Rows(db::Connection& paraConn, ReconcileList& list, int first, int last, bool reconciled,
                       const QDate& today) {
  // The ends may come in either order and may lie outside the list: with ten rows, 12 and 7 become
  // 7 to 9. In an empty list the upper end is -1, so the test below returns success without
  // touching the database.
  const int from = std::max(std::min(first, last), 0);
  const int to = std::min(std::max(first, last), list.rowCount() - 1);
  if (list.delineation() || from > to) return db::DbResult::success();
  // One transaction spans the whole range, so the marks of its rows are committed together.
  db::Transaction transaction(paraConn);
  if (!transaction.started()) return transaction.startResult();
  for (int r = from; r <= to; ++r) {
    const QString licence = list.cell(r, 2);
    db::DbResult result;
    if (reconciled) {
      // A licence that already has a mark keeps it with its old date. The count also sees marks
      // inserted earlier in this transaction, so a licence that stands twice in the range gets one
      // mark.
      const auto found =
          paraConn.scalar(QStringLiteral("select count(*) from 核查记录 where 核查类型=1 and 许可证号=?"), {licence});
      result = found.error();
      if (result && found->toInt() == 0)
        result = paraConn.insertRow(QStringLiteral("核查记录"),
                                    {schema::kCaseSerial, schema::kLicenceNo, "核查日期", "核查类型"},
                                    {list.cell(r, 1), licence, today, 1});
    } else {
      // Every mark of the licence goes, so that the row reads 未核对 at the next load too.
      result = paraConn.execute(QStringLiteral("delete from 核查记录 where 核查类型=1 and 许可证号=?"), {licence});
    }
    // Leaves before the commit and before any status cell is changed.
    if (!result) return result;
  }
  if (db::DbResult committed = transaction.commit(); !committed) return committed;
  // Reached only after the commit succeeded. The cells are set directly, so the list shows the new
  // status without being loaded again.
  for (int r = from; r <= to; ++r)
    list.setCell(r, ReconcileList::kStatusColumn,
                 reconciled ? ReconcileList::kReconciled : ReconcileList::kUnreconciled);
  return db::DbResult::success();
}

}  // namespace veridane::lists
