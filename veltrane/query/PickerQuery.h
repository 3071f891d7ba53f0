#pragma once
// The listings of the record picker (dataQuery), without widgets: the default select list of a case
// table, and the listing of its completed cases (项目类型 1000 or more, newest 申请序号 first) into a
// result table with the picker's cell texts and column widths.

#include "veltrane/query/CellText.h"
#include "veltrane/query/ResultTable.h"

#include "common/core/db/DbError.h"

#include <array>
#include <functional>
#include <memory>

namespace db {
class Connection;
class RowCursor;
}  // namespace db

namespace query {

/// Flag i is set when the i-th offered column (system columns left out) is chosen.
using FieldFlags = std::array<bool, 101>;

/// The seven system columns never offered: 申请序号, 东经起, 东经止, 北纬起, 北纬止, 区域坐标, 备注.
const QStringList& systemFields();

/// init_fldlist: the default columns (许可证号, 矿山名称, 受理日期, 矿区名称, and 采矿权人 — 受让申请人 for
/// 采矿转让登记) that the table has, in stored order, each followed by ",", then "申请序号"; sets their
/// flags. A table without columns gives "申请序号".
QString defaultFieldList(const std::vector<db::ColumnInfo>& columns, const QString& table, FieldFlags& flags);

/// Width in characters of a result column: min(40, max(d, 2 × the name's length + 2)), d = the
/// defined size + 2 below 41, else 40.
int columnWidthChars(const db::ColumnInfo& column);

/// A listing of a table into a result table: the select list ("a,b,申请序号"; names the table lacks
/// are left out), the where text ("" for none, composed by the caller from a rendered condition) and
/// the order ("" for none), with the cell texts of the window's rules and the column widths.
struct Listing {
  QString table;
  QString fields;
  QString where;
  QString orderBy;
  CellRules rules = CellRules::Picker;
  const std::vector<db::ColumnInfo>* columns = nullptr;  // the table's columns when the caller has read them
};

/// Runs the listing. `progress`, when given, is told each row's number and the record count. A
/// select list without any column of the table fails.
db::DbResult listRows(db::Connection& connection, const Listing& listing, const CellCaches& caches, ResultTable& result,
                      const std::function<void(int row, int count)>& progress = {});

/// A listing read in steps, so that a window shows its first rows at once and reads the rest while
/// it stays usable: the query runs when the run starts (the table then holds its headings and
/// widths), and each call of more() adds the next records.
class ListingRun {
 public:
  ListingRun(db::Connection& connection, const Listing& listing, const CellCaches& caches, ResultTable& result);
  ~ListingRun();
  ListingRun(const ListingRun&) = delete;
  ListingRun& operator=(const ListingRun&) = delete;

  /// A failure of the query (a select list without any column of the table included) or of a read.
  const db::DbResult& result() const { return mResult; }
  /// True when every record is in the table (or the listing failed).
  bool done() const;
  /// Adds up to rows further records to the table; the number added.
  int more(int rows);

 private:
  ResultTable& mTable;
  std::vector<db::ColumnInfo> mChosen;
  std::unique_ptr<db::RowCursor> mCursor;
  db::DbResult mResult;
};

/// RunQuery: lists the completed cases of the table meeting the condition (rendered condition text,
/// "" for none) with the select list ("a,b,申请序号"; names the table lacks are left out) into the
/// table. `progress`, when given, is told each row's number and the record count.
db::DbResult listCompletedCases(db::Connection& connection, const QString& table, const QString& fields,
                                const QString& condition, const CellCaches& caches, ResultTable& result,
                                const std::function<void(int row, int count)>& progress = {});

}  // namespace query
