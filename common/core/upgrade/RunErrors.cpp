#include "common/core/upgrade/RunErrors.h"

#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"

void RunErrors::fail() {
  ++mCount;
  ui::critical(mParent, QStringLiteral("数据库与矿业权数据库格式不符..."), QStringLiteral("错误"));
  mDisplay.setBusy(false);
}

bool RunErrors::check(const db::DbResult& result) {
  if (!result) fail();
  return result.ok;
}
