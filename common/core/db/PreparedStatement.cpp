#include "common/core/db/PreparedStatement.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqliteStatements.h"
#include "common/core/db/SqliteValues.h"

#include <sqlite3.h>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <vector>

namespace db {

struct PreparedStatement::Engine {
  std::optional<ReadResult<SqliteStatements::Lease>> statement;  // database file
  std::vector<QByteArray> texts;   // the UTF-8 of bound text, alive while the statement runs
  std::optional<QSqlQuery> query;  // data source
  int generation = 0;              // the opening of the connection it was prepared on
};

PreparedStatement::PreparedStatement(Connection& connection, const QString& sql)
    : mConnection(connection), mEngine(std::make_unique<Engine>()) {
  if (!connection.isOpen()) {
    mPrepared = DbResult::failure(QStringLiteral("数据库未连接"));
    return;
  }
  const QString text = connection.dialectSql(sql);
  if (connection.isFileDatabase()) {
    mPrepared = mEngine->statement.emplace(connection.mStatements->prepare(text)).error();
    return;
  }
  // A connection found lost before is reopened first (outside a transaction).
  if (mPrepared = connection.reopenIfLost(); !mPrepared) return;
  mEngine->generation = connection.generation();
  mEngine->query.emplace(connection.handle());
  if (!mEngine->query->prepare(text)) mPrepared = connection.serverFailure(mEngine->query->lastError());
}

PreparedStatement::~PreparedStatement() = default;

DbResult PreparedStatement::run(const QVariantList& values) {
  if (!mPrepared) return mPrepared;
  if (mEngine->query) {
    // Prepared on a connection since lost and reopened: the statement went with the old one.
    if (mConnection.isLost() || mEngine->generation != mConnection.generation())
      return connectionLostFailure(DbResult::failure({}));
    QSqlQuery& q = *mEngine->query;
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
    for (qsizetype i = values.size(); i < q.boundValues().size(); ++i) q.bindValue(int(i), QVariant());
    if (!q.exec()) return mConnection.serverFailure(q.lastError());
    return DbResult::success(q.numRowsAffected());
  }
  sqlite3_stmt* s = mEngine->statement->value().get();
  sqlite3_reset(s);
  if (values.size() < sqlite3_bind_parameter_count(s)) sqlite3_clear_bindings(s);
  if (SqliteValues::bindAll(s, values, mEngine->texts) != SQLITE_OK) return mConnection.mStatements->lastError();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  const DbResult r = rc == SQLITE_DONE ? DbResult::success(sqlite3_changes(sqlite3_db_handle(s)))
                                       : mConnection.mStatements->lastError();
  sqlite3_reset(s);  // lets go of the statement's read of the file at once
  return r;
}

}  // namespace db
