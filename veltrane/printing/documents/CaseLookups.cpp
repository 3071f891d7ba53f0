/*
 * Reads the registration database on behalf of the document fills and turns stored codes into
 * printable names. ReadCaseRow comes first and supplies the row whose fields the other lookups
 * take as input. It, EconomicTypeName and MainMineral carry a FillResult beside the data, so the
 * caller has to test that before using the rest, while RegisteredRight hands back the database
 * error itself.
 */
#include "veltrane/printing/documents/CaseLookups.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/printing/documents/DocumentCase.h"

namespace documents {

bool IsDocumentTable(const QString& table) {
  // The comparison is exact: a name in other letter case or with blanks around it is not accepted.
  for (const QString* t :
       {&kNewTable, &kChangeTable, &kExtensionTable, &kCancellationTable, &kTransferTable, &kZoneTable})
    if (table == *t) return true;
  return false;
}

CaseRow ReadCaseRow(db::Connection& registry, const QString& table, db::CaseSerial sqxh) {
  CaseRow out;
  // A table name cannot be a bound parameter, so it must pass this check before it is joined into
  // the SQL text below.
  if (!IsDocumentTable(table)) {
    out.result = FillResult::refused(QStringLiteral("[") + table + QStringLiteral("]不是可打印文书的登记库表！"));
    return out;
  }
  const auto rows = registry.query(QStringLiteral("select * from ") + table + QStringLiteral(" where 申请序号 = ?"),
                                   {sqxh.toVariant()});
  if (!rows) {
    out.result = FillResult::refused(rows.error().message);
  } else if (rows.isEmpty()) {
    out.result = FillResult::refused(QStringLiteral("[") + table + QStringLiteral("]中没有申请序号为") + sqxh.toText() +
                                     QStringLiteral("的记录，无法打印！"));
  } else {
    out.row = rows.at(0);
  }
  return out;
}

db::ReadResult<std::optional<db::Record>> RegisteredRight(db::Connection& registry, const QString& licenceNo) {
  const auto rows =
      registry.query(QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号 = ?"),
                     {strings::TrimBlanks(licenceNo)});
  // Three outcomes stay apart for the caller: an error for a failed query, an empty optional when
  // no row has the number, and otherwise the first row returned.
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<db::Record>();
  return std::optional<db::Record>(rows.at(0));
}

EconomicType EconomicTypeName(db::Connection& registry, const QString& stored) {
  EconomicType out;
  if (stored.isEmpty()) return out;
  if (!vb::isNumeric(stored)) {
    out.name = stored;
    return out;
  }
  const QString category = QStringLiteral("经济类型");
  // The sort puts the lowest 类别 first should several rows carry this name.
  const auto kind = registry.scalar(
      QStringLiteral("select 类别 from ") + schema::kGlossaryTable + QStringLiteral(" where 名称 = ? order by 类别"),
      {category});
  if (!kind) {
    out.result = FillResult::refused(kind.error().message);
    return out;
  }
  // Without this check toInt() would turn a missing category into 0 and the next query would
  // search category 0.
  if (!kind->isValid() || kind->isNull()) {
    out.result = FillResult::refused(QStringLiteral("综合词表中没有“经济类型”类别，无法打印经济类型！"));
    return out;
  }
  const double code = vb::val(stored);
  const auto rows = registry.query(
      QStringLiteral("select 名称 from ") + schema::kGlossaryTable + QStringLiteral(" where 类别 = ? and 代码 = ?"),
      {kind->toInt(), code});
  if (!rows) {
    out.result = FillResult::refused(rows.error().message);
    return out;
  }
  if (rows.isEmpty()) {
    out.result = FillResult::refused(QStringLiteral("综合词表中没有经济类型代码为") + strings::TrimBlanks(stored) +
                                     QStringLiteral("的记录，请补充词表后再打印！"));
    return out;
  }
  const QString name = db::FieldText(rows.at(0), QStringLiteral("名称"));
  // The category's heading row names the category, not a type.
  out.name = strings::TrimBlanks(name) == category ? QString() : name;
  return out;
}

MineralText MainMineral(db::Connection& registry, const QString& code, const QString& otherMinerals) {
  MineralText out;
  // An unusable code is not a refusal: the print goes on with empty names and unit. The other
  // minerals are then left out too, since they are only appended to a name that was found.
  if (strings::TrimBlanks(code).isEmpty() || !vb::isNumeric(code)) return out;
  const auto rows = registry.query(QStringLiteral("select 矿产名称, 设计规模 from ") + schema::kMineralCodeTable +
                                       QStringLiteral(" where 矿产代码 = ?"),
                                   {vb::val(code)});
  if (!rows) out.result = FillResult::refused(rows.error().message);
  if (rows.isEmpty()) return out;
  out.names = db::FieldText(rows.at(0), QStringLiteral("矿产名称"));
  out.unit = db::FieldText(rows.at(0), QStringLiteral("设计规模"));
  if (!otherMinerals.isEmpty()) out.names += QStringLiteral("、") + otherMinerals;
  return out;
}

}  // namespace documents
