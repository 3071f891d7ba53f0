#include "common/core/db/ServerStream.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ConnectionLoss.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/SqlQuote.h"

#include <libpq-fe.h>
#include <odbcinst.h>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace db {

namespace {

// A value of the data source's section in the ODBC configuration (odbc.ini, the user's or the
// system's, as the driver manager finds it); empty when it has none.
QByteArray dataSourceValue(const QString& dataSource, const char* key) {
  char value[1024] = {};
  const int length =
      SQLGetPrivateProfileString(dataSource.toUtf8().constData(), key, "", value, int(sizeof value), "odbc.ini");
  return QByteArray(value, std::max(0, std::min(length, int(sizeof value) - 1))).trimmed();
}

// What tells one server and database from another, and the user logged in, as both connections see it.
const char kIdentitySql[] =
    "select current_database(), current_setting('port'), cast(extract(epoch from pg_postmaster_start_time()) as text), "
    "session_user";

// A binary copy begins with its signature, 32 bits of flags and the length of an extension of the
// header (PostgreSQL's COPY, "Binary Format").
constexpr char kCopySignature[] = "PGCOPY\n\377\r\n";
constexpr int kCopySignatureSize = 11;  // with its closing zero byte

/// Reads a big-endian integer at `at`, moving past it; false when the bytes end before it.
template <typename Integer>
bool take(const char*& at, const char* end, Integer& value) {
  if (end - at < qsizetype(sizeof(Integer))) return false;
  value = qFromBigEndian<Integer>(reinterpret_cast<const uchar*>(at));
  at += sizeof(Integer);
  return true;
}

/// Moves past the copy's header; false when it is none.
bool skipCopyHeader(const char*& at, const char* end) {
  qint32 flags = 0, extension = 0;
  if (end - at < kCopySignatureSize || memcmp(at, kCopySignature, kCopySignatureSize) != 0) return false;
  at += kCopySignatureSize;
  if (!take(at, end, flags) || !take(at, end, extension) || extension < 0 || end - at < extension) return false;
  at += extension;
  return true;
}

}  // namespace

// --- Row ---

int ServerStream::Row::columns() const {
  return int(mValues.size());
}

const char* ServerStream::Row::data(int column) const {
  return mValues[size_t(column)].data;
}

int ServerStream::Row::size(int column) const {
  return mValues[size_t(column)].size;
}

qint64 ServerStream::Row::int64(int column) const {
  if (size(column) != 8) return 0;
  return qFromBigEndian<qint64>(reinterpret_cast<const uchar*>(data(column)));
}

// --- ServerStream ---

ServerStream::ServerStream() = default;

ServerStream::~ServerStream() {
  close();
}

bool ServerStream::isLost() const {
  return mConnection && (mLost || PQstatus(mConnection) == CONNECTION_BAD);
}

DbResult ServerStream::open(Connection& dataSource, const QString& warmUp) {
  close();
  mSource = dataSource.source();
  if (dataSource.isFileDatabase() || !dataSource.isOpen() ||
      !dataSource.serverProduct().contains(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive))
    return DbResult::failure(QStringLiteral("数据源%1不是PostgreSQL服务器").arg(mSource));
  const QueryResult expected =
      dataSource.query(QString::fromLatin1(kIdentitySql) +
                       QStringLiteral(", (select ssl from pg_stat_ssl where pid = pg_backend_pid())"));
  if (!expected) return expected.error();
  if (expected.isEmpty()) return DbResult::failure(QStringLiteral("服务器未答复"));
  QStringList identity;  // the server, database and user the stream must reach
  for (int i = 0; i < 4; ++i) identity << expected.at(0).text(i);
  DbResult opened = connect(dataSource.mLogin, expected.at(0).value(4).toBool());
  if (opened) opened = checkIdentity(identity);
  if (!opened) {
    close();
    return opened;
  }
  mBackendPid = PQbackendPID(mConnection);
  sendWarmUp(warmUp);
  return opened;
}

void ServerStream::sendWarmUp(const QString& warmUp) {
  if (!warmUp.isEmpty()) mWarming = PQsendQuery(mConnection, warmUp.toUtf8().constData()) == 1;
}

void ServerStream::settleWarmUp() {
  if (!std::exchange(mWarming, false)) return;
  while (PGresult* result = PQgetResult(mConnection)) PQclear(result);
}

DbResult ServerStream::connect(const Connection::Login& login, bool encrypted) {
  const QByteArray host = dataSourceValue(mSource, "Servername");
  QByteArray port = dataSourceValue(mSource, "Port");
  if (port.isEmpty()) port = "5432";  // as the ODBC driver takes it
  const QByteArray database = login.database.isEmpty() ? dataSourceValue(mSource, "Database") : login.database.toUtf8();
  // Encrypted as the data source says, else as the ODBC connection is.
  QByteArray sslMode = dataSourceValue(mSource, "SSLmode");
  if (sslMode.isEmpty()) sslMode = encrypted ? "require" : "disable";
  const QByteArray user = login.user.toUtf8(), password = login.password.toUtf8();
  // A server that does not answer is given up after a while, as a login is.
  std::vector<const char*> keys{"port", "sslmode", "user", "password", "connect_timeout"};
  std::vector<const char*> values{port.constData(), sslMode.constData(), user.constData(), password.constData(), "15"};
  if (!host.isEmpty()) keys.push_back("host"), values.push_back(host.constData());
  if (!database.isEmpty()) keys.push_back("dbname"), values.push_back(database.constData());
  keys.push_back(nullptr);
  values.push_back(nullptr);
  mConnection = PQconnectdbParams(keys.data(), values.data(), 0);
  if (mConnection && PQstatus(mConnection) == CONNECTION_OK) return DbResult::success();
  return DbResult::failure(mConnection ? QString::fromUtf8(PQerrorMessage(mConnection)).trimmed() : QString());
}

// Only the server, database and user of the data source's own connection.
DbResult ServerStream::checkIdentity(const QStringList& expected) {
  QStringList there;
  const DbResult read = eachCopiedRow(QString::fromLatin1(kIdentitySql), [&](const Row& row) {
    for (int i = 0; i < row.columns(); ++i) there << QString::fromUtf8(row.data(i), std::max(0, row.size(i)));
    return true;
  });
  if (!read) return read;
  for (int i = 0; i < there.size(); ++i)
    if (i >= expected.size() || there[i] != expected[i])
      return DbResult::failure(QStringLiteral("数据源%1的配置指向另一服务器或数据库").arg(mSource));
  return there.size() == 4 ? read : DbResult::failure(QStringLiteral("服务器未答复"));
}

void ServerStream::close() {
  mBackendPid = 0;
  if (mConnection) PQfinish(mConnection);
  mConnection = nullptr;
  mInTransaction = false;
  mLost = false;
  mWarming = false;
}

DbResult ServerStream::failure(const QString& serverText) {
  const DbResult failed = DbResult::failure(serverText.trimmed());
  if ((mConnection && PQstatus(mConnection) == CONNECTION_BAD) || tellsOfLostConnection(serverText)) {
    mLost = mConnection != nullptr;
    return connectionLostFailure(failed);
  }
  return failed;
}

DbResult ServerStream::send(const QString& sql, const QStringList& params) {
  if (!mConnection) return DbResult::failure(QStringLiteral("未连接到服务器"));
  settleWarmUp();
  std::vector<QByteArray> texts;
  std::vector<const char*> values;
  texts.reserve(size_t(params.size()));
  for (const QString& param : params) {
    texts.push_back(param.toUtf8());
    values.push_back(texts.back().constData());
  }
  const QByteArray text = sql.toUtf8();
  if (!PQsendQueryParams(mConnection, text.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr,
                         1) ||
      !PQsetSingleRowMode(mConnection))
    return failure(QString::fromUtf8(PQerrorMessage(mConnection)));
  return DbResult::success();
}

DbResult ServerStream::drain() {
  DbResult outcome = DbResult::success();
  while (PGresult* result = PQgetResult(mConnection)) {
    const ExecStatusType status = PQresultStatus(result);
    if (outcome && status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
      outcome = failure(QString::fromUtf8(PQresultErrorMessage(result)));
    PQclear(result);
  }
  if (outcome && PQstatus(mConnection) == CONNECTION_BAD)
    outcome = failure(QString::fromUtf8(PQerrorMessage(mConnection)));
  return outcome;
}

DbResult ServerStream::execute(const QString& sql, const QStringList& params) {
  const DbResult sent = send(sql, params);
  return sent ? drain() : sent;
}

// The connection's driver runs every statement of a transaction but its first in a savepoint of its
// own, where the server exports no snapshot: the connection's transaction takes its isolation from the
// session's defaults, set for its beginning, and exports its snapshot with its first statement; the
// defaults are given back once it ended. The stream then begins its own transaction in that snapshot.
DbResult ServerStream::beginSharedRead(Connection& connection) {
  if (!mConnection) return DbResult::failure(QStringLiteral("未连接到服务器"));
  if (mInTransaction || connection.inTransaction())
    return DbResult::failure(QStringLiteral("共享读取只能在事务之外开始"));
  DbResult begun = connection.execute(
      QStringLiteral("set session characteristics as transaction isolation level repeatable read, read only"));
  if (!begun) return begun;
  begun = connection.beginTransaction();
  const ScalarResult snapshot = begun ? connection.scalar(QStringLiteral("select pg_export_snapshot()")) : begun;
  const DbResult joined = snapshot.ok() ? joinSnapshot(snapshot.value().toString()) : snapshot.error();
  if (!joined) {
    if (connection.inTransaction()) connection.rollback();
    resetSessionDefaults(connection);
  }
  return joined;
}

DbResult ServerStream::joinSnapshot(const QString& snapshot) {
  DbResult begun = execute(QStringLiteral("begin isolation level repeatable read, read only"));
  // The snapshot's name is the server's own; quoted all the same.
  if (begun) begun = execute(QStringLiteral("set transaction snapshot ") + quote(snapshot));
  if (!begun) {
    (void)execute(QStringLiteral("rollback"));
    return begun;
  }
  mInTransaction = true;
  return begun;
}

DbResult ServerStream::endSharedRead(Connection& connection) {
  const DbResult stream = mInTransaction ? execute(QStringLiteral("commit")) : DbResult::success();
  mInTransaction = false;
  const DbResult ended = connection.commit();
  resetSessionDefaults(connection);
  return ended ? stream : ended;
}

void ServerStream::resetSessionDefaults(Connection& connection) {
  (void)connection.execute(QStringLiteral("reset default_transaction_isolation"));
  (void)connection.execute(QStringLiteral("reset default_transaction_read_only"));
}

DbResult ServerStream::forEachRow(const QString& sql, const QStringList& params,
                                  const std::function<bool(const Row&)>& visit) {
  if (!mConnection) return DbResult::failure(QStringLiteral("未连接到服务器"));
  return params.isEmpty() ? eachCopiedRow(sql, visit) : eachResultRow(sql, params, visit);
}

void ServerStream::cancel() {
  if (PGcancel* cancel = PQgetCancel(mConnection)) {
    char why[256];
    PQcancel(cancel, why, int(sizeof why));
    PQfreeCancel(cancel);
  }
}

DbResult ServerStream::eachResultRow(const QString& sql, const QStringList& params,
                                     const std::function<bool(const Row&)>& visit) {
  const DbResult sent = send(sql, params);
  if (!sent) return sent;
  Row row;
  while (PGresult* result = PQgetResult(mConnection)) {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_SINGLE_TUPLE) {
      row.mValues.resize(size_t(PQnfields(result)));
      for (int i = 0; i < row.columns(); ++i)
        row.mValues[size_t(i)] = PQgetisnull(result, 0, i)
                                     ? Row::Value{nullptr, -1}
                                     : Row::Value{PQgetvalue(result, 0, i), PQgetlength(result, 0, i)};
      const bool more = visit(row);
      PQclear(result);
      if (more) continue;
      // Stopped early: the rest is not waited for.
      cancel();
      (void)drain();
      return DbResult::success();
    }
    const DbResult outcome = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK
                                 ? DbResult::success()
                                 : failure(QString::fromUtf8(PQresultErrorMessage(result)));
    PQclear(result);
    const DbResult rest = drain();
    return outcome ? rest : outcome;
  }
  return failure(QString::fromUtf8(PQerrorMessage(mConnection)));
}

ServerStream::CopyPiece ServerStream::readCopied(const char* piece, int size, bool& headerRead, Row& row) {
  const char *at = piece, *end = piece + size;
  if (!headerRead) {
    if (!skipCopyHeader(at, end)) return CopyPiece::Unreadable;
    headerRead = true;
    if (at == end) return CopyPiece::NoRow;
  }
  qint16 columns = 0;
  if (!take(at, end, columns)) return CopyPiece::Unreadable;
  if (columns == -1) return at == end ? CopyPiece::NoRow : CopyPiece::Unreadable;
  if (columns < 0) return CopyPiece::Unreadable;
  row.mValues.resize(size_t(columns));
  for (Row::Value& value : row.mValues) {
    qint32 bytes = 0;
    if (!take(at, end, bytes) || end - at < std::max(bytes, 0)) return CopyPiece::Unreadable;
    value = bytes < 0 ? Row::Value{nullptr, -1} : Row::Value{at, bytes};
    at += std::max(bytes, 0);
  }
  return at == end ? CopyPiece::Row : CopyPiece::Unreadable;
}

// The rows come as the server's bytes, a piece each, that the row points into: no result is made of
// each row, which costs libpq several times the row's own bytes.
DbResult ServerStream::eachCopiedRow(const QString& sql, const std::function<bool(const Row&)>& visit) {
  const QByteArray text = "copy (" + sql.toUtf8() + ") to stdout (format binary)";
  settleWarmUp();
  if (!PQsendQuery(mConnection, text.constData())) return failure(QString::fromUtf8(PQerrorMessage(mConnection)));
  PGresult* begun = PQgetResult(mConnection);
  const bool copying = PQresultStatus(begun) == PGRES_COPY_OUT;
  const DbResult refused =
      copying ? DbResult::success()
              : failure(QString::fromUtf8(begun ? PQresultErrorMessage(begun) : PQerrorMessage(mConnection)));
  PQclear(begun);
  if (!copying) {
    (void)drain();
    return refused;
  }
  Row row;
  bool headerRead = false, more = true;
  CopyPiece read = CopyPiece::Row;
  char* piece = nullptr;
  int size = 0;
  while (more && read != CopyPiece::Unreadable && (size = PQgetCopyData(mConnection, &piece, 0)) > 0) {
    read = readCopied(piece, size, headerRead, row);
    if (read == CopyPiece::Row) more = visit(row);
    PQfreemem(piece);
  }
  if (more && read != CopyPiece::Unreadable)
    return size == -2 ? failure(QString::fromUtf8(PQerrorMessage(mConnection))) : drain();
  // Stopped early, or bytes that are no copy's: the rest is not waited for.
  cancel();
  while (PQgetCopyData(mConnection, &piece, 0) > 0) PQfreemem(piece);
  (void)drain();
  return more ? DbResult::failure(QStringLiteral("服务器送来的数据无法读取")) : DbResult::success();
}

}  // namespace db
