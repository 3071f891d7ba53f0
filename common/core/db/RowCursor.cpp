/*
 * Runs a query and hands out its rows in batches, keeping the statement open in between. The
 * constructor prepares and binds on either a database file or a data source and takes the column
 * names; readValues then calls step once per row and appends what it finds. A failure in either
 * phase lands in mResult and sets mAtEnd, after which no further row is fetched.
 */
#include "common/core/db/RowCursor.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqliteStatements.h"
#include "common/core/db/SqliteValues.h"

#include <sqlite3.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace db {

// At most one of statement and query is filled, and whether query is tells step() and readValues()
// which engine they work on.
struct RowCursor::Engine {
  explicit Engine(Connection& c) : connection(c) {}
  Connection& connection;
  std::optional<ReadResult<SqliteStatements::Lease>> statement;  // database file
  std::vector<QByteArray> texts;   // the UTF-8 of bound text, alive while the statement runs
  std::optional<QSqlQuery> query;  // data source
  std::shared_ptr<const Fields> fields = std::make_shared<const Fields>();
  int generation = 0;  // the opening of the connection the query runs on
};

RowCursor::RowCursor(Connection& connection, const QString& sql, const QVariantList& params)
    : mEngine(std::make_unique<Engine>(connection)) {
  if (!connection.isOpen()) {
    mResult = DbResult::failure(QStringLiteral("数据库未连接"));
    // Neither engine exists at this point; mAtEnd keeps readValues from calling step(), which
    // would use an empty statement.
    mAtEnd = true;
    return;
  }
  const QString text = connection.dialectSql(sql);
  QStringList names;
  if (connection.isFileDatabase()) {
    const auto& statement = mEngine->statement.emplace(connection.mStatements->prepare(text));
    mResult = statement.error();
    sqlite3_stmt* s = statement->get();
    if (s && SqliteValues::bindAll(s, params, mEngine->texts) != SQLITE_OK)
      mResult = connection.mStatements->lastError();
    if (mResult)
      for (int i = 0; i < sqlite3_column_count(s); ++i) names << SqliteValues::columnName(s, i);
  } else {
    mResult = connection.onServer(Connection::Request::Read, [&](bool&) {
      QSqlQuery& q = mEngine->query.emplace(connection.handle());
      // Has to be set before the query runs; rows are only ever read onwards, so the driver need
      // not keep those passed.
      q.setForwardOnly(true);
      const bool ok = q.prepare(text);
      for (int i = 0; ok && i < params.size(); ++i) q.bindValue(i, params.at(i));
      return ok && q.exec() ? DbResult::success() : connection.serverFailure(q.lastError());
    });
    // Taken after the run, so that it names the opening the query really ran on; step() compares
    // it before each fetch.
    mEngine->generation = connection.generation();
    if (mResult) {
      const QSqlRecord record = mEngine->query->record();
      for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    }
  }
  mEngine->fields = std::make_shared<const Fields>(names);
  mAtEnd = !mResult;
}

RowCursor::~RowCursor() = default;

const Fields& RowCursor::fields() const {
  return *mEngine->fields;
}

// Moves to the next row; false at the end or on a failure (in mResult).
bool RowCursor::step() {
  if (mEngine->query) {
    Connection& connection = mEngine->connection;
    // The rows of a connection since lost and reopened went with the old one.
    if (connection.isLost() || mEngine->generation != connection.generation()) {
      mResult = connectionLostFailure(DbResult::failure({}));
      return false;
    }
    if (mEngine->query->next()) return true;
    // next() gives false both at the end and on a failure; only the error tells them apart.
    if (mEngine->query->lastError().isValid()) mResult = connection.serverFailure(mEngine->query->lastError());
    return false;
  }
  const int rc = sqlite3_step(mEngine->statement->value().get());
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) mResult = mEngine->connection.mStatements->lastError();
  return false;
}

// The end is noticed only when a step finds no row. With 200 rows and a count of 100, two calls
// give 100 each and atEnd() is still false; the third gives 0 and sets it.
int RowCursor::readValues(int count, ValueRows& rows) {
  int handed = 0;
  const int columns = mEngine->fields->count();
  while (!mAtEnd && handed < count) {
    if (!step()) {
      mAtEnd = true;
      // step() has already put any failure in mResult, so the statement is no longer needed for
      // its message.
      mEngine->statement.reset();  // lets go of the file at once
      break;
    }
    if (mEngine->query) {
      std::vector<QVariant> values;
      values.reserve(size_t(columns));
      for (int i = 0; i < columns; ++i) values.push_back(mEngine->query->value(i));
      rows.append(values);
    } else {
      // Reads the statement's current row, which the next step replaces, so each row is appended
      // before stepping on.
      rows.append(mEngine->statement->value().get(), columns);
    }
    ++handed;
  }
  return handed;
}

}  // namespace db
