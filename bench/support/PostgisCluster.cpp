/*
 * Runs a temporary PostgreSQL server with PostGIS for the benchmarks and sends SQL to it over
 * libpq. start() has a shell script bring the server up in a work folder, reads the access data
 * from the script's output and connects. The methods that send SQL share that one connection, so
 * they need a start() that returned true. What kept the server from starting is put in
 * mSkipReason, the message of a failed statement in mLastError. Row queries end in readRows, which
 * also frees the result.
 */
#include "bench/support/PostgisCluster.h"

#include <libpq-fe.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace bench {

namespace {

QString clusterScript() {
  return QStringLiteral(MRR_SOURCE_DIR "/scripts/pg-test-cluster.sh");
}

bool postgisInstalled() {
  for (const QString& version :
       QDir(QStringLiteral("/usr/share/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (QFileInfo::exists(QStringLiteral("/usr/share/postgresql/%1/extension/postgis.control").arg(version)))
      return true;
  return false;
}

/// The values of the "export NAME=value" lines the cluster script prints.
QHash<QString, QByteArray> exportedValues(const QByteArray& output) {
  QHash<QString, QByteArray> values;
  for (const QByteArray& line : output.split('\n')) {
    if (!line.startsWith("export ")) continue;
    const qsizetype equals = line.indexOf('=');
    // "export " has seven characters, so an equals sign at 7 would mean an empty name. In export
    // MRR_TEST_PORT=5433 it stands at 20, and mid(7, 13) gives the name. Quotes around a value
    // would be kept.
    if (equals > 7) values.insert(QString::fromLatin1(line.mid(7, equals - 7)), line.mid(equals + 1).trimmed());
  }
  return values;
}

}  // namespace

PostgisCluster::PostgisCluster() = default;

PostgisCluster::~PostgisCluster() {
  // The connection is closed before the server is stopped. mWork is a member and is destroyed
  // after this body, so its path can still be handed to the script.
  if (mConnection) PQfinish(mConnection);
  if (mStarted) runScript({QStringLiteral("stop"), mWork.path()});
}

bool PostgisCluster::runScript(const QStringList& arguments, QByteArray* output) {
  QProcess process;
  process.start(QStringLiteral("bash"), QStringList{clusterScript()} + arguments);
  // The script gets three minutes. A failed launch, a timeout, a crash and a non-zero exit code
  // all count as failure.
  const bool ok =
      process.waitForFinished(180000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (output) *output = process.readAllStandardOutput();
  if (!ok) mLastError = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  return ok;
}

bool PostgisCluster::start() {
  if (!QFileInfo::exists(clusterScript())) return mSkipReason = QStringLiteral("no cluster script"), false;
  if (!postgisInstalled())
    return mSkipReason = QStringLiteral("PostGIS is not installed (postgresql-postgis-3)"), false;
  if (!mWork.isValid()) return mSkipReason = QStringLiteral("no scratch folder"), false;
  QByteArray output;
  mStarted =
      runScript({QStringLiteral("start"), mWork.path(), QStringLiteral("-"), QStringLiteral("postgis")}, &output);
  if (!mStarted) return mSkipReason = QStringLiteral("the server did not start: ") + mLastError, false;
  const QHash<QString, QByteArray> values = exportedValues(output);
  const QByteArray port = values.value(QStringLiteral("MRR_TEST_PORT"));
  const QByteArray user = values.value(QStringLiteral("MRR_TEST_DSN_USER"));
  const QByteArray password = values.value(QStringLiteral("MRR_TEST_DSN_PASSWORD"));
  const QByteArray database = values.value(QStringLiteral("MRR_TEST_DSN"));
  // The two arrays run in parallel and end with a null pointer. The second points into the byte
  // arrays above, which must live until the call returns.
  const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
  const char* connection[] = {"127.0.0.1",          port.constData(),     user.constData(),
                              password.constData(), database.constData(), nullptr};
  mConnection = PQconnectdbParams(keys, connection, 0);
  // A failed connection is kept in mConnection, because libpq wants PQfinish for it too; the
  // destructor calls it.
  if (PQstatus(mConnection) != CONNECTION_OK)
    return mSkipReason = QString::fromUtf8(PQerrorMessage(mConnection)).trimmed(), false;
  return true;
}

bool PostgisCluster::execute(const QByteArray& sql) {
  PGresult* result = PQexec(mConnection, sql.constData());
  const ExecStatusType status = PQresultStatus(result);
  const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!ok) mLastError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
  PQclear(result);
  return ok;
}

bool PostgisCluster::copyIn(const QByteArray& copySql, const std::vector<QByteArray>& lines) {
  PGresult* result = PQexec(mConnection, copySql.constData());
  const bool started = PQresultStatus(result) == PGRES_COPY_IN;
  PQclear(result);
  if (!started) return mLastError = QString::fromUtf8(PQerrorMessage(mConnection)), false;
  // Nothing adds line ends here, so each entry must bring its own.
  for (const QByteArray& line : lines)
    if (PQputCopyData(mConnection, line.constData(), int(line.size())) != 1) break;
  PQputCopyEnd(mConnection, nullptr);
  // Whether the server accepted the rows is known only from the result that follows the end of the
  // copy. libpq counts the command as finished once PQgetResult returns null, hence the loop
  // below.
  result = PQgetResult(mConnection);
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!ok) mLastError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
  PQclear(result);
  while ((result = PQgetResult(mConnection))) PQclear(result);
  return ok;
}

bool PostgisCluster::prepare(const QByteArray& name, const QByteArray& sql, int parameters) {
  PGresult* result = PQprepare(mConnection, name.constData(), sql.constData(), parameters, nullptr);
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!ok) mLastError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
  PQclear(result);
  return ok;
}

int PostgisCluster::runPrepared(const QByteArray& name, const std::vector<QByteArray>& parameters,
                                std::vector<qint64>* ids) {
  std::vector<TextRow> rows;
  const int count = runPreparedRows(name, parameters, ids ? &rows : nullptr);
  if (ids && count >= 0) {
    ids->clear();
    // The first column is taken as the id, and text that is no number becomes 0.
    for (const TextRow& row : rows) ids->push_back(row.front().toLongLong());
  }
  return count;
}

int PostgisCluster::runPreparedRows(const QByteArray& name, const std::vector<QByteArray>& parameters,
                                    std::vector<TextRow>* rows) {
  std::vector<const char*> values;
  // These are pointers into parameters, not copies. With no lengths or formats given, the values
  // are sent as text and end at the first zero byte.
  for (const QByteArray& p : parameters) values.push_back(p.constData());
  return readRows(PQexecPrepared(mConnection, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0),
                  rows);
}

int PostgisCluster::queryRows(const QByteArray& sql, std::vector<TextRow>* rows) {
  return readRows(PQexec(mConnection, sql.constData()), rows);
}

// Takes over the result and clears it on both paths. A statement that returns no row set, such as
// a plain insert, counts as failure and gives -1, while 0 means an empty set.
int PostgisCluster::readRows(pg_result* result, std::vector<TextRow>* rows) {
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    mLastError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    return -1;
  }
  const int count = PQntuples(result);
  if (rows) {
    rows->clear();
    const int columns = PQnfields(result);
    for (int r = 0; r < count; ++r) {
      TextRow row;
      // PQgetvalue gives an empty string for an SQL null, so the two look alike in the rows.
      for (int c = 0; c < columns; ++c) row.push_back(QByteArray(PQgetvalue(result, r, c)));
      rows->push_back(std::move(row));
    }
  }
  PQclear(result);
  return count;
}

}  // namespace bench
