#include "common/core/db/ServerStream.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ConnectionLoss.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/SqlQuote.h"

#include <libpq-fe.h>
#include <odbcinst.h>
#include <QtEndian>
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

}  // namespace

// --- Row ---

int ServerStream::Row::columns() const {
  return PQnfields(mResult);
}

const char* ServerStream::Row::data(int column) const {
  return PQgetisnull(mResult, 0, column) ? nullptr : PQgetvalue(mResult, 0, column);
}

int ServerStream::Row::size(int column) const {
  return PQgetisnull(mResult, 0, column) ? -1 : PQgetlength(mResult, 0, column);
}

qint64 ServerStream::Row::int64(int column) const {
  if (size(column) != 8) return 0;
  return qFromBigEndian<qint64>(reinterpret_cast<const uchar*>(PQgetvalue(mResult, 0, column)));
}

// --- ServerStream ---

ServerStream::ServerStream() = default;

ServerStream::~ServerStream() {
  close();
}

bool ServerStream::isOpen() const {
  return mConnection != nullptr;
}

int ServerStream::backendPid() const {
  return mConnection ? PQbackendPID(mConnection) : 0;
}

bool ServerStream::isLost() const {
  return mConnection && (mLost || PQstatus(mConnection) == CONNECTION_BAD);
}

DbResult ServerStream::open(Connection& dataSource) {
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
  DbResult opened = connect(dataSource.mLogin, expected.at(0).value(4).toBool());
  if (opened) opened = checkIdentity(expected.at(0));
  if (!opened) close();
  return opened;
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
DbResult ServerStream::checkIdentity(const Record& expected) {
  QStringList there;
  const DbResult read = forEachRow(QString::fromLatin1(kIdentitySql), {}, [&](const Row& row) {
    for (int i = 0; i < row.columns(); ++i) there << QString::fromUtf8(row.data(i), std::max(0, row.size(i)));
    return true;
  });
  if (!read) return read;
  for (int i = 0; i < there.size(); ++i)
    if (there[i] != expected.text(i))
      return DbResult::failure(QStringLiteral("数据源%1的配置指向另一服务器或数据库").arg(mSource));
  return there.size() == 4 ? read : DbResult::failure(QStringLiteral("服务器未答复"));
}

void ServerStream::close() {
  if (mConnection) PQfinish(mConnection);
  mConnection = nullptr;
  mInTransaction = false;
  mLost = false;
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
// defaults are given back once it ended.
DbResult ServerStream::beginSharedRead(Connection& connection) {
  if (mInTransaction || connection.inTransaction())
    return DbResult::failure(QStringLiteral("共享读取只能在事务之外开始"));
  DbResult begun = connection.execute(
      QStringLiteral("set session characteristics as transaction isolation level repeatable read, read only"));
  if (!begun) return begun;
  begun = connection.beginTransaction();
  const ScalarResult snapshot = begun ? connection.scalar(QStringLiteral("select pg_export_snapshot()")) : begun;
  if (!snapshot.ok()) {
    if (connection.inTransaction()) connection.rollback();
    resetSessionDefaults(connection);
    return snapshot.error();
  }
  begun = execute(QStringLiteral("begin isolation level repeatable read, read only"));
  // The snapshot's name is the server's own; quoted all the same.
  if (begun) begun = execute(QStringLiteral("set transaction snapshot ") + quote(snapshot.value().toString()));
  if (!begun) {
    (void)execute(QStringLiteral("rollback"));
    connection.rollback();
    resetSessionDefaults(connection);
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
  const DbResult sent = send(sql, params);
  if (!sent) return sent;
  while (PGresult* result = PQgetResult(mConnection)) {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_SINGLE_TUPLE) {
      const bool more = visit(Row(result));
      PQclear(result);
      if (more) continue;
      // Stopped early: the rest is not waited for.
      if (PGcancel* cancel = PQgetCancel(mConnection)) {
        char why[256];
        PQcancel(cancel, why, int(sizeof why));
        PQfreeCancel(cancel);
      }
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

}  // namespace db
