#pragma once
// One statement compiled once and run many times with new values: the bulk writes of the table copy
// and the import, which would otherwise compose the same SQL text, rewrite it for the dialect and look
// it up again for every row. On a database file it is SQLite's own compiled statement, on a data
// source a prepared query of the driver.
//
// The statement belongs to its connection: destroy it before the connection closes.

#include "common/core/db/DbError.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace db {

class Connection;

class PreparedStatement {
 public:
  /// Compiles sql (dialect rewrites applied, "?" placeholders); see prepared() for the outcome.
  PreparedStatement(Connection& connection, const QString& sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  /// Success when the statement compiled; the driver's message otherwise (run() then fails with it).
  /// A data source may compile the statement only when it first runs, and report a fault there.
  const DbResult& prepared() const { return mPrepared; }
  /// Binds values to the placeholders in order (missing ones Null) and runs the statement once;
  /// rowsAffected gives the rows it changed. A statement that fails changes nothing of its own.
  DbResult run(const QVariantList& values);

 private:
  struct Engine;
  Connection& mConnection;
  DbResult mPrepared;
  std::unique_ptr<Engine> mEngine;
};

}  // namespace db
