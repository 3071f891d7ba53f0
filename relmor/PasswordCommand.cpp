/*
 * Sets or removes the password of a database file in two openings. The first, without a password,
 * finds out whether the file can be used at all; the second uses the password typed in and carries
 * the change.
 */
#include "relmor/PasswordCommand.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbPassword.h"

namespace relmor {

std::optional<int> runPasswordCommand(const QStringList& arguments, QTextStream& in, QTextStream& out) {
  const bool set = arguments.contains(QStringLiteral("--set-password"));
  const bool clear = arguments.contains(QStringLiteral("--clear-password"));
  if (!set && !clear) return std::nullopt;
  // When both options are given, setting wins.
  const int at = int(arguments.indexOf(set ? QStringLiteral("--set-password") : QStringLiteral("--clear-password")));
  if (at + 1 >= arguments.size()) {
    out << "用法: relmor --set-password <数据库文件> | --clear-password <数据库文件>\n";
    return 2;
  }
  const QString file = arguments.at(at + 1);
  db::Connection probe;
  // A failure that speaks of the password is expected here; other failures end the command before
  // anything is asked.
  if (db::DbResult r = probe.openFile(file, QString()); !r && !r.message.contains(QStringLiteral("密码"))) {
    out << r.message << "\n";
    return 1;
  }
  probe.close();
  out << "当前密码: " << Qt::flush;
  const QString current = in.readLine();
  db::Connection connection;
  if (db::DbResult r = connection.openFile(file, current); !r) {
    out << r.message << "\n";
    return 1;
  }
  QString next;
  if (set) {
    out << "新密码: " << Qt::flush;
    next = in.readLine();
    // End of input also reads as empty and is refused.
    if (next.isEmpty()) {
      out << "新密码不能为空。\n";
      return 1;
    }
  }
  // For clearing, next is still empty.
  if (db::DbResult r = db::setFilePassword(connection, next); !r) {
    out << r.message << "\n";
    return 1;
  }
  out << (set ? "密码已设置。\n" : "密码已清除。\n");
  return 0;
}

}  // namespace relmor
