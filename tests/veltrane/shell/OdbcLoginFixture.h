#pragma once
// The login over an ODBC data source on the PostgreSQL test server: a role of its own (upper case,
// as the login passes user names) whose password holds ";" and "}", with the registration tables in
// a schema of that role. Skipped without the test server.

#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/db/Connection.h"
#include "forms/shell/LoginOutcome.h"

class OdbcLoginFixture : public ShellFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Logs in as the role with the password, through the program's login service.
  forms::LoginOutcome connect(const QString& password);
  /// A table of the role's schema by its whole name, for reads on the administrator's connection.
  QString roleTable(const QString& table) const;

  db::Connection admin;
  QString dsn;
  QString role;
  const QString password = QStringLiteral("p;w}d{x");
  /// rud.ini's GDSN of the logins: the fixture's library file unless a test names another.
  QString mapLibrary;

 private:
  void dropRole();
  void writeRudIniComplete();
};
