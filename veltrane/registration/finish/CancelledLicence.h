#pragma once
// The licence a cancellation names: find looks a licence number up among the registered rights
// (a row of 采矿申请登记 with that 许可证号 and 项目类型 above 1000); savedLicence gives the stored
// 原许可证号 of a saved cancellation. Numbers are bound as parameters, never pasted into the statement.

#include "common/core/db/Connection.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/Record.h"
#include "common/core/ui/MessageService.h"

#include <QString>

namespace registration {

struct RegisteredLicence {
  bool found = false;
  qint32 serial = -1;  // the right's 申请序号, -1 when none
  QString archiveNo;   // its 项目档案号 ("" for none or Null)
  db::Record row;      // the right's row
};

namespace cancelledlicence {

/// The registered right of the licence text as given (not trimmed); the failure when the query fails.
db::ReadResult<RegisteredLicence> find(db::Connection& connection, const QString& licence);

/// The 原许可证号 stored with the cancellation serial ("" when none or no such row); the failure when
/// the query fails.
db::ReadResult<QString> savedLicence(db::Connection& connection, qint32 serial);

/// "[原许可证号]在登记库内不存在!" (title "提示", exclamation).
ui::Message missingMessage();

}  // namespace cancelledlicence

}  // namespace registration
