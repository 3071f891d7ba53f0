#pragma once
// Salted, iterated password hashes (PBKDF2-HMAC-SHA256), the only form in which the programs keep a
// password: database-file passwords and the administrator password alike. The stored text is
// "pbkdf2-sha256:<iterations>:<salt hex>:<hash hex>".

#include <QByteArray>
#include <QString>

namespace PasswordHash {

/// The stored text for a password, with a fresh random salt.
QString make(const QByteArray& password, int iterations = 20000);
/// True when the password matches the stored text; false for a malformed stored text.
bool matches(const QByteArray& password, const QString& stored);

}  // namespace PasswordHash
