/*
 * Turns a Listing into a select statement and fills a ResultTable with its rows. chooseColumns
 * matches the wanted fields with the table's columns and prepares the grid, and selectOf builds
 * the statement from those same columns, so values and headings stay in step. The rows then arrive
 * all at once through listRows, or in portions through ListingRun, whose caller repeats more until
 * done.
 */
#include "veltrane/query/PickerQuery.h"

#include "common/core/db/Connection.h"
#include "common/core/db/RowCursor.h"
#include "common/core/db/SchemaNames.h"

namespace query {

const QStringList& systemFields() {
  static const QStringList fields = {schema::kCaseSerial,   schema::kEastFrom, schema::kEastTo,
                                     schema::kNorthFrom,    schema::kNorthTo,  schema::kAreaCoords,
                                     QStringLiteral("备注")};
  return fields;
}

// Flag positions count only the columns outside systemFields. For the columns kEastFrom,
// kMineName, kAcceptDate the flags 0 and 1 are set, not 1 and 2. A default column beyond the end
// of flags still enters the list.
QString defaultFieldList(const std::vector<db::ColumnInfo>& columns, const QString& table, FieldFlags& flags) {
  const QString holder = table == schema::kTransferTable ? QStringLiteral("受让申请人") : QStringLiteral("采矿权人");
  const QStringList defaults = {schema::kLicenceNo, schema::kMineName, schema::kAcceptDate, QStringLiteral("矿区名称"),
                                holder};
  QString list;
  int i = 0;
  for (const db::ColumnInfo& column : columns) {
    if (systemFields().contains(column.name)) continue;
    if (defaults.contains(column.name)) {
      if (i < int(flags.size())) flags[size_t(i)] = true;
      list += column.name + u',';
    }
    ++i;
  }
  // The serial number closes the list, where fileOutput looks for it; with no default column
  // present it stands alone.
  return list + schema::kCaseSerial;
}

int columnWidthChars(const db::ColumnInfo& column) {
  // Allows two characters beyond the defined size and counts each heading character double, with a
  // limit of 40. Size 4 under a heading of five characters gives max(6, 12) = 12; size 100 gives
  // 40.
  const int d = column.definedSize < 41 ? column.definedSize + 2 : 40;
  return std::min(40, std::max(d, 2 * int(column.name.size()) + 2));
}

namespace {

/// The columns of the listing that the table has, in select-list order; the table takes their
/// headings, widths and the cell texts of the window's rules.
std::vector<db::ColumnInfo> chooseColumns(db::Connection& connection, const Listing& listing, const CellCaches& caches,
                                          ResultTable& result) {
  const std::vector<db::ColumnInfo> columns =
      listing.columns ? *listing.columns : db::columnInfos(connection, listing.table);
  std::vector<db::ColumnInfo> chosen;
  // The order follows the field list, not the table. A name the table does not have is dropped
  // silently, and a name given twice is listed twice.
  for (const QString& name : listing.fields.split(u',', Qt::SkipEmptyParts)) {
    for (const db::ColumnInfo& column : columns)
      if (column.name == name.trimmed()) chosen.push_back(column);
  }
  QStringList names;
  for (const db::ColumnInfo& column : chosen) names << column.name;
  // The formatter stays with the table after this call, so it captures the columns by value. Grid
  // columns count from 1 because column 0 holds no field, hence the minus one.
  result.reset(names, [rules = listing.rules, chosen, caches](int column, const QVariant& value) {
    return cellText(rules, chosen[size_t(column - 1)], value, caches);
  });
  for (size_t k = 0; k < chosen.size(); ++k) result.setWidthChars(int(k) + 1, columnWidthChars(chosen[k]));
  result.setWidthChars(0, 3);
  return chosen;
}

QString selectOf(const Listing& listing, const std::vector<db::ColumnInfo>& chosen) {
  QStringList names;
  for (const db::ColumnInfo& column : chosen) names << column.name;
  QString sql = QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from ") + listing.table;
  // The condition and the order are inserted as SQL text and must come without their keywords.
  if (!listing.where.trimmed().isEmpty()) sql += QStringLiteral(" where ") + listing.where;
  if (!listing.orderBy.isEmpty()) sql += QStringLiteral(" order by ") + listing.orderBy;
  return sql;
}

const db::DbResult kNoColumns = db::DbResult::failure(QStringLiteral("no columns"));

}  // namespace

db::DbResult listRows(db::Connection& connection, const Listing& listing, const CellCaches& caches, ResultTable& result,
                      const std::function<void(int row, int count)>& progress) {
  // The grid is reset before the query runs, so a failed query leaves it with the new headings and
  // no rows.
  const std::vector<db::ColumnInfo> chosen = chooseColumns(connection, listing, caches, result);
  if (chosen.empty()) return kNoColumns;
  const auto rows = connection.query(selectOf(listing, chosen));
  if (!rows) return rows.error();
  int r = 0;
  for (const db::Record& record : rows) {
    result.addRecord(record.values());
    // The row number passed to progress starts at 1 and is reported after the row is in the grid.
    if (progress) progress(++r, rows.rowCount());
  }
  return db::DbResult::success(rows.rowCount());
}

ListingRun::ListingRun(db::Connection& connection, const Listing& listing, const CellCaches& caches,
                       ResultTable& result)
    : mTable(result), mChosen(chooseColumns(connection, listing, caches, result)) {
  // Without columns no cursor is made, so done is true from the start and mResult holds the
  // reason.
  if (mChosen.empty()) {
    mResult = kNoColumns;
    return;
  }
  mCursor = std::make_unique<db::RowCursor>(connection, selectOf(listing, mChosen));
  mResult = mCursor->result();
}

ListingRun::~ListingRun() = default;

bool ListingRun::done() const {
  return !mCursor || mCursor->atEnd();
}

int ListingRun::more(int rows) {
  if (done()) return 0;
  const int added = mTable.addRecords(*mCursor, rows);
  // Taken again after each portion, so that a failure in the middle of reading reaches the caller.
  mResult = mCursor->result();
  return added;
}

db::DbResult listCompletedCases(db::Connection& connection, const QString& table, const QString& fields,
                                const QString& condition, const CellCaches& caches, ResultTable& result,
                                const std::function<void(int row, int count)>& progress) {
  QString where = QStringLiteral("项目类型>=1000");
  // The brackets keep a condition containing "or" within the type limit; without them its second
  // half would also admit cases below 1000.
  if (!condition.trimmed().isEmpty()) where += QStringLiteral(" and (") + condition + u')';
  return listRows(connection, {table, fields, where, QStringLiteral("申请序号 DESC"), CellRules::Picker}, caches,
                  result, progress);
}

}  // namespace query
