/*
 * Decides whether a licence number is taken, first in the register and then, if asked, in the
 * archive. A number found in both is therefore reported as in the register. A failed query is
 * returned as an error and never as a free number.
 */
#include "veltrane/registration/licence/LicenceUse.h"

#include "common/core/db/SchemaNames.h"

namespace registration {

namespace licenceno {

// The type digit is left out of the comparison, so 1000002410012 is in use when 1000002420012 is
// stored. The table name goes into the SQL text because a name cannot be bound as a parameter.
db::ReadResult<bool> isUsed(db::Connection& connection, const QString& table, const QString& number) {
  const auto rows = connection.query(
      QStringLiteral("select 申请序号 from %1 where left(许可证号,8) = ? and right(许可证号,4) = ?").arg(table),
      {number.left(8), number.right(4)});
  if (!rows) return rows.error();
  return !rows.isEmpty();
}

db::ReadResult<LicenceUse> licenceUse(db::Connection& connection, const QString& number, qint32 ownSerial,
                                      bool archiveToo) {
  // With a positive ownSerial, the row of that 申请序号 is left out of the count, so a case does not
  // collide with its own stored number. With 0, any matching row counts.
  if (ownSerial > 0) {
    const auto others = connection.scalar(
        QStringLiteral("select count(*) from %1 where left(许可证号,8) = ? and right(许可证号,4) = ? and 申请序号 <> ?")
            .arg(schema::kRegisterTable),
        {number.left(8), number.right(4), ownSerial});
    if (!others.ok()) return others.error();
    if (others->toLongLong() > 0) return LicenceUse::InRegister;
  } else {
    const db::ReadResult<bool> inRegister = isUsed(connection, schema::kRegisterTable, number);
    if (!inRegister.ok()) return inRegister.error();
    if (*inRegister) return LicenceUse::InRegister;
  }
  if (!archiveToo) return LicenceUse::Free;
  const db::ReadResult<bool> inArchive = isUsed(connection, schema::kArchiveTable, number);
  if (!inArchive.ok()) return inArchive.error();
  return *inArchive ? LicenceUse::InArchive : LicenceUse::Free;
}

// Every value other than InArchive gets the register text, so callers should ask only for a number
// that was refused.
ui::Message licenceUsedMessage(LicenceUse use) {
  const QString text = use == LicenceUse::InArchive ? QStringLiteral("该许可证号在系统[项目档案]中已存在!")
                                                    : QStringLiteral("该许可证号在系统中已被使用!");
  return {text + QStringLiteral("\n\r请重新配置许可证号!"), QStringLiteral("错误提示"), ui::MsgIcon::Critical};
}

}  // namespace licenceno

}  // namespace registration
