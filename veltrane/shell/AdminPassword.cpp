/*
 * Checks and replaces one password that is kept as a hash in an ini file. check and set both
 * upper-case the text and encode it as UTF-8 before hashing; the two must stay alike, or stored
 * passwords stop matching. runCommand is the console route into set.
 */
#include "veltrane/shell/AdminPassword.h"

#include "common/core/runtime/ProgramFolder.h"

#include "common/core/security/PasswordHash.h"

#include <QSettings>

namespace AdminPassword {

namespace {

const QString kKey = QStringLiteral("Dict/AdminPassword");
// The initial password's hash (the value the editor has always used).
const char kInitialHash[] =
    "pbkdf2-sha256:20000:5a1f0c9e3b7d46a28e01f4c7b9d2e635:"
    "247a29334eff8dfd5f55e2db25de1732c5cb3383ee41bb5a476571ccc64ca888";

}  // namespace

QString settingsPath() {
  return ProgramFolder::filePath(QStringLiteral("veltrane.ini"));
}

bool check(const QString& typed) {
  QSettings settings(settingsPath(), QSettings::IniFormat);
  // The built-in hash applies only until the key exists in the settings file.
  return PasswordHash::matches(typed.toUpper().toUtf8(),
                               settings.value(kKey, QString::fromLatin1(kInitialHash)).toString());
}

bool set(const QString& password, QString* error) {
  if (password.isEmpty()) {
    if (error) *error = QStringLiteral("密码不能为空");
    return false;
  }
  QSettings settings(settingsPath(), QSettings::IniFormat);
  settings.setValue(kKey, PasswordHash::make(password.toUpper().toUtf8()));
  // The write is forced now so that status() can report its failure. Without sync the value might
  // be written only later, after success had been returned.
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    if (error) *error = QStringLiteral("设置文件写入失败: ") + settingsPath();
    return false;
  }
  return true;
}

std::optional<int> runCommand(const QStringList& arguments, QTextStream& in, QTextStream& out) {
  if (!arguments.contains(QStringLiteral("--set-admin-password"))) return std::nullopt;
  out << "新的管理员密码: " << Qt::flush;
  const QString first = in.readLine();
  out << "再次输入: " << Qt::flush;
  const QString second = in.readLine();
  // This comparison minds letter case, so "Abc" and "ABC" are refused here although they would
  // hash alike. Two empty lines pass it and are then refused by set.
  if (first != second) {
    out << "两次输入的密码不一致。" << Qt::endl;
    return 1;
  }
  QString error;
  if (!set(first, &error)) {
    out << error << Qt::endl;
    return 1;
  }
  out << "管理员密码已更新。" << Qt::endl;
  return 0;
}

}  // namespace AdminPassword
