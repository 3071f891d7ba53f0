/*
 * Moves the check parameters between the parameter database and CheckState. Load_Check_Para makes
 * sure of the working copy, opens it, reads sets 1 to 3 through loadParaSet and readParaRow, and
 * last reads the error catalogue from the shipped file over a connection of its own.
 * Save_Check_Para writes the sets back through the connection that loading left in the state, so
 * it has nothing to do before a load has opened the copy. Each step returns at the first failure.
 */
#include "veridane/checks/CheckParams.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/checks/CheckState.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace veridane::checks {

namespace {

const QString kParaTable = QStringLiteral("核查参数表");

// An invalid use of Null, as reading a required column that holds none.
db::DbResult nullValue(const QString& column) {
  return db::DbResult::failure(QStringLiteral("Invalid use of Null (%1)").arg(column), 94);
}

// Null gives nullopt, which the caller reports through nullValue. Halves round to the even
// neighbour: 2.5 becomes 2 and 3.5 becomes 4.
std::optional<qint16> requiredInt(const db::Record& row, const QString& column) {
  if (row.isNull(column)) return std::nullopt;
  return qint16(vb::roundHalfEven(row.number(column)));
}

// Only the value 1 is on; Null, 0 and also -1 read as off.
bool isOn(const db::Record& row, const QString& column) {
  return !row.isNull(column) && row.number(column) == 1;
}

// Reads a number from the start of a text, so "2" gives 2 and a text without one gives 0.
// readParaRow takes 0 as "not set" and puts its default there.
qint16 leadingInt(const db::Record& row, const QString& column) {
  return qint16(vb::roundHalfEven(vb::val(db::FieldText(row, column))));
}

// The columns and values of the row added for a missing parameter set; the columns a set leaves
// out keep the table's default.
void defaultRow(int n, QStringList& columns, QVariantList& values) {
  const QDate today = QDate::currentDate();
  auto add = [&](const char* column, const QVariant& value) {
    columns << QString::fromUtf8(column);
    values << value;
  };
  add("参数类型", n);
  add("核对矿权性质", 1);
  add("包含办理项目", 1);
  if (n == 1) add("包含受理项目", 0);
  // Set 3 gets neither this column nor 颜色属性. As readParaRow rejects a Null 颜色属性, the table's own
  // default has to supply that value.
  if (n != 3) add("显示最新矿权", 1);
  for (const char* text : {"筛选数据项", "筛选关系符", "筛选数值1", "筛选数值2"}) add(text, QString(""));
  add("仅本级", 1);
  if (n != 3) add("颜色属性", 1);
  if (n != 2) add("输出页面", 2);
  add("截止日期方式", 1);
  add("统计截止日期", today);
  if (n == 2) add("包含已检项目", 0);
}

// Both required columns are read before anything is assigned, so a Null in either leaves para as
// it was.
db::DbResult readParaRow(const db::Record& row, CheckPara& para) {
  const auto kind = requiredInt(row, QStringLiteral("核对矿权性质"));
  if (!kind) return nullValue(QStringLiteral("核对矿权性质"));
  const auto colour = requiredInt(row, QStringLiteral("颜色属性"));
  if (!colour) return nullValue(QStringLiteral("颜色属性"));
  para.registerKind = *kind;
  para.colourMode = *colour;
  para.includeCompleted = isOn(row, QStringLiteral("包含办理项目"));
  para.includeAccepted = isOn(row, QStringLiteral("包含受理项目"));
  para.latestOnly = isOn(row, QStringLiteral("显示最新矿权"));
  para.ownAuthorityOnly = isOn(row, QStringLiteral("仅本级"));
  para.includeChecked = isOn(row, QStringLiteral("包含已检项目"));
  para.filterItem = db::FieldText(row, QStringLiteral("筛选数据项"));
  para.filterRelation = db::FieldText(row, QStringLiteral("筛选关系符"));
  para.filterValue1 = db::FieldText(row, QStringLiteral("筛选数值1"));
  para.filterValue2 = db::FieldText(row, QStringLiteral("筛选数值2"));
  para.outputPage = leadingInt(row, QStringLiteral("输出页面"));
  para.cutOffMode = leadingInt(row, QStringLiteral("截止日期方式"));
  if (para.cutOffMode == 0) para.cutOffMode = 1;
  const QDate stored = row.date(QStringLiteral("统计截止日期"));
  // The stored date counts only in mode 2. In mode 1 the cut-off is today whatever the row holds,
  // and a missing or invalid date in mode 2 also falls back to today.
  para.cutOffDate = para.cutOffMode == 2 && !row.isNull(QStringLiteral("统计截止日期")) && stored.isValid()
                        ? stored
                        : QDate::currentDate();
  if (para.outputPage == 0) para.outputPage = 2;
  return db::DbResult::success();
}

db::DbResult loadParaSet(db::Connection& conn, int n, CheckPara& para) {
  const QString select = QStringLiteral("select * from 核查参数表 where 参数类型=?");
  auto rows = conn.query(select, {n});
  if (!rows) return rows.error();
  if (rows.isEmpty()) {
    QStringList columns;
    QVariantList values;
    defaultRow(n, columns, values);
    if (const db::DbResult result = conn.insertRow(kParaTable, columns, values); !result) return result;
    // The new row is read back instead of being built from the values above, because the columns
    // defaultRow left out are filled by the table.
    rows = conn.query(select, {n});
    if (!rows) return rows.error();
    if (rows.isEmpty()) return db::DbResult::failure(QStringLiteral("核查参数表"));
  }
  return readParaRow(rows.at(0), para);
}

db::DbResult readCatalogueRow(const db::Record& row, ErrDesc& desc) {
  // These six columns must hold a value; one Null among them ends the loading of the whole
  // catalogue. The two 批处理 columns are not tested here and may be Null.
  for (const char* column : {"错误编码", "字段名称", "错误描述", "修改方案", "错误分类", "错误类型"})
    if (row.isNull(QString::fromUtf8(column))) return nullValue(QString::fromUtf8(column));
  desc.enabled = true;
  desc.code = db::FieldText(row, QStringLiteral("错误编码"));
  desc.field = db::FieldText(row, QStringLiteral("字段名称"));
  desc.description = db::FieldText(row, QStringLiteral("错误描述"));
  desc.fix = db::FieldText(row, QStringLiteral("修改方案"));
  desc.errClass = qint16(vb::roundHalfEven(row.number(QStringLiteral("错误分类"))));
  desc.errType = qint16(vb::roundHalfEven(row.number(QStringLiteral("错误类型"))));
  // Null counts as on; only a stored 0 turns it off.
  desc.batch = row.isNull(QStringLiteral("批处理标识")) || row.number(QStringLiteral("批处理标识")) != 0;
  desc.batchText = db::FieldText(row, QStringLiteral("批处理说明"));
  return db::DbResult::success();
}

db::DbResult loadCatalogue(CheckState& state, const QString& shipped) {
  db::Connection conn;
  if (db::DbResult opened = conn.openFile(shipped); !opened) return opened;
  const auto rows = conn.query(QStringLiteral("select * from 数据错误描述 order by 错误编码,字段名称"));
  if (!rows) return rows.error();
  db::DbResult result;
  // The enabled codes form one text with a comma after each code: rows with codes 101 and 102 give
  // "101,102,". It is cleared first so that a repeated load does not append to the former codes.
  state.gErrEnabled.clear();
  // An empty table is no failure: no code is enabled and gErrCatalog keeps its former content.
  if (rows.isEmpty()) return result;
  QList<ErrDesc> catalogue;
  catalogue.reserve(rows.rowCount());
  for (const db::Record& row : rows) {
    ErrDesc desc;
    if (result = readCatalogueRow(row, desc); !result) return result;
    catalogue.append(desc);
    state.gErrEnabled += desc.code + u',';
  }
  // The catalogue is replaced only once every row has been read, so a row that fails never leaves
  // a partly filled list here.
  state.gErrCatalog = catalogue;
  return result;
}

}  // namespace

QString shippedParamsPath(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("数据核查参数.sys"));
}

QString workingParamsPath(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("数据核查参数.mdb"));
}

db::DbResult Load_Check_Para(CheckState& state, const QString& folder) {
  const QString shipped = shippedParamsPath(folder);
  const QString working = workingParamsPath(folder);
  // The copy is made only when missing: it holds the saved parameters and the check marks.
  if (!QFile::exists(working) && !QFile::copy(shipped, working))
    return db::DbResult::failure(QStringLiteral("无法建立文件: %1").arg(working), 75);
  // QFile::copy takes over the source's permissions, so a write-protected shipped file would give
  // a copy that cannot be written. The owner's write right is added on each load, for an existing
  // copy too, and before the file is opened.
  QFile::setPermissions(working, QFile::permissions(working) | QFileDevice::WriteOwner);
  auto conn = std::make_unique<db::Connection>();
  if (db::DbResult opened = conn->openFile(working); !opened) return opened;
  // The state takes the connection only after it has opened; a failed open leaves the former one
  // in place. The parameter sets are then read through it.
  state.gParaConn = std::move(conn);
  // The sets are indexed by their 参数类型, 1 to 3; slot 0 of gCheckPara is not filled here.
  for (int n = 1; n <= 3; ++n)
    if (db::DbResult loaded = loadParaSet(*state.gParaConn, n, state.gCheckPara[size_t(n)]); !loaded) return loaded;
  return loadCatalogue(state, shipped);
}

// Writes all three sets in one transaction. An unopened copy counts as success, so a caller does
// not have to know whether loading got that far.
db::DbResult Save_Check_Para(CheckState& state) {
  if (!state.gParaConn || !state.gParaConn->isOpen()) return db::DbResult::success();
  db::Connection& conn = *state.gParaConn;
  db::Transaction transaction(conn);
  if (!transaction.started()) return transaction.startResult();
  for (int n = 1; n <= 3; ++n) {
    const CheckPara& p = state.gCheckPara[size_t(n)];
    // Columns and values are paired by position, so an entry added to or moved in one list needs
    // the same change in the other.
    const QStringList columns{"参数类型",   "核对矿权性质", "包含办理项目", "包含受理项目", "显示最新矿权",
                              "筛选数据项", "筛选关系符",   "筛选数值1",    "筛选数值2",    "仅本级",
                              "颜色属性",   "输出页面",     "截止日期方式", "统计截止日期", "包含已检项目"};
    const QVariantList values{n,
                              p.registerKind,
                              p.includeCompleted ? 1 : 0,
                              p.includeAccepted ? 1 : 0,
                              p.latestOnly ? 1 : 0,
                              p.filterItem,
                              p.filterRelation,
                              p.filterValue1,
                              p.filterValue2,
                              p.ownAuthorityOnly ? 1 : 0,
                              p.colourMode,
                              p.outputPage,
                              p.cutOffMode,
                              p.cutOffDate,
                              p.includeChecked ? 1 : 0};
    // Deleting before inserting serves a present and a missing row alike and leaves exactly one
    // row for the set, even if there were several. Unlike the row defaultRow builds, the new one
    // carries all the listed columns for every set.
    db::DbResult result = conn.execute(QStringLiteral("delete from 核查参数表 where 参数类型=?"), {n});
    if (result) result = conn.insertRow(kParaTable, columns, values);
    // Leaving here skips the commit, which is reached only when all three sets were written.
    if (!result) return result;
  }
  return transaction.commit();
}

}  // namespace veridane::checks
