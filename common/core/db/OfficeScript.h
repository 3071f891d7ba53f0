#pragma once
// The office register on a PostgreSQL server, made in one run of psql by the server's superuser:
// office_postgres.sql of the program folder. It is generated from the template file 采矿权.SYS itself
// (its tables, the Jet functions, and every row it holds: the code tables and the version row), so
// that a register made on the server and one copied from the template cannot differ.
//
// The script takes the database's name (psql variable dbname, default kyq), the office's issuing
// authority (variable authority: the six-digit code of 行政区代码) and the bounds of a clerk's session
// (lock_timeout, idle_timeout: idle inside a transaction, statement_timeout; the server's units, by
// default 30s, 60s and 10min). Each office has roles of its own, named after its database
// (officeRoles), so that a clerk of one office neither connects to nor works in another's database.
// It runs in sections, in this order:
//   checks    nothing is changed when the authority is not given, a database of that name exists,
//             the roles' names would be too long, a bound is no valid setting or the server lacks an
//             extension a store needs (PostGIS); the work database a failed run left behind
//             (<dbname>__unfinished) is dropped
//   roles     the owner role, the clerks' group, the office's administrator role (a member of the
//             clerks' group) and the owner of the stores (made when missing; nobody logs in as any
//             of them)
//   database  the work database, owned by the owner
//   register  as the owner, in one transaction: functions, tables, indexes, the template's rows
//   authority the row of 参数表 with the authority text (code, a blank, the names of the province,
//             prefecture and county it lies in, as the first-use dialog composes them) and the
//             first-run parameters; an authority 行政区代码 does not hold stops the run
//   stores    each further store of the office in a schema of its own (the map library): the
//             extensions it needs (and its schema, owned by the store's owner) made by the superuser,
//             then as its owner, in one transaction, its tables, rows and functions
//   rights    the clerks' group reads every table of the register and changes rows only of those
//             the clerks' work writes (of 参数表 only the columns other than the authority; 序号分配
//             only raised); the administrator role also changes 系统用户 and the authority; each
//             store grants what its users need (OfficeStore::rights); nobody but the owners creates
//             anything; the database is connected to by the clerks' group only, its sessions bounded
//             by the three settings; nobody takes the server's advisory locks or large objects
//             directly
//   finish    the work database takes its name
// A run that stops leaves the roles (reused by the next run) and the work database, which the next
// run drops: running the script again after mending the cause is all it takes.
//
// Given the variable upgrade, the script brings an office that any earlier script set up (its
// database dbname) to this one, whole or not at all: after its checks (the database there and a
// register, PostGIS for a store it lacks, a given authority valid) one transaction gives the office's
// objects to its own roles, adds the register's missing tables and columns and the stores' missing parts, sets the
// authority where the office has none (when given), makes the members of the groups an earlier script
// used for the office members of its own groups, takes back what those groups were given and gives the
// rights anew. A run that stops changes nothing; the same command runs again once the cause is mended.

#include "common/core/db/ReadResults.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class Connection;

/// The database the script makes when psql is given no dbname.
inline const QString kOfficeDefaultDatabase = QStringLiteral("kyq");
/// The schema of the office's map library on the server (rud.ini: GDSN=odbc:maplib).
inline const QString kOfficeMapSchema = QStringLiteral("maplib");

/// The roles of one office, none of which logs in: its name's ASCII letters in upper case, then the
/// role's part (the office kyq2: KYQ2_OWNER ...).
struct OfficeRoles {
  QString owner;     // owns the register's database, tables and functions
  QString clerks;    // the group of the clerks' login roles
  QString admin;     // the office's administrators, a member of the clerks' group: it alone changes
                     // 系统用户 and the authority in 参数表
  QString mapOwner;  // owns the map library's schema, tables and functions
};
OfficeRoles officeRoles(const QString& database);

/// The names a store's statements give the office's clerks' group and the store's owner (quoted, as
/// db::quoteName quotes them); the script puts the office's own roles in their place.
inline const QString kOfficeClerksMark = QStringLiteral("@office_clerks@");
inline const QString kOfficeStoreOwnerMark = QStringLiteral("@office_store_owner@");

/// A store of the office beside the register, in a schema of its own: the statements that make it.
struct OfficeStore {
  QString title;  // what it is, for the section's comment
  QString schema;
  QStringList statements;
  /// The statements that give the clerks' group what it needs of the store, naming the roles by the
  /// marks above (empty: it reads and changes the rows of every table of the schema).
  QStringList rights = {};
  /// The statements that bring the store of an office set up by an earlier script up to this one's
  /// (run as its owner, in the upgrade's transaction).
  QStringList upgrade = {};
};

/// The register's tables whose rows the clerks' work adds, changes and deletes; the clerks only read
/// the others (the structure version, the users, the code tables no screen edits), change only
/// officeClerkParameterColumns() of 参数表 and only add and raise the records of 序号分配.
QStringList officeClerkWrittenTables();
/// The columns of 参数表 the clerks' work writes: all but the authority.
QStringList officeClerkParameterColumns();

/// The whole script: the header, then with the variable upgrade the upgrade run, otherwise checks,
/// roles, database, register, authority, the stores, rights, finish. The failure of a read of the
/// template (templateFile, the open 采矿权.SYS).
ReadResult<QString> officeScript(Connection& templateFile, const std::vector<OfficeStore>& stores = {});

}  // namespace db
