/*
 * Counts the failures of a run, tells them to the user and words the messages about damaged
 * sources. fail and sourceDamaged both count, tell and then end the busy pointer, but only
 * sourceDamaged sets the flag that ends the run. Nothing resets the count or the flag.
 */
#include "common/core/upgrade/RunErrors.h"

#include "common/core/upgrade/RunDisplay.h"

namespace upgrade {

void RunErrors::fail() {
  ++mCount;
  tell({QStringLiteral("数据库与矿业权数据库格式不符..."), QStringLiteral("错误"), ui::MsgIcon::Critical});
  mDisplay.setBusy(false);
}

bool RunErrors::check(const db::DbResult& result) {
  if (!result) fail();
  return result.ok;
}

void RunErrors::sourceDamaged(const QString& message) {
  ++mCount;
  mStopped = true;
  tell({message, QStringLiteral("错误"), ui::MsgIcon::Critical});
  mDisplay.setBusy(false);
}

QString RunErrors::damagedFileText() {
  return QStringLiteral("源数据库文件已损坏或不是数据库文件，无法打开...");
}

QString RunErrors::rowCountText(const QString& table, qint64 catalogued, qint64 received) {
  // Equal counts would get the second wording, so call this only after a difference was found.
  const QString text = received < catalogued
                           ? QStringLiteral("源数据库文件已损坏：表 [%1] 应有%2条记录，只读出%3条，转换未进行...")
                           : QStringLiteral("源数据库文件已损坏：表 [%1] 应有%2条记录，却读出%3条，转换未进行...");
  return text.arg(table).arg(catalogued).arg(received);
}

QString RunErrors::unreadableTableText(const QString& table) {
  return QStringLiteral("源数据库文件已损坏：表 [%1] 的记录无法读出，转换未进行...").arg(table);
}

}  // namespace upgrade
