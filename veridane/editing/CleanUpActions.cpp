/*
 * Turns repairs of the register into lists of SQL statements and hands each list to runAll, which
 * executes it in order inside one transaction. Where rows move into the archive, the copy stands
 * before the delete that removes its source. openCaseOf, Get_Archive_No and archiveNoRefusal write
 * nothing and serve to decide whether an action may start. Table and column names are inserted
 * with arg, because SQL cannot bind identifiers, while the values are bound.
 */
#include "veridane/editing/CleanUpActions.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"

using db::DbResult;

namespace veridane::editing {

namespace {

const QString kFormerLicence = QStringLiteral("原许可证号");

// Runs the statements in one transaction; the first failure rolls all of them back.
struct Statement {
  // Holds one ? for each entry of params, in the same order.
  QString sql;
  QVariantList params;
};

// Returning early leaves the transaction uncommitted, and the end of its scope undoes what has
// already run. An ok result therefore means that the commit succeeded too, even for a list of one
// statement.
DbResult runAll(db::Connection& connection, const QList<Statement>& statements) {
  db::Transaction transaction(connection);
  if (!transaction.started()) return transaction.startResult();
  for (const Statement& statement : statements) {
    const DbResult done = connection.execute(statement.sql, statement.params);
    if (!done.ok) return done;
  }
  return transaction.commit();
}

// The shown row of the working table. The archive may hold a 申请序号 twice: the licence narrows it.
Statement deleteShownRow(const ShownProject& project) {
  if (project.table == schema::kRegisterTable)
    return {QStringLiteral("delete from %1 where %2=?").arg(project.table, schema::kCaseSerial),
            {project.serial.toVariant()}};
  // coalesce makes a stored NULL licence compare as ''. With a plain = a NULL matches nothing, and
  // the row would stay in the table.
  return {QStringLiteral("delete from %1 where %2=? and coalesce(%3,'')=?")
              .arg(project.table, schema::kCaseSerial, schema::kLicenceNo),
          {project.serial.toVariant(), project.licence}};
}

}  // namespace

DbResult resolveDuplicate(db::Connection& connection, const ShownProject& project, bool toArchive) {
  QList<Statement> statements;
  // The copy has to run before the delete, which may remove the very row it reads. "select *"
  // matches columns by position, so both tables must keep the same columns in the same order.
  if (toArchive)
    statements << Statement{
        QStringLiteral("insert into %1 select * from %2 where %3=? and %4=?")
            .arg(schema::kArchiveTable, schema::kRegisterTable, schema::kLicenceNo, schema::kCaseSerial),
        {project.licence, project.serial.toVariant()}};
  statements << deleteShownRow(project);
  return runAll(connection, statements);
}

db::ReadResult<std::optional<QString>> openCaseOf(db::Connection& connection, const QString& licence) {
  const std::pair<QString, QString> cases[] = {{schema::kChangeTable, QStringLiteral("变更")},
                                               {schema::kExtensionTable, QStringLiteral("延续")},
                                               {schema::kTransferTable, QStringLiteral("转让")}};
  // The first table with a pending row ends the search: a licence with both an open extension and
  // an open transfer gives "延续".
  for (const auto& [table, name] : cases) {
    // A row whose 项目类型 is NULL is not counted, because NULL<1000 is not true in SQL.
    const auto found = connection.scalar(QStringLiteral("select count(*) from %1 where %2=? and %3<1000")
                                             .arg(table, kFormerLicence, schema::kProjectType),
                                         {licence});
    if (!found) return found.error();
    if (found->toInt() > 0) return std::optional<QString>(name);
  }
  return std::optional<QString>();
}

DbResult archiveExpired(db::Connection& connection, const ShownProject& project) {
  // In this branch the delete names the register whatever project.table says, so that it hits the
  // table the copy was taken from.
  if (project.licence.isEmpty()) {
    // Without a licence only the shown row is the project.
    return runAll(connection, {{QStringLiteral("insert into %1 select * from %2 where %3=?")
                                    .arg(schema::kArchiveTable, schema::kRegisterTable, schema::kCaseSerial),
                                {project.serial.toVariant()}},
                               deleteShownRow({schema::kRegisterTable, project.serial, project.licence})});
  }
  // Both statements use the same condition, so within the transaction the rows deleted are the
  // rows copied, also when the licence stands in several of them.
  return runAll(connection,
                {{QStringLiteral("insert into %1 select * from %2 where %3=?")
                      .arg(schema::kArchiveTable, schema::kRegisterTable, schema::kLicenceNo),
                  {project.licence}},
                 {QStringLiteral("delete from %1 where %2=?").arg(schema::kRegisterTable, schema::kLicenceNo),
                  {project.licence}}});
}

db::ReadResult<QString> Get_Archive_No(db::Connection& connection, const QString& table, const QString& licence) {
  const auto number = connection.scalar(
      QStringLiteral("select %1 from %2 where %3=?").arg(schema::kArchiveNo, table, schema::kLicenceNo), {licence});
  if (!number) return number.error();
  // A missing value and a NULL column both become an empty string, so a caller can compare the
  // result with typed text directly.
  return number->isValid() && !number->isNull() ? number->toString() : QString();
}

QString archiveNoRefusal(const QString& newNumber, const QString& licence, bool newRight) {
  // The length is tested first: a new right with a 12-byte number is told about the length, not
  // about the licence.
  if (strings::AnsiByteLen(newNumber) != 13) return QStringLiteral("项目档案号非13位...");
  if (newRight && newNumber != licence) return QStringLiteral("新立项目档案号应为许可证号...");
  return {};
}

DbResult changeArchiveNo(db::Connection& connection, const QString& licence, const QString& newNumber) {
  // The change and extension tables stand here twice, once for each licence column, so twelve
  // updates cover the ten tables. A row that holds the licence in both columns is written twice
  // with the same number.
  const std::pair<QString, QString> targets[] = {
      {schema::kRegisterTable, schema::kLicenceNo},  {schema::kArchiveTable, schema::kLicenceNo},
      {schema::kChangeTable, schema::kLicenceNo},    {schema::kChangeTable, kFormerLicence},
      {schema::kExtensionTable, schema::kLicenceNo}, {schema::kExtensionTable, kFormerLicence},
      {schema::kTransferTable, kFormerLicence},      {schema::kCancellationTable, kFormerLicence},
      {schema::kUseFeeTable, schema::kLicenceNo},    {schema::kPriceTable, schema::kLicenceNo},
      {schema::kDocumentTable, schema::kLicenceNo},  {schema::kPenaltyTable, schema::kLicenceNo}};
  QList<Statement> statements;
  for (const auto& [table, key] : targets)
    statements << Statement{QStringLiteral("update %1 set %2=? where %3=?").arg(table, schema::kArchiveNo, key),
                            {newNumber, licence}};
  return runAll(connection, statements);
}

DbResult deleteRelatedRow(db::Connection& connection, bool change, db::CaseSerial serial) {
  return runAll(connection, {{QStringLiteral("delete from %1 where %2=?")
                                  .arg(change ? schema::kChangeTable : schema::kExtensionTable, schema::kCaseSerial),
                              {serial.toVariant()}}});
}

DbResult deleteDelineation(db::Connection& connection, db::CaseSerial serial) {
  return runAll(connection,
                {{QStringLiteral("delete from %1 where %2=?").arg(schema::kDelineationTable, schema::kCaseSerial),
                  {serial.toVariant()}}});
}

}  // namespace veridane::editing
