#pragma once
// The reads of the document fills: the case row, the registered right of a licence number and the
// code tables (economic types in 综合词表, minerals in 矿产代码词表). Every value is bound; a table
// name reaches SQL only after it was found among the case tables.

#include "common/core/db/CaseSerial.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/Record.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace documents {

/// The result of a fill or a read that can refuse the print: on refusal, the message for the user.
struct FillResult {
  QString refusal;  // empty: go on
  bool ok() const { return refusal.isEmpty(); }
  static FillResult refused(const QString& message) { return {message}; }
};

/// True for the case tables whose documents the print routines read.
bool IsDocumentTable(const QString& table);

/// The row of the case (table, 申请序号), or the refusal: a table that is no case table, a failed
/// read (the driver's message), or no such row ("[" + table + "]中没有申请序号为" + n + "的记录…").
struct CaseRow {
  db::Record row;
  FillResult result;
};
CaseRow ReadCaseRow(db::Connection& registry, const QString& table, db::CaseSerial sqxh);

/// The row of 采矿申请登记 whose 许可证号 equals the number (trimmed of blanks); nullopt when there
/// is none; the failure when it cannot be read.
db::ReadResult<std::optional<db::Record>> RegisteredRight(db::Connection& registry, const QString& licenceNo);

/// The name of an economic type as stored in a case row: a text that is not numeric is its own
/// name; a numeric one is looked up in 综合词表 (the category of the row named "经济类型", then the
/// row of that category and code). An empty text, and the category's own heading row, give "".
/// A missing category or code row refuses the print with a message that names the code; a failed read
/// refuses it with the driver's message.
struct EconomicType {
  QString name;
  FillResult result;
};
EconomicType EconomicTypeName(db::Connection& registry, const QString& stored);

/// The main mineral of a case: names = 矿产名称 of the code in 矿产代码词表, followed by "、" and the
/// other minerals when those are not empty; unit = that row's 设计规模 (the unit of a scale). Both
/// empty for an empty or non-numeric code and for a code the table lacks. A failed read refuses the
/// print with the driver's message.
struct MineralText {
  QString names;
  QString unit;
  FillResult result;
};
MineralText MainMineral(db::Connection& registry, const QString& code, const QString& otherMinerals);

}  // namespace documents
