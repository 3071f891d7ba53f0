/*
 * Makes and removes office databases by running psql, and points ODBC at them. The database
 * methods all end in psql(), which gives success and output as a pair: whole scripts go through
 * runScript, single requests through sql. The rest writes odbc.ini files and sets ODBCINI, which
 * is shared by the whole process: addOfficeDataSource keeps adding to one file, while
 * OwnDataSource switches to a file of its own and back.
 */
#include "support/OfficeServer.h"

#include "common/core/db/OfficeScript.h"
#include "common/core/db/SqlQuote.h"
#include "support/TempProgramFolder.h"
#include "tests/support/TestConstants.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

std::pair<bool, QString> OfficeServer::psql(const QStringList& arguments) const {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PGPASSWORD"), password);
  environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  // -X skips the user's psqlrc, whose settings could change the output.
  process.start(QStringLiteral("psql"), QStringList{"-X", "-q", "-h", "127.0.0.1", "-p", port, "-U", user} + arguments);
  const bool finished = process.waitForFinished(300000);
  const QString output = QString::fromUtf8(process.readAll());
  return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output};
}

std::pair<bool, QString> OfficeServer::sql(const QString& database, const QString& statement) const {
  // -A and -t leave bare values without alignment, headers or row counts.
  return psql({"-At", "-v", "ON_ERROR_STOP=1", "-d", database, "-c", statement});
}

namespace {

QString stagedScript() {
  return QDir(TempProgramFolder::stagedFolder()).filePath(QStringLiteral("office_postgres.sql"));
}

}  // namespace

std::pair<bool, QString> OfficeServer::runScript(const QString& script, const QString& database,
                                                 const QStringList& variables) const {
  // Connects to postgres, since the office's database may not exist yet; the script gets its name
  // as dbname.
  QStringList arguments{"-d", "postgres", "-v", "dbname=" + database};
  for (const QString& variable : variables) arguments << "-v" << variable;
  return psql(arguments + QStringList{"-f", script});
}

std::pair<bool, QString> OfficeServer::makeOffice(const QString& database, const QString& authority,
                                                  const QStringList& variables) const {
  // The caller's variables come last: psql lets a later -v of the same name win, so they can
  // replace the authority given here.
  return runScript(stagedScript(), database,
                   QStringList{"authority=" + (authority.isEmpty() ? testworld::kOfficeCode : authority)} + variables);
}

std::pair<bool, QString> OfficeServer::upgradeOffice(const QString& database, const QStringList& variables) const {
  return runScript(stagedScript(), database, QStringList{"upgrade=on"} + variables);
}

std::pair<bool, QString> OfficeServer::addClerk(const QString& role, const QString& rolePassword,
                                                const QString& database) const {
  // Doubled quotes keep the password one SQL literal: a'b becomes a''b.
  QString quoted = rolePassword;
  quoted.replace(u'\'', QStringLiteral("''"));
  // psql sends both statements as one request, which the server runs as one transaction: if the
  // create fails, the old role is still there. The arg call with three values fills the markers in
  // one pass, so a password containing %3 is not changed by it.
  return sql(QStringLiteral("postgres"),
             QStringLiteral("drop role if exists %1; create role %1 login password '%2' in role %3")
                 .arg(db::quoteName(role), quoted, db::quoteName(db::officeRoles(database).clerks)));
}

void OfficeServer::dropOffice(const QString& database, const QStringList& roles) const {
  // The database must go first, because PostgreSQL refuses to drop a role that still owns objects.
  // Each drop is a call of its own, so one that fails does not stop the rest.
  sql(QStringLiteral("postgres"),
      QStringLiteral("drop database if exists %1 with (force)").arg(db::quoteName(database)));
  const db::OfficeRoles own = db::officeRoles(database);
  // The login roles first: the groups are theirs.
  for (const QString& role : roles + QStringList{own.admin, own.clerks, own.mapOwner, own.owner})
    sql(QStringLiteral("postgres"), QStringLiteral("drop role if exists %1").arg(db::quoteName(role)));
}

bool addOfficeDataSource(const QString& dsn, const QString& database) {
  // Static, so that the folder and the offices of earlier calls outlast the call; the file is
  // written anew each time from both parts.
  static QTemporaryDir folder;
  static QByteArray given;    // the data sources of the file ODBCINI named before (the test server's)
  static QByteArray offices;  // one per office made so far
  if (!folder.isValid()) return false;
  const QString path = folder.filePath(QStringLiteral("odbc.ini"));
  // The outside file is read only while ODBCINI names another path, as on the first call. Reading
  // our own file back would put the offices in twice.
  if (const QString current = qEnvironmentVariable("ODBCINI"); current != path) {
    QFile file(current);
    given = file.open(QIODevice::ReadOnly) ? file.readAll() + '\n' : QByteArray();
  }
  offices += QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n\n")
                 .arg(dsn, qEnvironmentVariable("MRR_TEST_PORT"), database)
                 .toUtf8();
  // QSaveFile replaces the old file only at commit, so a failed write leaves the last complete one
  // in place.
  QSaveFile file(path);
  const QByteArray sources = given + offices;
  if (!file.open(QIODevice::WriteOnly) || file.write(sources) != sources.size() || !file.commit()) return false;
  qputenv("ODBCINI", QFile::encodeName(path));
  return true;
}

// The value and whether it was set are kept separately, because an unset variable must be unset
// again, not left empty. Objects that overlap must end in reverse order, or the older one's value
// is not what remains.
OwnDataSource::OwnDataSource(const QString& dsn, const QString& port, const QString& database)
    : mGiven(qgetenv("ODBCINI")), mWasSet(qEnvironmentVariableIsSet("ODBCINI")) {
  // A file of its own each time: the driver manager reads a file it has not read before afresh.
  QFile file(mDir.filePath(QStringLiteral("odbc.ini")));
  const QByteArray source =
      QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n")
          .arg(dsn, port, database)
          .toUtf8();
  // ODBCINI changes only after the write has succeeded; otherwise it keeps naming the file it
  // named before.
  if (file.open(QIODevice::WriteOnly) && file.write(source) == source.size()) {
    file.close();
    qputenv("ODBCINI", QFile::encodeName(file.fileName()));
  }
}

OwnDataSource::~OwnDataSource() {
  if (mWasSet)
    qputenv("ODBCINI", mGiven);
  else
    qunsetenv("ODBCINI");
}
