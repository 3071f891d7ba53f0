#pragma once
// The office register on a PostgreSQL server, made in one run of psql by the server's superuser:
// office_postgres.sql of the program folder. It is generated from the template file 采矿权.SYS itself
// (its tables, the Jet functions, and every row it holds: the code tables and the version row), so
// that a register made on the server and one copied from the template cannot differ.
//
// The script runs in sections, in this order:
//   roles     the owner role and the clerks' group (made when missing; nobody logs in as either)
//   database  the new database (psql variable dbname, default kyq), owned by the owner; a database
//             of that name already there stops the run before anything else changes
//   register  as the owner, in one transaction: functions, tables, indexes, the template's rows
//   stores    each further store of the office in a schema of its own (the map library): the
//             extensions it needs made by the superuser, then as the owner, in one transaction, its
//             schema, tables and rows
//   rights    the clerks' group gets what the programs use and nothing more, in the register's
//             schema and in each store's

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
/// The database the script makes when psql is given no dbname.
inline const QString kOfficeDefaultDatabase = QStringLiteral("kyq");
/// The schema of the office's map library on the server (rud.ini: GDSN=odbc:maplib).
inline const QString kOfficeMapSchema = QStringLiteral("maplib");

/// The opening comment, the stop on the first error and the default database name.
QString officeScriptHeader();
/// The owner and the clerks' group, each made only when missing.
QString officeRolesSection();
/// The database, owned by the owner, and psql's connection to it.
QString officeDatabaseSection();
/// As the owner, in one transaction: the Jet functions, every table of the mining-right structure
/// with its indexes, and every row of the template's tables (read from templateFile, the open
/// 采矿权.SYS). The failure of a read of the template.
ReadResult<QString> officeRegisterSection(Connection& templateFile);
/// A store of the office beside the register, in a schema of its own: the statements that make it.
struct OfficeStore {
  QString title;  // what it is, for the section's comment
  QString schema;
  QStringList statements;
};

/// One store: its "create extension" statements as the superuser (the extensions the store's
/// tables use; the owner may not make them), the rest as the owner, in one transaction.
QString officeStoreSection(const OfficeStore& store);
/// The clerks' group: connect and temporary tables on the database; in each schema: usage, read and
/// write of every table (LOCK TABLE, by which the programs keep writers apart, needs the update
/// right), the sequences' numbers, and the same on the tables the owner makes later.
QString officeRightsSection(const QStringList& schemas = {QStringLiteral("public")});

/// The whole script: header, roles, database, register, the stores, rights.
ReadResult<QString> officeScript(Connection& templateFile, const std::vector<OfficeStore>& stores = {});

}  // namespace db
