#include "common/core/db/DbPassword.h"

#include "common/core/db/Connection.h"
#include "common/core/security/PasswordHash.h"

namespace db {

namespace {
const char kTable[] = "_dbsecurity";
}  // namespace

bool hasFilePassword(Connection& connection) {
  if (!connection.isFileDatabase()) return false;
  const QVariant n =
      connection.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                        {QString::fromLatin1(kTable)});
  if (n.toInt() == 0) return false;
  return connection.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(kTable))).toInt() > 0;
}

bool checkFilePassword(Connection& connection, const QString& password) {
  if (!hasFilePassword(connection)) return true;
  const QVariant stored = connection.scalar(QStringLiteral("select hash from %1").arg(QLatin1String(kTable)));
  return PasswordHash::matches(password.toUtf8(), stored.toString());
}

namespace {

// Replaces the stored hash of the open file; an empty hash leaves the file without a password.
DbResult storeHash(Connection& connection, const QString& hash) {
  if (!connection.isFileDatabase()) return DbResult::failure(QStringLiteral("只有数据库文件可以设置密码"));
  Transaction tx(connection);
  if (!tx.started()) return tx.startResult();
  DbResult r =
      connection.execute(QStringLiteral("create table if not exists %1 (hash text)").arg(QLatin1String(kTable)));
  if (r) r = connection.execute(QStringLiteral("delete from %1").arg(QLatin1String(kTable)));
  if (r && !hash.isEmpty())
    r = connection.execute(QStringLiteral("insert into %1 (hash) values (?)").arg(QLatin1String(kTable)), {hash});
  if (!r) return r;
  return tx.commit();
}

}  // namespace

DbResult setFilePassword(Connection& connection, const QString& password) {
  return storeHash(connection, password.isEmpty() ? QString() : PasswordHash::make(password.toUtf8()));
}

DbResult copyFilePassword(Connection& from, Connection& to) {
  if (!hasFilePassword(from)) return storeHash(to, {});
  DbResult read;
  const QVariant hash = from.scalar(QStringLiteral("select hash from %1").arg(QLatin1String(kTable)), {}, &read);
  if (!read) return read;
  return storeHash(to, hash.toString());
}

}  // namespace db
