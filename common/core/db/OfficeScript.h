#pragma once
// The office register on a PostgreSQL server, made in one run of psql by the server's superuser:
// office_postgres.sql of the program folder. It is generated from the template file 采矿权.SYS itself
// (its tables, the Jet functions, and every row it holds: the code tables and the version row), so
// that a register made on the server and one copied from the template cannot differ.
//
// The script runs in sections, in this order:
//   roles     the owner role, the clerks' group and the owners of the stores that have their own
//             (made when missing; nobody logs in as any of them)
//   database  the new database (psql variable dbname, default kyq), owned by the owner; a database
//             of that name already there stops the run before anything else changes
//   register  as the owner, in one transaction: functions, tables, indexes, the template's rows
//   stores    each further store of the office in a schema of its own (the map library): the
//             extensions it needs (and a schema of a store's own owner) made by the superuser, then
//             as its owner, in one transaction, its schema, tables and rows
//   rights    the clerks' group gets what the programs use and nothing more, in the register's
//             schema and in each store's; it is a member of a store's own owner, so that the
//             clerks can make and drop that store's tables (the map library's layers)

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
/// The role that owns the map library's schema and tables (no login); the clerks' group is a member.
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
  /// The role that owns the schema and its tables, the clerks' group a member of it; empty: the
  /// office's owner, the clerks only reading and writing rows.
  QString owner = {};
};

/// The opening comment, the stop on the first error and the default database name.
QString officeScriptHeader();
/// The owner, the clerks' group and the stores' own owners, each made only when missing.
QString officeRolesSection(const std::vector<OfficeStore>& stores = {});
/// The database, owned by the owner, and psql's connection to it.
QString officeDatabaseSection();
/// As the owner, in one transaction: the Jet functions, every table of the mining-right structure
/// with its indexes, and every row of the template's tables (read from templateFile, the open
/// 采矿权.SYS). The failure of a read of the template.
ReadResult<QString> officeRegisterSection(Connection& templateFile);

/// One store: its "create extension" statements as the superuser (the extensions the store's
/// tables use; the owner may not make them), and for a store of its own owner the schema, owned by
/// that role; the rest as the store's owner, in one transaction.
QString officeStoreSection(const OfficeStore& store);
/// The clerks' group: connect and temporary tables on the database; in the register's schema and each
/// store's: usage, read and write of every table (LOCK TABLE, by which the programs keep writers
/// apart, needs the update right), the sequences' numbers, and the same on the tables the owner makes
/// later; membership of each store's own owner.
QString officeRightsSection(const std::vector<OfficeStore>& stores = {});

/// The whole script: header, roles, database, register, the stores, rights.
ReadResult<QString> officeScript(Connection& templateFile, const std::vector<OfficeStore>& stores = {});

}  // namespace db
