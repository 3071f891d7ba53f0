#include "common/core/db/DbPassword.h"

#include "common/core/db/Connection.h"
#include "common/core/security/PasswordHash.h"

namespace db {

namespace {
const char kTable[] = "_dbsecurity";
}  // namespace

ReadResult<bool> hasFilePassword(Connection& connection) {
  if (!connection.isFileDatabase()) return false;
  const auto n = connection.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                                   {QString::fromLatin1(kTable)});
  if (!n) return n.error();
  if (n->toInt() == 0) return false;
  const auto hashes = connection.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(kTable)));
  if (!hashes) return hashes.error();
  return hashes->toInt() > 0;
}

DbResult checkFilePassword(Connection& connection, const QString& password) {
  const auto has = hasFilePassword(connection);
  if (!has.ok() || !*has) return has.error();
  const auto stored = connection.scalar(QStringLiteral("select hash from %1").arg(QLatin1String(kTable)));
  if (!stored) return stored.error();
  if (PasswordHash::matches(password.toUtf8(), stored->toString())) return DbResult::success();
  return DbResult::failure(QStringLiteral("不是有效的密码。"), kWrongPasswordCode);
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
  const auto has = hasFilePassword(from);
  if (!has.ok()) return has.error();
  if (!*has) return storeHash(to, {});
  const auto hash = from.scalar(QStringLiteral("select hash from %1").arg(QLatin1String(kTable)));
  if (!hash) return hash.error();
  return storeHash(to, hash->toString());
}

}  // namespace db
