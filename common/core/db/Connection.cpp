#include "common/core/db/Connection.h"

#include "common/core/db/DbPassword.h"
#include "common/core/db/JetFunctions.h"
#include "common/core/db/OdbcCatalog.h"
#include "common/core/db/OdbcEscape.h"

#include <sqlite3.h>
#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

QString nextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("mrr-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

DbResult failureOf(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.text().trimmed();
  return DbResult::failure(text, ok ? code : 0);
}

// SQLite keeps dates as "yyyy/mm/dd" text (with " hh:mm:ss" when a time is given): that text sorts
// chronologically and equals the form the screens write; booleans as 1/0.
QVariant toSqliteValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate().toString("yyyy/MM/dd");
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return dt.time() == QTime(0, 0) ? dt.date().toString("yyyy/MM/dd") : dt.toString("yyyy/MM/dd hh:mm:ss");
    }
    case QMetaType::Bool:
      return v.toBool() ? 1 : 0;
    default:
      return v;
  }
}

bool isInternalTable(const QString& name) {
  return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || name.startsWith(QLatin1Char('_'));
}

}  // namespace

Connection::Connection() : mName(nextConnectionName()), mDb(std::make_unique<QSqlDatabase>()) {}

Connection::~Connection() {
  close();
}

QSqlDatabase& Connection::handle() {
  return *mDb;
}

bool Connection::isOpen() const {
  return mDb->isOpen();
}

void Connection::close() {
  mInTransaction = false;
  if (!QSqlDatabase::contains(mName)) return;
  if (mDb->isOpen()) mDb->close();
  *mDb = QSqlDatabase();
  QSqlDatabase::removeDatabase(mName);
}

DbResult Connection::createFile(const QString& path) {
  if (QFileInfo::exists(path)) return DbResult::failure(QStringLiteral("文件已存在: %1").arg(path));
  return openSqlite(path);
}

DbResult Connection::openFile(const QString& path, const QString& password) {
  if (!QFileInfo(path).isFile()) {
    close();
    return DbResult::failure(QStringLiteral("找不到数据库文件: %1").arg(path));
  }
  DbResult r = openSqlite(path);
  if (r && !checkFilePassword(*this, password)) {
    close();
    return DbResult::failure(QStringLiteral("不是有效的密码。"));
  }
  return r;
}

DbResult Connection::openSqlite(const QString& path) {
  close();
  *mDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mName);
  mDb->setDatabaseName(path);
  // Another program (the verification tool, a second clerk) may hold the file for a moment.
  mDb->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  DbResult r = mDb->open() ? DbResult::success() : failureOf(mDb->lastError());
  if (r) {
    mEngine = Engine::SQLiteFile;
    mSource = path;
    r = finishOpen();
  }
  if (!r) close();
  return r;
}

DbResult Connection::finishOpen() {
  // A file that is not a database fails on its first read, not on open.
  QSqlQuery probe(handle());
  if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) return failureOf(probe.lastError());
  const QVariant h = handle().driver()->handle();
  if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
    auto* sqlite = *static_cast<sqlite3* const*>(h.data());
    if (sqlite) registerJetFunctions(sqlite);
  }
  return DbResult::success();
}

DbResult Connection::openOdbc(const QString& dataSourceName, const QString& user, const QString& password) {
  close();
  // Qt's ODBC driver builds "DSN=<name>;UID=<user>;PWD=<password>" from the three values (and takes a
  // name holding ";" or "=" as a whole connection string): none of them may add attributes there.
  if (!isPlainDataSourceName(dataSourceName))
    return DbResult::failure(QStringLiteral("数据源名称无效: %1").arg(dataSourceName));
  const std::optional<QString> userValue = odbcUserValue(user);
  if (!userValue) return DbResult::failure(QStringLiteral("用户名无效"));
  *mDb = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mName);
  mDb->setDatabaseName(dataSourceName);
  mDb->setUserName(*userValue);
  mDb->setPassword(odbcPasswordValue(password));
  if (!mDb->open()) {
    DbResult r = failureOf(mDb->lastError());
    close();
    return r;
  }
  mEngine = Engine::Odbc;
  mSource = dataSourceName;
  return DbResult::success();
}

QString Connection::driverName() const {
  if (mEngine != Engine::Odbc) return {};
  return odbcDriverOf(mSource);
}

namespace {

// SQLite reserves LEFT, RIGHT (joins) and ISNULL (an operator), so the Jet functions of those names
// are registered as jet_left, jet_right and jet_isnull, and calls are renamed here, outside quoted
// literals and identifiers.
QString renameSqliteKeywordFunctions(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  const int n = int(sql.size());
  int i = 0;
  while (i < n) {
    const QChar c = sql.at(i);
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

QString Connection::dialectSql(const QString& sql) const {
  static const QRegularExpression deleteStar(QStringLiteral("^(\\s*delete)\\s+\\*\\s+(from\\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
  QString out = sql;
  out.replace(deleteStar, QStringLiteral("\\1 \\2"));
  return isFileDatabase() ? renameSqliteKeywordFunctions(out) : out;
}

namespace {
bool prepareAndBind(QSqlQuery& q, const QString& sql, const QVariantList& params, bool sqlite) {
  if (!q.prepare(sql)) return false;
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, sqlite ? toSqliteValue(params.at(i)) : params.at(i));
  return true;
}
}  // namespace

DbResult Connection::execute(const QString& sql, const QVariantList& params) {
  if (!isOpen()) return DbResult::failure(QStringLiteral("数据库未连接"));
  QSqlQuery q(handle());
  const QString text = dialectSql(sql);
  const bool ok = params.isEmpty() ? q.exec(text) : (prepareAndBind(q, text, params, isFileDatabase()) && q.exec());
  if (!ok) return failureOf(q.lastError());
  return DbResult::success(q.numRowsAffected());
}

DbResult Connection::executeMany(const QString& sql, const std::vector<QVariantList>& rows) {
  if (!isOpen()) return DbResult::failure(QStringLiteral("数据库未连接"));
  QSqlQuery q(handle());
  if (!q.prepare(dialectSql(sql))) return failureOf(q.lastError());
  const bool sqlite = isFileDatabase();
  int affected = 0;
  for (const QVariantList& params : rows) {
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, sqlite ? toSqliteValue(params.at(i)) : params.at(i));
    if (!q.exec()) return failureOf(q.lastError());
    affected += qMax(0, q.numRowsAffected());
  }
  return DbResult::success(affected);
}

Recordset Connection::query(const QString& sql, const QVariantList& params, DbResult* result) {
  DbResult local;
  DbResult& r = result ? *result : local;
  r = DbResult::success();
  if (!isOpen()) {
    r = DbResult::failure(QStringLiteral("数据库未连接"));
    return {};
  }
  QSqlQuery q(handle());
  q.setForwardOnly(true);
  const QString text = dialectSql(sql);
  const bool ok = params.isEmpty() ? q.exec(text) : (prepareAndBind(q, text, params, isFileDatabase()) && q.exec());
  if (!ok) {
    r = failureOf(q.lastError());
    return {};
  }
  const QSqlRecord rec = q.record();
  QStringList names;
  for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
  auto fields = std::make_shared<const Fields>(names);
  std::vector<Record> rows;
  while (q.next()) {
    std::vector<QVariant> values;
    values.reserve(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i) values.push_back(q.value(i));
    rows.emplace_back(fields, std::move(values));
  }
  if (q.lastError().isValid()) r = failureOf(q.lastError());
  return Recordset(fields, std::move(rows));
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params, DbResult* result) {
  const Recordset rs = query(sql, params, result);
  if (rs.isEmpty()) return {};
  return rs.at(0).value(0);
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

DbResult Connection::insertRow(const QString& table, const QStringList& columns, const QVariantList& values) {
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  return execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(','), marks.join(',')),
                 values);
}

QStringList Connection::tables() {
  if (!isOpen()) return {};
  QStringList out;
  for (const QString& t : handle().tables(QSql::Tables))
    if (!isInternalTable(t)) out << t;
  return out;
}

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

DbResult Connection::beginTransaction() {
  if (mInTransaction) return DbResult::failure(QStringLiteral("事务已开始"));
  if (!handle().transaction()) return failureOf(handle().lastError());
  mInTransaction = true;
  return DbResult::success();
}

DbResult Connection::commit() {
  if (!mInTransaction) return DbResult::failure(QStringLiteral("没有进行中的事务"));
  mInTransaction = false;
  if (!handle().commit()) {
    DbResult r = failureOf(handle().lastError());
    handle().rollback();
    return r;
  }
  return DbResult::success();
}

DbResult Connection::rollback() {
  if (!mInTransaction) return DbResult::success();
  mInTransaction = false;
  if (!handle().rollback()) return failureOf(handle().lastError());
  return DbResult::success();
}

Transaction::Transaction(Connection& connection) : mConnection(connection), mStarted(connection.beginTransaction()) {}

Transaction::~Transaction() {
  if (mStarted.ok && !mDone) mConnection.rollback();
}

DbResult Transaction::commit() {
  if (!mStarted.ok) return mStarted;
  mDone = true;
  return mConnection.commit();
}

}  // namespace db
