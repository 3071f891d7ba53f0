#pragma once
// An office register on the PostgreSQL test server made as an administrator makes it: the staged
// office_postgres.sql run by the server's superuser through psql (the register in public, the map
// library in maplib, the owner role and the clerks' group), the clerks' login roles in that group, and
// an ODBC data source naming the database. The data sources of a test program live in an odbc.ini of
// its own (the test server's ones and one per office), which ODBCINI names for it and its children.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>

/// The server as its superuser reaches it: psql with the test server's administrator.
struct OfficeServer {
  QString port = qEnvironmentVariable("MRR_TEST_PORT");
  QString user = qEnvironmentVariable("MRR_TEST_DSN_USER");
  QString password = qEnvironmentVariable("MRR_TEST_DSN_PASSWORD");

  bool available() const { return !port.isEmpty() && !user.isEmpty(); }
  /// psql with the arguments: whether it succeeded, and its output (with its messages).
  std::pair<bool, QString> psql(const QStringList& arguments) const;
  /// One statement on a database, stopping at an error; the rows unaligned.
  std::pair<bool, QString> sql(const QString& database, const QString& statement) const;
  /// Runs the staged office script for a new database of that name, under the authority of that
  /// six-digit code (the test world's office code by default), with further psql variables
  /// ("name=value").
  std::pair<bool, QString> makeOffice(const QString& database, const QString& authority = {},
                                      const QStringList& variables = {}) const;
  /// Runs the staged office script's upgrade of the office in the database of that name, with further
  /// psql variables ("name=value").
  std::pair<bool, QString> upgradeOffice(const QString& database, const QStringList& variables = {}) const;
  /// Runs another office script (an earlier version's) as the superuser, for the database of that name.
  std::pair<bool, QString> runScript(const QString& script, const QString& database,
                                     const QStringList& variables = {}) const;
  /// Makes a clerk's login role in the clerks' group of the office of that database, with its password.
  std::pair<bool, QString> addClerk(const QString& role, const QString& password, const QString& database) const;
  /// Drops the database (ending its sessions), the roles and the office's own roles.
  void dropOffice(const QString& database, const QStringList& roles) const;
};

/// Adds a data source of the name for the database on the test server (the README's form: driver,
/// server, port, database; no user or password) to the test program's own odbc.ini, which it then
/// names in ODBCINI (children started afterwards inherit it). False when the file cannot be written.
bool addOfficeDataSource(const QString& dsn, const QString& database);

/// For the life of the object the program's ODBCINI names a file of its own holding one data source of
/// that name: the database on the test server's host at that port (a port where nothing listens
/// leads nowhere). A new object changes a data source's configuration after a connection opened with
/// the one before; ODBCINI is given back as it was when the object goes.
class OwnDataSource {
 public:
  OwnDataSource(const QString& dsn, const QString& port, const QString& database);
  ~OwnDataSource();
  OwnDataSource(const OwnDataSource&) = delete;
  OwnDataSource& operator=(const OwnDataSource&) = delete;

 private:
  QTemporaryDir mDir;
  QByteArray mGiven;
  bool mWasSet;
};
