#include "common/core/upgrade/RunErrors.h"

#include "common/core/upgrade/RunDisplay.h"

void RunErrors::fail() {
  ++mCount;
  tell({QStringLiteral("数据库与矿业权数据库格式不符..."), QStringLiteral("错误"), ui::MsgIcon::Critical});
  mDisplay.setBusy(false);
}

bool RunErrors::check(const db::DbResult& result) {
  if (!result) fail();
  return result.ok;
}
