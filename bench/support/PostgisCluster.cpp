#include "bench/support/PostgisCluster.h"

#include <libpq-fe.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QVersionNumber>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace bench {

namespace {

/// The bin folder of the newest installed server, and its share folder.
std::pair<QString, QString> serverFolders() {
  QString best;
  QVersionNumber bestVersion;
  for (const QString& version :
       QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QVersionNumber number = QVersionNumber::fromString(version);
    if (QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(version)) && number > bestVersion) {
      best = version;
      bestVersion = number;
    }
  }
  if (best.isEmpty()) return {};
  return {QStringLiteral("/usr/lib/postgresql/%1/bin").arg(best), QStringLiteral("/usr/share/postgresql/%1").arg(best)};
}

bool runsAsRoot() {
#ifdef Q_OS_UNIX
  return geteuid() == 0;
#else
  return false;
#endif
}

QByteArray randomSecret() {
  QByteArray bytes(12, '\0');
  QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
  return bytes.toHex();
}

}  // namespace

PostgisCluster::PostgisCluster() = default;

PostgisCluster::~PostgisCluster() {
  if (mConnection) PQfinish(mConnection);
  if (mStarted)
    runAsServerUser(mBinDir + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), mWork.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                     QStringLiteral("immediate"), QStringLiteral("stop")});
}

bool PostgisCluster::runAsServerUser(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  // PostgreSQL refuses to run as root.
  if (runsAsRoot())
    process.start(
        QStringLiteral("runuser"),
        QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + arguments);
  else
    process.start(program, arguments);
  const bool ok =
      process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!ok) mLastError = QString::fromLocal8Bit(process.readAll()).trimmed();
  return ok;
}

bool PostgisCluster::start() {
  const auto [bin, share] = serverFolders();
  if (bin.isEmpty()) return mSkipReason = QStringLiteral("no PostgreSQL server installed"), false;
  if (!QFileInfo::exists(share + QStringLiteral("/extension/postgis.control")))
    return mSkipReason = QStringLiteral("PostGIS is not installed (postgresql-postgis-3)"), false;
  if (!mWork.isValid()) return mSkipReason = QStringLiteral("no scratch folder"), false;
  mBinDir = bin;
  const QString data = mWork.filePath(QStringLiteral("data"));
  const QString socket = mWork.filePath(QStringLiteral("socket"));
  QDir().mkpath(data);
  QDir().mkpath(socket);
  QFile::setPermissions(mWork.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  const QByteArray password = randomSecret();
  const QString passwordFile = mWork.filePath(QStringLiteral("pwfile"));
  {
    QFile file(passwordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(password + '\n') <= 0)
      return mSkipReason = QStringLiteral("cannot write the password file"), false;
  }
  if (runsAsRoot() &&
      QProcess::execute(QStringLiteral("chown"),
                        {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), data, socket, passwordFile}) != 0)
    return mSkipReason = QStringLiteral("cannot hand the cluster folder to the postgres user"), false;
  const bool made =
      runAsServerUser(bin + QStringLiteral("/initdb"),
                      {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("bench"),
                       QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-E"), QStringLiteral("UTF8"),
                       QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-A"), QStringLiteral("scram-sha-256")});
  QFile::remove(passwordFile);
  if (!made) return mSkipReason = QStringLiteral("initdb failed: ") + mLastError, false;
  const int port = 20000 + int(QRandomGenerator::system()->bounded(20000));
  mStarted =
      runAsServerUser(bin + QStringLiteral("/pg_ctl"),
                      {QStringLiteral("-D"), data, QStringLiteral("-l"), data + QStringLiteral("/server.log"),
                       QStringLiteral("-w"), QStringLiteral("-o"),
                       QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(port).arg(socket),
                       QStringLiteral("start")});
  if (!mStarted) return mSkipReason = QStringLiteral("the server did not start: ") + mLastError, false;
  const QByteArray portText = QByteArray::number(port);
  const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
  const char* values[] = {"127.0.0.1", portText.constData(), "bench", password.constData(), "postgres", nullptr};
  mConnection = PQconnectdbParams(keys, values, 0);
  if (PQstatus(mConnection) != CONNECTION_OK)
    return mSkipReason = QString::fromUtf8(PQerrorMessage(mConnection)).trimmed(), false;
  if (!execute("CREATE EXTENSION postgis")) return mSkipReason = mLastError, false;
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
  for (const QByteArray& line : lines)
    if (PQputCopyData(mConnection, line.constData(), int(line.size())) != 1) break;
  PQputCopyEnd(mConnection, nullptr);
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
  std::vector<const char*> values;
  for (const QByteArray& p : parameters) values.push_back(p.constData());
  PGresult* result =
      PQexecPrepared(mConnection, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    mLastError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    return -1;
  }
  const int rows = PQntuples(result);
  if (ids) {
    ids->clear();
    for (int r = 0; r < rows; ++r) ids->push_back(QByteArray(PQgetvalue(result, r, 0)).toLongLong());
  }
  PQclear(result);
  return rows;
}

}  // namespace bench
