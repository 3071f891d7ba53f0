/*
 * Looks up the licence that a cancellation names, in the register and in the stored application.
 * Both lookups keep a failed query apart from an empty result: the failure comes back as an error,
 * the empty result as a normal value with found false or an empty text.
 */
#include "veltrane/registration/finish/CancelledLicence.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"

namespace registration {

namespace cancelledlicence {

db::ReadResult<RegisteredLicence> find(db::Connection& connection, const QString& licence) {
  const auto rows = connection.query(
      QStringLiteral("select * from %1 where 许可证号 = ? and 项目类型 > 1000").arg(schema::kRegisterTable), {licence});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return RegisteredLicence();
  // If several rows match, the first one returned stands for the right.
  const db::Record& row = rows.at(0);
  return RegisteredLicence{true, qint32(row.number(schema::kCaseSerial)), db::FieldText(row, schema::kArchiveNo), row};
}

db::ReadResult<QString> savedLicence(db::Connection& connection, qint32 serial) {
  const auto rows = connection.query(
      QStringLiteral("select 原许可证号 from %1 where 申请序号 = ?").arg(schema::kCancellationTable), {serial});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return QString();
  return db::FieldText(rows.at(0), QStringLiteral("原许可证号"));
}

ui::Message missingMessage() {
  return {QStringLiteral("[原许可证号]在登记库内不存在!"), QStringLiteral("提示"), ui::MsgIcon::Warning};
}

}  // namespace cancelledlicence

}  // namespace registration
