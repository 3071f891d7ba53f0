/*
 * Holds the rows of the check list as texts and keeps its check marks in step with the table 核查记录.
 * setKind picks the column layout and empties the list, appendRecord adds a row for a record, and
 * showRowErrors later fills in the counts and findings of that row. Read_Checked_Ids supplies the
 * marks that appendRecord looks up, and Mark_Checked changes them in the database first and then
 * in the list. Cells are addressed by fixed column numbers that differ between the two layouts.
 */
#include "veridane/checks/CheckList.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/checks/ListRows.h"

#include <algorithm>

namespace veridane::checks {

namespace {

struct ColumnDef {
  const char* heading;
  double width;
  bool left;
  bool dates = false;
};

// The order is binding: appendRecord, showRowErrors and classColumn use these positions as plain
// numbers, so moving a column means changing them too.
const ColumnDef kMiningColumns[] = {{"", 7, false},
                                    {"错误", 10, false},
                                    {"疑问", 10, false},
                                    {"提示", 10, false},
                                    {"申请序号", 18, false},
                                    {"许可证号", 25, false},
                                    {"矿山名称", 50, true},
                                    {"申请人", 50, true},
                                    {"开采主矿种", 20, false},
                                    {"有效期起", 18, false, true},
                                    {"有效期止", 18, false, true},
                                    {"检查标记", 16, true},
                                    {"过期", 10, true},
                                    {"数据项检查", 80, true},
                                    {"关联数据", 40, false},
                                    {"空间数据检查", 60, false},
                                    {"重复", 20, false},
                                    {"越权", 20, false}};

// Without a licence number everything after 申请序号 sits one place further left than in the mining
// layout. The two nameless columns of width 0 receive no findings.
const ColumnDef kDelineationColumns[] = {{"", 7, false},
                                         {"错误", 10, false},
                                         {"疑问", 10, false},
                                         {"提示", 10, false},
                                         {"申请序号", 18, false},
                                         {"矿区名称", 50, true},
                                         {"申请人", 50, true},
                                         {"开采主矿种", 20, true},
                                         {"有效期起", 18, false, true},
                                         {"有效期止", 18, false, true},
                                         {"检查标记", 16, false},
                                         {"过期", 10, false},
                                         {"数据项检查", 80, true},
                                         {"空间数据检查", 60, true},
                                         {"重复", 20, false},
                                         {"", 0, false},
                                         {"", 0, false}};

QString dateText(const db::Record& record, const QString& column) {
  if (record.isNull(column)) return {};
  return record.date(column).toString(QStringLiteral("yyyy.MM.dd"));
}

// The result columns of a class (1 to 7) in a layout; -1 when the class is shown nowhere.
int classColumn(bool delineation, int errClass) {
  if (delineation) {
    switch (errClass) {
      case 1:
        return 12;
      case 3:
        return 13;
      case 4:
        return 14;
      default:
        return -1;
    }
  }
  switch (errClass) {
    case 1:
      return 13;
    case 2:
      return 14;
    case 3:
      return 15;
    case 4:
      return 16;
    case 6:
      return 17;
    default:
      return -1;
  }
}

}  // namespace

// Has to come before appendRecord, which sizes its rows by the column count, and it drops the rows
// of the former layout.
void CheckList::setKind(qint16 kind) {
  mKind = kind;
  mColumns.clear();
  mRows.clear();
  const auto add = [this](const auto& defs) {
    for (const ColumnDef& def : defs)
      mColumns.append(
          {QString::fromUtf8(def.heading), def.width, def.left ? Qt::AlignLeft : Qt::AlignHCenter, def.dates});
  };
  if (kind == 2)
    add(kDelineationColumns);
  else
    add(kMiningColumns);
}

void CheckList::appendRecord(const db::Record& record, const QString& markedIds, const QDate& cutOff,
                             const std::function<QString(const QString&)>& mineralName) {
  QStringList row;
  for (int i = 0; i < columnCount(); ++i) row.append(QString());
  const auto text = [&record](const QString& column) { return db::FieldText(record, column); };
  const bool lapsedKnown = !record.isNull(schema::kValidTo);
  // Strictly earlier: a right that ends on the cut-off date itself has not lapsed. Without an end
  // date nothing is compared, and the column shows "-".
  const bool lapsed = lapsedKnown && record.date(schema::kValidTo) < cutOff;
  row[4] = text(schema::kCaseSerial);
  if (delineation()) {
    row[5] = text("矿区名称");
    row[6] = text(schema::kApplicant);
    row[7] = mineralName(text(schema::kMainMineral));
    row[8] = dateText(record, schema::kValidFrom);
    row[9] = dateText(record, schema::kValidTo);
    // The commas on both sides make the match exact: serial 12 is not found in ",112,".
    row[10] = markedIds.contains(u',' + row[4] + u',') ? kChecked : kUnchecked;
    row[11] = !lapsedKnown ? QStringLiteral("-") : (lapsed ? kTick : QString());
  } else {
    row[5] = text(schema::kLicenceNo);
    row[6] = text(schema::kMineName);
    row[7] = text(schema::kApplicant);
    row[8] = mineralName(text(schema::kMainMineral));
    row[9] = dateText(record, schema::kValidFrom);
    row[10] = dateText(record, schema::kValidTo);
    // The test for an empty licence is needed because the list of ids begins with a comma, so an
    // empty number plus comma would match every time.
    row[11] = !row[5].isEmpty() && markedIds.contains(row[5] + u',') ? kChecked : kUnchecked;
    // Only kind 1 shows whether the right has lapsed; other kinds in this layout get "-".
    row[12] = lapsedKnown && mKind == 1 ? (lapsed ? kTick : QString()) : QStringLiteral("-");
  }
  mRows.append(row);
}

bool CheckList::showRowErrors(int r, ErrList& errors, const QList<ErrDesc>& catalogue) {
  // Indexed directly by class 1 to 7, so entry 0 stays unused.
  QString texts[8];
  QString previousField;
  // Works on a copy, so a class outside 1 to 7 can end the method with neither the counts nor the
  // cells changed. The counts start from what errors already holds; a second call with the same
  // list would add its codes again.
  std::array<qint16, 3> counts = errors.gErrTypeCount;
  for (const QString& code : errors.gErrFound) {
    const int index = Find_Err_Index(catalogue, code);
    // Codes missing from the catalogue are skipped, neither counted nor shown.
    if (index < 0) continue;
    const ErrDesc& desc = catalogue.at(index);
    if (desc.errClass < 1 || desc.errClass > 7) return false;
    if (desc.errType >= 1 && desc.errType <= 3) ++counts[size_t(desc.errType - 1)];
    QString& text = texts[desc.errClass];
    // Successive codes of one field share its name. Within a class, codes A1 and A2 on 申请人
    // followed by A3 on 许可证号 give "申请人[A1][A2]、许可证号[A3]".
    if (desc.field != previousField) {
      text =
          text.isEmpty() ? desc.field + u'[' + desc.code + u']' : text + u'、' + desc.field + u'[' + desc.code + u']';
      previousField = desc.field;
    } else {
      text += u'[' + desc.code + u']';
    }
  }
  errors.gErrTypeCount = counts;
  // Types 1, 2 and 3 go to the columns 错误, 疑问 and 提示. The counts include findings whose class has
  // no column in this layout.
  for (int t = 0; t < 3; ++t) setCell(r, t + 1, QString::number(counts[size_t(t)]));
  for (int k = 1; k <= 7; ++k)
    if (const int column = classColumn(delineation(), k); column >= 0) setCell(r, column, texts[k]);
  return true;
}

QColor CheckList::rowColour(int r, qint16 colourMode) const {
  // Mode 1 colours by the check mark, mode 2 only the expired rows; everything else is white,
  // including rows with "-" for an unknown end.
  if (colourMode == 1) return cell(r, markColumn()) == kChecked ? QColor(220, 255, 220) : QColor(220, 220, 255);
  if (colourMode == 2 && cell(r, expiredColumn()) == kTick) return QColor(255, 220, 220);
  return QColor(255, 255, 255);
}

db::ReadResult<QString> Read_Checked_Ids(db::Connection& paraConn, qint16 kind) {
  const QString sql = kind == 2 ? QStringLiteral("select 申请序号 from 核查记录 where 核查类型=3")
                                : QStringLiteral("select 许可证号 from 核查记录 where 核查类型=2");
  // Starts with a comma so that the first id is enclosed like the others: 5 and 8 give ",5,8,",
  // and no rows give ",".
  QString ids = QStringLiteral(",");
  const db::DbResult read = paraConn.forEachRow(sql, [&ids](const db::Record& row) {
    ids += row.text(row.fields().name(0)) + u',';
    return true;
  });
  if (!read) return read;
  return ids;
}

db::DbResult Mark_Checked(db::Connection& paraConn, CheckList& list, int first, int last, bool done,
                          const QDate& today) {
  // The same type numbers that Read_Checked_Ids filters by; both places must agree, or stored
  // marks would not be found again.
  const int type = list.delineation() ? 3 : 2;
  // One transaction spans the whole range, and each error returns before the commit.
  db::Transaction transaction(paraConn);
  if (!transaction.started()) return transaction.startResult();
  // The ends may come in either order and both are included: 7 and 3 cover rows 3 to 7.
  for (int r = std::min(first, last); r <= std::max(first, last); ++r) {
    const QString serial = list.cell(r, 4);
    const auto counted = paraConn.scalar(
        QStringLiteral("select count(*) from 核查记录 where 核查类型=? and 申请序号=?"), {type, serial});
    if (!counted) return counted.error();
    const int found = counted->toInt();
    db::DbResult result;
    // A serial that already has its record is left alone, so marking a row twice does not add a
    // second one.
    if (done && found == 0) {
      // In the delineation layout column 5 holds 矿区名称, so the licence is stored as null there.
      const QVariant licence = list.delineation() ? QVariant() : QVariant(list.cell(r, 5));
      result = paraConn.insertRow(QStringLiteral("核查记录"),
                                  {schema::kCaseSerial, schema::kLicenceNo, "核查日期", "核查类型"},
                                  {serial, licence, today, type});
    } else if (!done && found > 0) {
      // The first row of the 申请序号 is the one the search finds.
      result = paraConn.execute(
          QStringLiteral("delete from 核查记录 where rowid in (select rowid from 核查记录 where 核查类型=? and "
                         "申请序号=? limit 1)"),
          {type, serial});
    }
    if (!result) return result;
  }
  if (db::DbResult committed = transaction.commit(); !committed) return committed;
  // The cells change only after the commit, so the list does not show marks that the database
  // refused.
  for (int r = std::min(first, last); r <= std::max(first, last); ++r)
    list.setCell(r, list.markColumn(), done ? CheckList::kChecked : CheckList::kUnchecked);
  return db::DbResult::success();
}

bool CheckList::removeRowOfSerial(const QString& serial) {
  const double wanted = vb::val(serial);
  for (int r = 0; r < rowCount(); ++r) {
    // Serials are compared as numbers, so "0012" finds "12". Only the first match is removed, and
    // the rows below it move up by one.
    if (vb::val(cell(r, 4)) != wanted) continue;
    mRows.removeAt(r);
    return true;
  }
  return false;
}

}  // namespace veridane::checks
