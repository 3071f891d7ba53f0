/*
 * Keeps a database file's password as a salted, iterated hash in a table of the file itself.
 * Setting a password replaces the table's row; checking derives the key again from the stored salt
 * and iteration count and compares it with the stored hash. A password counts as set only while
 * the table holds a row.
 */
#include "DbPassword.h"

#include "common/db/Connection.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace db {

namespace {

const char kTable[] = "_dbsecurity";
// Used for new passwords only; a check takes the count stored beside the hash, so changing this
// value leaves existing passwords usable.
constexpr int kIterations = 20000;

// PBKDF2-HMAC-SHA256 with one output block.
QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations) {
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
  // PBKDF2 appends the block number to the salt, as four bytes with the highest first; the single
  // block here is number 1.
  mac.addData(salt + QByteArray::fromHex("00000001"));
  QByteArray u = mac.result();
  QByteArray key = u;
  // Starts at 1 because the first HMAC above is already one iteration. Each further result is fed
  // back in and folded into the key by XOR.
  for (int i = 1; i < iterations; ++i) {
    mac.reset();
    mac.addData(u);
    u = mac.result();
    for (int j = 0; j < key.size(); ++j) key[j] = char(key[j] ^ u[j]);
  }
  return key;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Gathers the differences of all bytes instead of stopping at the first, so the time taken does
  // not tell where they differ.
  for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

bool hasFilePassword(Connection& connection) {
  if (!connection.isFileDatabase()) return false;
  const QVariant n = connection.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                                       {QString::fromLatin1(kTable)});
  if (n.toInt() == 0) return false;
  // The table alone is not enough: removing a password empties it but leaves it in place.
  return connection.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(kTable))).toInt() > 0;
}

bool checkFilePassword(Connection& connection, const QString& password) {
  if (!hasFilePassword(connection)) return true;
  const Recordset rs = connection.query(QStringLiteral("select salt, iterations, hash from %1").arg(QLatin1String(kTable)));
  if (rs.isEmpty()) return false;
  const Record& r = rs.at(0);
  const QByteArray salt = QByteArray::fromHex(r.text("salt").toLatin1());
  const QByteArray hash = QByteArray::fromHex(r.text("hash").toLatin1());
  return constantTimeEquals(deriveKey(password, salt, int(r.number("iterations"))), hash);
}

DbResult setFilePassword(Connection& connection, const QString& password) {
  if (!connection.isFileDatabase()) return DbResult::failure(QStringLiteral("只有数据库文件可以设置密码"));
  Transaction tx(connection);
  if (!tx.started()) return tx.startResult();
  DbResult r = connection.execute(
      QStringLiteral("create table if not exists %1 (salt text, iterations integer, hash text)").arg(QLatin1String(kTable)));
  if (r) r = connection.execute(QStringLiteral("delete from %1").arg(QLatin1String(kTable)));
  // An empty password ends here with the old row deleted, which removes the protection.
  if (r && !password.isEmpty()) {
    QByteArray salt(16, Qt::Uninitialized);
    for (char& c : salt) c = char(QRandomGenerator::system()->bounded(256));
    r = connection.execute(QStringLiteral("insert into %1 (salt, iterations, hash) values (?,?,?)").arg(QLatin1String(kTable)),
                           {QString::fromLatin1(salt.toHex()), kIterations,
                            QString::fromLatin1(deriveKey(password, salt, kIterations).toHex())});
  }
  if (!r) return r;
  return tx.commit();
}

}  // namespace db
