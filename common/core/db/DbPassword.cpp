/*
 * Detects, sets, clears and copies the password hash kept inside an open database file. Reads go
 * through storedHashOf, which lends the connection's scalar query to storedPasswordHash. Both
 * writers end in storeHash, which replaces the stored row within one transaction, so a plain
 * password is already hashed when it gets there.
 */
#include "common/core/db/DbPassword.h"

#include "common/core/db/Connection.h"
#include "common/core/db/FilePasswordCheck.h"
#include "common/core/security/PasswordHash.h"

namespace db {

namespace {

ReadResult<std::optional<QString>> storedHashOf(Connection& connection) {
  return storedPasswordHash(
      [&connection](const QString& sql, const QVariantList& params) { return connection.scalar(sql, params); });
}

// Replaces the stored hash of the open file; an empty hash leaves the file without a password.
DbResult storeHash(Connection& connection, const QString& hash) {
  if (!connection.isFileDatabase()) return DbResult::failure(QStringLiteral("只有数据库文件可以设置密码"));
  const QString table = QString::fromLatin1(kFilePasswordTable);
  Transaction tx(connection);
  if (!tx.started()) return tx.startResult();
  DbResult r = connection.execute(QStringLiteral("create table if not exists %1 (hash text)").arg(table));
  // Old rows go before the new one, so the table ends with one row, or with none when the hash is
  // empty.
  if (r) r = connection.execute(QStringLiteral("delete from %1").arg(table));
  if (r && !hash.isEmpty())
    r = connection.execute(QStringLiteral("insert into %1 (hash) values (?)").arg(table), {hash});
  if (!r) return r;
  return tx.commit();
}

}  // namespace

ReadResult<bool> hasFilePassword(Connection& connection) {
  if (!connection.isFileDatabase()) return false;
  const auto stored = storedHashOf(connection);
  if (!stored.ok()) return stored.error();
  return stored->has_value();
}

DbResult setFilePassword(Connection& connection, const QString& password) {
  return storeHash(connection, password.isEmpty() ? QString() : PasswordHash::make(password.toUtf8()));
}

DbResult copyFilePassword(Connection& from, Connection& to) {
  // A source that is no database file has no hash to read, so the target's password is cleared.
  if (!from.isFileDatabase()) return storeHash(to, {});
  const auto stored = storedHashOf(from);
  if (!stored.ok()) return stored.error();
  return storeHash(to, stored->value_or(QString()));
}

}  // namespace db
