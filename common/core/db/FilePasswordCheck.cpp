/*
 * Reads the password hash of a database file through the caller's query function and checks a
 * password against it, keeping a failed read apart from a wrong password.
 */
#include "common/core/db/FilePasswordCheck.h"

#include "common/core/security/PasswordHash.h"

namespace db {

ReadResult<std::optional<QString>> storedPasswordHash(const FileScalar& scalar) {
  const QString table = QString::fromLatin1(kFilePasswordTable);
  const ScalarResult tables =
      scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"), {table});
  if (!tables.ok()) return tables.error();
  // Asking sqlite_master first keeps a file without the table from failing the select below.
  if (tables->toInt() == 0) return std::optional<QString>();
  const ScalarResult hash = scalar(QStringLiteral("select hash from %1").arg(table), {});
  if (!hash.ok()) return hash.error();
  if (!hash->isValid()) return std::optional<QString>();  // no row
  return std::optional<QString>(hash->toString());
}

DbResult checkFilePassword(const FileScalar& scalar, const QString& password) {
  const auto stored = storedPasswordHash(scalar);
  // Relies on error() of a successful read being a success result, which is what a file without a
  // password returns here.
  if (!stored.ok() || !stored->has_value()) return stored.error();
  if (PasswordHash::matches(password.toUtf8(), **stored)) return DbResult::success();
  return DbResult::failure(QStringLiteral("不是有效的密码。"), kWrongPasswordCode);
}

}  // namespace db
