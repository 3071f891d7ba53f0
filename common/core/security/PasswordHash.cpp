/*
 * Makes a self-describing text from a password and checks passwords against it: make() stores the
 * iteration count and salt beside the hash, and matches() reads both back to repeat the same
 * derivation, so texts made with different counts stay verifiable.
 */
#include "common/core/security/PasswordHash.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordHash {

namespace {

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, 32);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered with OR instead of returning at the first one, so the time taken does
  // not tell where the bytes differ.
  for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

QString make(const QByteArray& password, int iterations) {
  QByteArray salt(16, Qt::Uninitialized);
  for (char& c : salt) c = char(QRandomGenerator::system()->bounded(256));
  return QStringLiteral("pbkdf2-sha256:%1:%2:%3")
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(password, salt, iterations).toHex()));
}

bool matches(const QByteArray& password, const QString& stored) {
  const QStringList parts = stored.split(QLatin1Char(':'));
  if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
  // toInt() gives 0 for a field that is no number or overflows, so the test below refuses it too.
  const int iterations = parts[1].toInt();
  if (iterations <= 0) return false;
  return constantTimeEquals(derive(password, QByteArray::fromHex(parts[2].toLatin1()), iterations),
                            QByteArray::fromHex(parts[3].toLatin1()));
}

}  // namespace PasswordHash
