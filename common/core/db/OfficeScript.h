#pragma once
// The office register on a PostgreSQL server, made in one run of psql by the server's superuser:
// office_postgres.sql of the program folder. It is generated from the template file 采矿权.SYS itself
// (its tables, the Jet functions, and every row it holds: the code tables and the version row), so
// that a register made on the server and one copied from the template cannot differ.
//
// The script takes the database's name (psql variable dbname, default kyq) and the office's issuing
// authority (variable authority: the six-digit code of 行政区代码), and runs in sections, in this order:
//   checks    nothing is changed when the authority is not given, a database of that name exists or
//             the server lacks an extension a store needs (PostGIS); the work database a failed run
//             left behind (<dbname>__unfinished) is dropped
//   roles     the owner role, the clerks' group, the office's administrator role (a member of the
//             clerks' group) and the owners of the stores that have their own (made when missing;
//             nobody logs in as any of them)
//   database  the work database, owned by the owner
//   register  as the owner, in one transaction: functions, tables, indexes, the template's rows
//   authority the row of 参数表 with the authority text (code, a blank, the names of the province,
//             prefecture and county it lies in, as the first-use dialog composes them) and the
//             first-run parameters; an authority 行政区代码 does not hold stops the run
//   stores    each further store of the office in a schema of its own (the map library): the
//             extensions it needs (and a schema of a store's own owner) made by the superuser, then
//             as its owner, in one transaction, its schema, tables, rows and functions
//   rights    the clerks' group reads every table of the register and changes rows only of those
//             the clerks' work writes (of 参数表 only the columns other than the authority); the
//             administrator role also changes 系统用户 and the authority; each store grants what its
//             users need (OfficeStore::rights); nobody but the owners creates anything; the database
//             is connected to by the clerks' group only
//   finish    the work database takes its name
// A run that stops leaves the roles (reused by the next run) and the work database, which the next
// run drops: running the script again after mending the cause is all it takes.
//
// Given the variable upgrade, the script brings an office an earlier script set up (its database
// dbname) to these rights instead: the roles made when missing, the register's tables given the
// columns a newer register has, each store's upgrade statements, then the rights section, which first
// takes back what the earlier one gave.

#include "common/core/db/ReadResults.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class Connection;

/// The role that owns the register's database, tables and functions (no login).
inline const QString kOfficeOwnerRole = QStringLiteral("KYQ_OWNER");
/// The group of the clerks' login roles (no login itself).
inline const QString kOfficeClerksRole = QStringLiteral("KYQ_CLERKS");
/// The group of the office's administrators (no login itself), a member of the clerks' group: it
/// alone changes 系统用户 and the authority in 参数表.
inline const QString kOfficeAdminRole = QStringLiteral("KYQ_ADMIN");
/// The role that owns the map library's schema, tables and functions (no login).
inline const QString kOfficeMapOwnerRole = QStringLiteral("KYQ_MAP_OWNER");
/// The database the script makes when psql is given no dbname.
inline const QString kOfficeDefaultDatabase = QStringLiteral("kyq");
/// The schema of the office's map library on the server (rud.ini: GDSN=odbc:maplib).
inline const QString kOfficeMapSchema = QStringLiteral("maplib");

/// A store of the office beside the register, in a schema of its own: the statements that make it.
struct OfficeStore {
  QString title;  // what it is, for the section's comment
  QString schema;
  QStringList statements;
  /// The role that owns the schema and its tables (empty: the office's owner).
  QString owner = {};
  /// The statements that give the clerks' group what it needs of the store (empty: it reads and
  /// changes the rows of every table of the schema).
  QStringList rights = {};
  /// The statements that bring the store of an office set up by an earlier script up to this one's
  /// (run as its owner, in one transaction, by the upgrade run).
  QStringList upgrade = {};
};

/// The register's tables whose rows the clerks' work adds, changes and deletes; the clerks only read
/// the others (the structure version, the users, the code tables no screen edits) and change only
/// officeClerkParameterColumns() of 参数表.
QStringList officeClerkWrittenTables();
/// The columns of 参数表 the clerks' work writes: all but the authority.
QStringList officeClerkParameterColumns();

/// The opening comment, the psql variables, the stop on the first error.
QString officeScriptHeader();
/// The checks before anything changes (extensions: those the stores need).
QString officeChecksSection(const QStringList& extensions = {});
/// The owner, the clerks' group, the administrator role and the stores' own owners, each made only when missing.
QString officeRolesSection(const std::vector<OfficeStore>& stores = {});
/// The work database, owned by the owner, and psql's connection to it.
QString officeDatabaseSection();
/// As the owner, in one transaction: the Jet functions, every table of the mining-right structure
/// with its indexes, and every row of the template's tables (read from templateFile, the open
/// 采矿权.SYS). The failure of a read of the template.
ReadResult<QString> officeRegisterSection(Connection& templateFile);
/// The row of 参数表 from the authority variable; stops the run when 行政区代码 lacks the code.
QString officeAuthoritySection();

/// One store: its "create extension" statements as the superuser (the extensions the store's
/// tables use; the owner may not make them), and for a store of its own owner the schema, owned by
/// that role; the rest as the store's owner, in one transaction.
QString officeStoreSection(const OfficeStore& store);
/// The rights of the clerks' group and of the administrator role on the database, the register and
/// each store.
QString officeRightsSection(const std::vector<OfficeStore>& stores = {});
/// The work database renamed to its name.
QString officeFinishSection();
/// The upgrade run: the office's database must exist; roles, the register's missing columns, the
/// stores' upgrade statements, rights.
QString officeUpgradeSection(const std::vector<OfficeStore>& stores = {});

/// The whole script: header, then with the variable upgrade the upgrade run, otherwise checks, roles,
/// database, register, authority, the stores, rights, finish.
ReadResult<QString> officeScript(Connection& templateFile, const std::vector<OfficeStore>& stores = {});

}  // namespace db
