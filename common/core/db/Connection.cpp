/*
 * Runs SQL on one database at a time, a SQLite file or a server, and hands back rows, single
 * values or row counts. Most calls pass through run(), which adapts the text with dialectSql and
 * then either steps a prepared statement directly on the SQLite handle or sends it through
 * onServer and a QSqlQuery. Transactions nest on the stack mLevels: the outermost is a real one,
 * inner ones are savepoints, and mDoomed records that a part could not be undone on its own.
 * Begins and ends must pair up, which the Transaction guard takes care of.
 */
#include "common/core/db/Connection.h"

#include "common/core/db/BusyWait.h"
#include "common/core/db/FilePasswordCheck.h"
#include "common/core/db/JetFunctions.h"
#include "common/core/db/RowValues.h"
#include "common/core/db/SqliteStatements.h"
#include "common/core/db/SqliteValues.h"
#include "common/core/db/StoredDateFunctions.h"

#include <sqlite3.h>
#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

// Qt registers connections by name for the whole process, and adding a name again replaces its
// connection. The counter is atomic so that two threads cannot draw the same number; relaxed order
// is enough as only uniqueness matters.
QString nextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("mrr-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A native code that is not a plain number, such as 40P01, becomes 0. For server failures
// isConflict goes by the message text instead.
DbResult failureOf(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.text().trimmed();
  return DbResult::failure(text, ok ? code : 0);
}

// Names with a leading underscore include the "_box_" index tables of BoxIndex.cpp.
bool isInternalTable(const QString& name) {
  return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || name.startsWith(QLatin1Char('_'));
}

}  // namespace

DbResult Connection::driverFailure(const QSqlError& error) {
  return failureOf(error);
}

Connection::Connection() : mName(nextConnectionName()), mDb(std::make_unique<QSqlDatabase>()) {}

Connection::~Connection() {
  close();
}

QSqlDatabase& Connection::handle() {
  return *mDb;
}

// A lost server connection still counts as open, so that beginTransaction gets past its first
// check and can reopen it.
bool Connection::isOpen() const {
  return mDb->isOpen() || mLost;
}

// Can be called in any state, also twice or before the first open. Transaction levels are only
// forgotten here and no ROLLBACK is sent; SQLite rolls back an open transaction itself when its
// handle closes.
void Connection::close() {
  mHeld.release();
  mLevels.clear();
  mDoomed = false;
  mLost = false;
  mLogin = {};
  mServerProduct.clear();
  mSessionSetup.clear();
  mStatements.reset();  // every statement is finalized before the driver closes the handle
  if (!QSqlDatabase::contains(mName)) return;
  if (mDb->isOpen()) mDb->close();
  *mDb = QSqlDatabase();
  // Qt wants no QSqlDatabase copy left when a connection is removed, which is why mDb was set to
  // an empty one first.
  QSqlDatabase::removeDatabase(mName);
}

// An existing path is refused before anything is touched, so the current connection stays open in
// that case. Otherwise SQLite creates the missing file as it opens it.
DbResult Connection::createFile(const QString& path) {
  if (QFileInfo::exists(path)) return DbResult::failure(QStringLiteral("文件已存在: %1").arg(path));
  return openSqlite(path);
}

DbResult Connection::openFile(const QString& path, const QString& password) {
  // Without this check SQLite would create an empty database for a mistyped path. Unlike
  // createFile, a refusal here also closes the connection that was open before.
  if (!QFileInfo(path).isFile()) {
    close();
    return DbResult::failure(QStringLiteral("找不到数据库文件: %1").arg(path));
  }
  DbResult r = openSqlite(path);
  if (r)
    r = checkFilePassword([this](const QString& sql, const QVariantList& params) { return scalar(sql, params); },
                          password);
  if (!r) close();
  return r;
}

DbResult Connection::openSqlite(const QString& path) {
  close();
  *mDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
  mDb->setDatabaseName(path);
  DbResult r = mDb->open() ? DbResult::success() : failureOf(mDb->lastError());
  if (r) {
    mEngine = Engine::SQLiteFile;
    mSource = path;
    ++mGeneration;
    r = finishOpen();
  }
  if (!r) close();
  return r;
}

DbResult Connection::finishOpen() {
  // The driver wraps its sqlite3 pointer in a QVariant. The type name is compared before the cast,
  // since reading a value of another type as that pointer would be undefined. The functions
  // registered below belong to this one handle, so each open has to register them again.
  const QVariant h = handle().driver()->handle();
  if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
    auto* sqlite = *static_cast<sqlite3* const*>(h.data());
    if (sqlite) {
      // Another program (the verification tool, a second clerk) may hold the file for a while.
      installBusyWait(sqlite, defaultBusyTimeoutMs());
      registerJetFunctions(sqlite);
      registerStoredDateFunctions(sqlite);
      mStatements = std::make_unique<SqliteStatements>(sqlite);
    }
  }
  // mStatements is set only when a handle was obtained, so it being empty means that the driver
  // gave none.
  if (!mStatements) return DbResult::failure(QStringLiteral("无法使用数据库文件的驱动"));
  // A file that is not a database fails on its first read, not on open (which waits as above while
  // another program commits to the file).
  QSqlQuery probe(handle());
  if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) return failureOf(probe.lastError());
  return DbResult::success();
}

namespace {

// SQLite reserves LEFT, RIGHT (joins) and ISNULL (an operator), so the Jet functions of those names
// are registered as jet_left, jet_right and jet_isnull, and calls are renamed here, outside quoted
// literals and identifiers.
QString renameSqliteKeywordFunctions(const QString& sql) {
  // Copies the text piece by piece: quoted parts and words as a whole, everything else by the
  // character. "select left(a,2) from t left join u" becomes "select jet_left(a,2) from t left
  // join u".
  QString out;
  out.reserve(sql.size() + 16);
  const int n = int(sql.size());
  int i = 0;
  while (i < n) {
    const QChar c = sql.at(i);
    // A doubled quote needs no special case: 'it''s' is copied as the two neighbouring parts 'it'
    // and 's', which gives the same text. An unclosed quote takes the rest of the statement with
    // it.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int end = int(sql.indexOf(c, i + 1));
      const int stop = end < 0 ? n : end + 1;
      out += QStringView(sql).mid(i, stop - i);
      i = stop;
      continue;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
      int j = i;
      while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_'))) ++j;
      const QStringView word = QStringView(sql).mid(i, j - i);
      int k = j;
      while (k < n && sql.at(k).isSpace()) ++k;
      // Only a following parenthesis, with or without spaces before it, marks a call; this keeps
      // the join keywords as they are. Words are taken whole, so a name such as top_left is not
      // matched by its ending.
      const bool call = k < n && sql.at(k) == QLatin1Char('(');
      if (call && (word.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0 ||
                   word.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0 ||
                   word.compare(QLatin1String("isnull"), Qt::CaseInsensitive) == 0))
        out += QLatin1String("jet_");
      out += word;
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

// Turns the Jet form "delete * from t" into "delete from t" for both kinds of database. The
// pattern is anchored at the start, so it leaves a star later in the statement alone.
QString Connection::dialectSql(const QString& sql) const {
  static const QRegularExpression deleteStar(QStringLiteral("^(\\s*delete)\\s+\\*\\s+(from\\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
  QString out = sql;
  out.replace(deleteStar, QStringLiteral("\\1 \\2"));
  return isFileDatabase() ? renameSqliteKeywordFunctions(out) : out;
}

namespace {

bool prepareAndBind(QSqlQuery& q, const QString& sql, const QVariantList& params) {
  if (!q.prepare(sql)) return false;
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
  return true;
}

DbResult notOpen() {
  return DbResult::failure(QStringLiteral("数据库未连接"));
}

}  // namespace

DbResult Connection::run(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr* fields) {
  if (!isOpen()) return notOpen();
  FieldsPtr local;
  FieldsPtr& names = fields ? *fields : local;
  const QString text = dialectSql(sql);
  if (isFileDatabase()) return runSqlite(text, params, sink, names);
  // The presence of a sink, not the SQL text, decides whether a server request counts as a read or
  // a write.
  return onServer(sink ? Request::Read : Request::Write,
                  [&](bool& delivered) { return runOdbc(text, params, sink, names, delivered); });
}

DbResult Connection::runSqlite(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr& fields) {
  if (!sink) return stepSqlite(sql, params, nullptr, nullptr);
  // stepSqlite fills fields before it delivers the first row, so the lambda must hold the
  // reference and look at it only when called.
  const StatementSink records = [&](sqlite3_stmt* s) {
    const int columns = fields->count();
    std::vector<QVariant> values;
    values.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) values.push_back(SqliteValues::column(s, i));
    Record record(fields, std::move(values));
    return (*sink)(record);
  };
  return stepSqlite(sql, params, &records, &fields);
}

// Shared by execute, the record readers and forEachRowValues. The lease in statement and the
// buffers in texts have to live until the last step, because the bound text points into those
// buffers.
DbResult Connection::stepSqlite(const QString& sql, const QVariantList& params, const StatementSink* row,
                                FieldsPtr* fields) {
  const ReadResult<SqliteStatements::Lease> statement = mStatements->prepare(sql);
  if (!statement.ok()) return statement.error();
  sqlite3_stmt* s = statement->get();
  std::vector<QByteArray> texts;  // the UTF-8 of bound text, alive until the statement is done
  if (SqliteValues::bindAll(s, params, texts) != SQLITE_OK) return mStatements->lastError();
  if (fields) {
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(s); ++i) names << SqliteValues::columnName(s, i);
    *fields = std::make_shared<const Fields>(names);
  }
  // Without a row callback, returned rows are stepped over until the statement is done, so execute
  // can also run a statement that yields rows. A callback returning false ends the run early as a
  // success.
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    if (row && !(*row)(s)) return DbResult::success();
  if (rc != SQLITE_DONE) return mStatements->lastError();
  // sqlite3_changes keeps the count of the last insert, update or delete, so after a select this
  // number belongs to an earlier statement; forEachRow drops it for that reason.
  return DbResult::success(sqlite3_changes(mStatements->db()));
}

DbResult Connection::runOdbc(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr& fields,
                             bool& delivered) {
  QSqlQuery q(handle());
  q.setForwardOnly(true);
  const bool ok = params.isEmpty() ? q.exec(sql) : (prepareAndBind(q, sql, params) && q.exec());
  if (!ok) return serverFailure(q.lastError());
  // Set once the server has accepted the statement and before a row reaches the sink, so a failure
  // while fetching is reported with delivered already true.
  delivered = true;
  if (sink && q.isSelect()) {
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    fields = std::make_shared<const Fields>(names);
    while (q.next()) {
      std::vector<QVariant> values;
      values.reserve(size_t(rec.count()));
      for (int i = 0; i < rec.count(); ++i) values.push_back(q.value(i));
      Record record(fields, std::move(values));
      if (!(*sink)(record)) return DbResult::success();
    }
    // next() returns false at the end of the rows and on an error alike; only the last error tells
    // a complete result from a broken one.
    if (q.lastError().isValid()) return serverFailure(q.lastError());
  }
  return DbResult::success(q.numRowsAffected());
}

DbResult Connection::execute(const QString& sql, const QVariantList& params) {
  return run(sql, params, nullptr, nullptr);
}

DbResult Connection::executeManyOdbc(const QString& sql, const std::vector<QVariantList>& rows, bool& delivered) {
  QSqlQuery q(handle());
  if (!q.prepare(sql)) return serverFailure(q.lastError());
  int affected = 0;
  for (const QVariantList& params : rows) {
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
    if (!q.exec()) return serverFailure(q.lastError());
    delivered = true;
    // The driver reports -1 when it does not know the count, which must not lower the sum.
    affected += qMax(0, q.numRowsAffected());
  }
  return DbResult::success(affected);
}

// Prepares the statement once and runs it for each row, adding up the changed rows. It opens no
// transaction itself: after a failure the earlier rows stay written unless the caller began one.
DbResult Connection::executeMany(const QString& sql, const std::vector<QVariantList>& rows) {
  if (!isOpen()) return notOpen();
  if (!isFileDatabase()) {
    const QString text = dialectSql(sql);
    return onServer(Request::Write, [&](bool& delivered) { return executeManyOdbc(text, rows, delivered); });
  }
  const ReadResult<SqliteStatements::Lease> statement = mStatements->prepare(dialectSql(sql));
  if (!statement.ok()) return statement.error();
  sqlite3_stmt* s = statement->get();
  std::vector<QByteArray> texts;
  int affected = 0;
  for (const QVariantList& params : rows) {
    sqlite3_reset(s);
    // A reset keeps the old bindings. With three placeholders, a row of two values would otherwise
    // inherit the third value of the row before it; cleared, it is Null.
    if (params.size() < sqlite3_bind_parameter_count(s)) sqlite3_clear_bindings(s);
    if (SqliteValues::bindAll(s, params, texts) != SQLITE_OK) return mStatements->lastError();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return mStatements->lastError();
    affected += sqlite3_changes(mStatements->db());
  }
  return DbResult::success(affected);
}

QueryResult Connection::query(const QString& sql, const QVariantList& params) {
  std::vector<Record> rows;
  FieldsPtr fields;
  const RowSink keep = [&](Record& record) {
    rows.push_back(std::move(record));
    return true;
  };
  const DbResult r = run(sql, params, &keep, &fields);
  if (!r) return QueryResult(r);
  // fields stays empty when the server ran something other than a select. A select without rows
  // still has its column names.
  return QueryResult(fields ? Recordset(fields, std::move(rows)) : Recordset());
}

DbResult Connection::forEachRow(const QString& sql, const QVariantList& params,
                                const std::function<bool(const Record&)>& visit) {
  const RowSink sink = [&](Record& record) { return visit(record); };
  const DbResult r = run(sql, params, &sink, nullptr);
  return r.ok ? DbResult::success() : r;
}

// On a file the visitor reads straight from the current statement row and no Record is built, so a
// RowValues must not be kept after visit returns. A closed connection takes the forEachRow path,
// where run() reports the failure.
DbResult Connection::forEachRowValues(const QString& sql, const QVariantList& params,
                                      const std::function<bool(const RowValues&)>& visit) {
  if (!isOpen() || !isFileDatabase())
    return forEachRow(sql, params, [&](const Record& record) { return visit(RowValues(record)); });
  const StatementSink row = [&](sqlite3_stmt* s) { return visit(RowValues(s)); };
  const DbResult r = stepSqlite(dialectSql(sql), params, &row, nullptr);
  return r.ok ? DbResult::success() : r;
}

// Stops after the first row. A query without rows succeeds with an invalid QVariant, which
// isNull() does not tell apart from a stored Null.
ScalarResult Connection::scalar(const QString& sql, const QVariantList& params) {
  QVariant first;
  const DbResult r = forEachRow(sql, params, [&](const Record& row) {
    first = row.value(0);
    return false;
  });
  return r ? ScalarResult(first) : ScalarResult(r);
}

DbResult Connection::insertRow(const QString& table, const Record& values) {
  QStringList columns;
  QVariantList list;
  for (int i = 0; i < values.count(); ++i) {
    columns << values.fields().name(i);
    list << values.value(i);
  }
  return insertRow(table, columns, list);
}

// Table and column names go into the SQL text as they are, without quotes; only the values are
// bound, in the order of the columns.
DbResult Connection::insertRow(const QString& table, const QStringList& columns, const QVariantList& values) {
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  return execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(','), marks.join(',')),
                 values);
}

QStringList Connection::tables() {
  if (!isOpen()) return {};
  QStringList out;
  for (const QString& t : isFileDatabase() ? handle().tables(QSql::Tables) : serverCatalogue(false))
    if (!isInternalTable(t)) out << t;
  return out;
}

QStringList Connection::views() {
  if (!isOpen()) return {};
  return isFileDatabase() ? handle().tables(QSql::Views) : serverCatalogue(true);
}

// Compares case-sensitively, although SQLite itself ignores the case of table names. Views and
// internal tables count as missing, and each call reads the whole table list.
bool Connection::tableExists(const QString& table) {
  return tables().contains(table, Qt::CaseSensitive);
}

QStringList Connection::columns(const QString& table) {
  if (!tableExists(table)) return {};
  const QSqlRecord rec = handle().record(table);
  QStringList out;
  for (int i = 0; i < rec.count(); ++i) out << rec.fieldName(i);
  return out;
}

// Sends transaction statements directly through a QSqlQuery, without dialectSql or the prepared
// statements of mStatements.
DbResult Connection::runControl(const QString& sql) {
  if (isFileDatabase()) {
    QSqlQuery q(handle());
    return q.exec(sql) ? DbResult::success() : failureOf(q.lastError());
  }
  return onServer(Request::Write, [&](bool& delivered) {
    QSqlQuery q(handle());
    if (!q.exec(sql)) return serverFailure(q.lastError());
    delivered = true;
    return DbResult::success();
  });
}

namespace {
// The level is the number of levels outside the savepoint. beginTransaction takes it before
// pushing, commit and rollback after popping, so the first inner level is mrr_level_1 in all
// three.
QString savepointName(size_t level) {
  return QStringLiteral("mrr_level_%1").arg(level);
}
}  // namespace

DbResult Connection::beginOutermost() {
  // BEGIN IMMEDIATE takes the file's write lock now: a second writer waits for it (busy timeout)
  // instead of both reading under a shared lock and one failing when it wants to write.
  if (isFileDatabase()) {
    BusyWatch watch;
    return runControl(QStringLiteral("BEGIN IMMEDIATE"));
  }
  return handle().transaction() ? DbResult::success() : serverFailure(handle().lastError());
}

DbResult Connection::endOutermost(bool keep) {
  if (isFileDatabase()) {
    if (!keep) return runControl(QStringLiteral("ROLLBACK"));
    BusyWatch watch;  // the commit waits for other programs' reads to end
    DbResult r = runControl(QStringLiteral("COMMIT"));
    // A COMMIT refused because the file is busy leaves the SQLite transaction open. The levels are
    // already popped by then, so it is ended here; otherwise the next BEGIN would fail.
    if (!r) runControl(QStringLiteral("ROLLBACK"));
    return r;
  }
  // A transaction whose connection went is gone with it: there is nothing to end on the server.
  if (mLost) return keep ? connectionLostFailure(DbResult::failure({})) : DbResult::success();
  if (!keep) return handle().rollback() ? DbResult::success() : serverFailure(handle().lastError());
  if (!handle().commit()) {
    DbResult r = serverFailure(handle().lastError(), LostAt::Commit);
    if (!r.connectionLost) handle().rollback();
    return r;
  }
  return DbResult::success();
}

// Only the outermost call begins a real transaction and takes mHeld, which commit, rollback and
// close release again. Inner calls add a level.
DbResult Connection::beginTransaction() {
  if (!isOpen()) return DbResult::failure(QStringLiteral("数据库未连接"));
  if (mLevels.empty()) {
    if (const DbResult usable = reopenIfLost(); !usable) return usable;
    DbResult r = beginOutermost();
    // Nothing was sent yet: a connection found lost here is reopened and the transaction begun there.
    if (!r && r.connectionLost) {
      r = reopen();
      if (r) r = beginOutermost();
    }
    if (r) {
      mLevels.push_back({});
      mHeld.take();
      mDoomed = false;
      mSentInTransaction = 0;
    }
    return r;
  }
  // Joins the outer transaction; a savepoint lets this level be undone on its own.
  const bool savepoint = runControl(QStringLiteral("SAVEPOINT ") + savepointName(mLevels.size())).ok;
  // A savepoint that could not be made is not reported. The level is remembered without one, and
  // rolling it back then dooms the whole transaction.
  mLevels.push_back({savepoint});
  return DbResult::success();
}

DbResult Connection::commit() {
  if (mLevels.empty()) return DbResult::failure(QStringLiteral("没有进行中的事务"));
  const Level level = mLevels.back();
  mLevels.pop_back();
  if (!mLevels.empty()) {
    if (level.savepoint) return runControl(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(mLevels.size()));
    return DbResult::success();
  }
  // Releases mHeld on each path below, but only after endOutermost has finished.
  const auto letGo = qScopeGuard([this] { mHeld.release(); });
  // An inner level was rolled back without being undone in the database, so a commit would save
  // the very rows its caller gave up. The whole is rolled back and reported as failed. On a lost
  // connection endOutermost reports the loss instead.
  if (mDoomed && !mLost) {
    mDoomed = false;
    endOutermost(false);
    return DbResult::failure(QStringLiteral("事务中的一步已撤销，全部未保存"));
  }
  return endOutermost(true);
}

// Without an open level this does nothing and succeeds. An inner level undoes only its own work
// when it has a savepoint; otherwise it sets mDoomed and leaves the undoing to the outermost end.
DbResult Connection::rollback() {
  if (mLevels.empty()) return DbResult::success();
  const Level level = mLevels.back();
  mLevels.pop_back();
  if (mLevels.empty()) {
    mDoomed = false;
    const DbResult r = endOutermost(false);
    mHeld.release();
    return r;
  }
  if (mLost) {  // the whole transaction is gone already
    mDoomed = true;
    return DbResult::success();
  }
  if (!level.savepoint) {
    mDoomed = true;
    return DbResult::success();
  }
  const QString name = savepointName(mLevels.size());
  DbResult r = runControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
  // ROLLBACK TO undoes the changes but keeps the savepoint itself, so it still has to be released.
  if (r) r = runControl(QStringLiteral("RELEASE SAVEPOINT ") + name);
  if (!r) mDoomed = true;
  return r;
}

bool Connection::isConflict(const DbResult& failure) const {
  if (failure.ok) return false;
  if (isFileDatabase()) {
    // Extended codes carry the primary code in the low byte: 517 is 2 * 256 + 5 and so counts as
    // busy.
    const int primary = failure.nativeCode & 0xFF;  // SQLITE_BUSY 5, SQLITE_LOCKED 6 (and extended codes)
    return primary == 5 || primary == 6;
  }
  // SQLSTATE 40001 (serialization failure) and 40P01 (deadlock), as the server words them.
  static const QRegularExpression conflict(
      QStringLiteral("40001|40P01|could not serialize access|deadlock detected|database is locked"),
      QRegularExpression::CaseInsensitiveOption);
  return failure.message.contains(conflict);
}

// mPrevious is set only when the setting was really changed, so the destructor restores nothing
// otherwise. SQLite drops the connection's temporary tables when this setting changes, so they
// must not be needed across either end of the object's life.
TempStoreInMemory::TempStoreInMemory(Connection& connection) : mConnection(connection) {
  if (!connection.isFileDatabase() || !connection.isOpen()) return;
  const auto previous = connection.scalar(QStringLiteral("pragma temp_store"));
  if (previous && previous->toInt() != 2 && connection.execute(QStringLiteral("pragma temp_store=memory")))
    mPrevious = previous->toInt();
}

TempStoreInMemory::~TempStoreInMemory() {
  if (mPrevious && mConnection.isOpen()) mConnection.execute(QStringLiteral("pragma temp_store=%1").arg(*mPrevious));
}

Transaction::Transaction(Connection& connection) : mConnection(connection), mStarted(connection.beginTransaction()) {}

// Leaving the scope without commit() rolls back, which lets callers simply return on an error. A
// transaction that never started has no level to undo.
Transaction::~Transaction() {
  if (mStarted.ok && !mDone) mConnection.rollback();
}

DbResult Transaction::commit() {
  if (!mStarted.ok) return mStarted;
  // Set before the result is known, because Connection::commit pops the level even when it fails.
  // A rollback from the destructor after that would hit the level of an outer transaction.
  mDone = true;
  return mConnection.commit();
}

}  // namespace db
