#pragma once
// The in-use rule of licence numbers, shared by the licence-number dialog's checks and the writer that
// stores a number: where a number's authority, year and serial (its first eight and last four
// characters) already stand. Every value reaches the database as a bound parameter; nothing here writes.

#include "common/core/db/Connection.h"
#include "common/core/db/ReadResults.h"
#include "common/core/ui/MessageService.h"

#include <QString>

namespace registration {

namespace licenceno {

/// Where a number's authority, year and serial (its first eight and last four characters) are in use.
enum class LicenceUse { Free, InRegister, InArchive };

/// XKZ_Used: true when the table holds a 许可证号 with the number's first eight and last four
/// characters; the failure when the query fails.
db::ReadResult<bool> isUsed(db::Connection& connection, const QString& table, const QString& number);

/// The in-use rule of the licence-number dialog and of the writer: a row of 采矿申请登记 (other than
/// the row ownSerial, when it is above 0), then, with archiveToo, a row of 项目档案 holding a 许可证号
/// with the number's first eight and last four characters. The failure when a query fails.
db::ReadResult<LicenceUse> licenceUse(db::Connection& connection, const QString& number, qint32 ownSerial = 0,
                                      bool archiveToo = true);

/// The refusal of a number in use: "该许可证号在系统中已被使用!" or "该许可证号在系统[项目档案]中已存在!",
/// a line feed, a carriage return and "请重新配置许可证号!", titled "错误提示" with the error icon.
ui::Message licenceUsedMessage(LicenceUse use);

}  // namespace licenceno

}  // namespace registration
