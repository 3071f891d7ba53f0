// The connection to a data source (an ODBC server): opening it, finding it lost, reopening it with
// the same login and the session setup, and sending requests so that a lost connection is reopened
// on the next action (the rules are in Connection.h's opening comment).
#include "common/core/db/Connection.h"
#include "common/core/db/OdbcEscape.h"

#include <sql.h>
#include <sqlext.h>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

// The connection handle QODBC keeps (its driver hands it out as a void*); null for another driver.
SQLHDBC odbcHandle(const QSqlDatabase& database) {
  if (!database.isOpen() || !database.driver()) return nullptr;
  const QVariant handle = database.driver()->handle();
  if (!handle.isValid() || handle.metaType() != QMetaType::fromType<void*>()) return nullptr;
  return *static_cast<SQLHDBC const*>(handle.constData());
}

}  // namespace

DbResult Connection::openOdbc(const QString& dataSourceName, const QString& user, const QString& password,
                              const QString& database) {
  close();
  // Qt's ODBC driver builds "DSN=<name>;UID=<user>;PWD=<password>" from the three values (and takes a
  // name holding ";" or "=" as a whole connection string): none of them may add attributes there.
  if (!isPlainDataSourceName(dataSourceName))
    return DbResult::failure(QStringLiteral("数据源名称无效: %1").arg(dataSourceName));
  if (!database.isEmpty() && !isPlainDataSourceName(database))
    return DbResult::failure(QStringLiteral("数据库名称无效: %1").arg(database));
  const std::optional<QString> userValue = odbcUserValue(user);
  if (!userValue) return DbResult::failure(QStringLiteral("用户名无效"));
  // The driver prefixes "DSN=" to the name; a plain database name then follows as one more attribute.
  const DbResult opened =
      openDriver(database.isEmpty() ? dataSourceName : dataSourceName + QStringLiteral(";DATABASE=") + database,
                 *userValue, odbcPasswordValue(password), dataSourceName);
  if (opened) mLogin = {user, password, database};
  return opened;
}

DbResult Connection::openDriver(const QString& databaseName, const QString& user, const QString& password,
                                const QString& source) {
  *mDb = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mName);
  // The handle keeps the login for reopening; it is never written anywhere.
  mDb->setDatabaseName(databaseName);
  mDb->setUserName(user);
  mDb->setPassword(password);
  if (!mDb->open()) {
    DbResult r = driverFailure(mDb->lastError());
    close();
    return r;
  }
  mEngine = Engine::Odbc;
  mSource = source;
  ++mGeneration;
  readServerProduct();
  return DbResult::success();
}

std::function<DbResult(Connection&)> Connection::secondOpener() const {
  if (mEngine != Engine::Odbc || !isOpen()) return {};
  return [databaseName = mDb->databaseName(), user = mDb->userName(), password = mDb->password(), source = mSource,
          setup = mSessionSetup, login = mLogin](Connection& second) {
    second.close();
    const DbResult opened = second.openDriver(databaseName, user, password, source);
    if (opened) second.mLogin = login;
    return opened ? second.setSessionSetup(setup) : opened;
  };
}

void Connection::readServerProduct() {
  mServerProduct.clear();
  SQLHDBC dbc = odbcHandle(*mDb);
  if (!dbc) return;
  SQLCHAR name[256] = {};
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length)))
    mServerProduct = QString::fromUtf8(reinterpret_cast<const char*>(name)).trimmed();
}

DbResult Connection::setSessionSetup(const QStringList& statements) {
  mSessionSetup = statements;
  if (!isOpen()) return DbResult::success();
  for (const QString& statement : statements)
    if (const DbResult r = execute(statement); !r) return r;
  return DbResult::success();
}

DbResult Connection::runSessionSetup() {
  for (const QString& statement : mSessionSetup) {
    QSqlQuery q(handle());
    if (!q.exec(statement)) return driverFailure(q.lastError());
  }
  return DbResult::success();
}

std::optional<bool> Connection::driverReportsDead() {
  SQLHDBC dbc = odbcHandle(*mDb);
  if (!dbc) return std::nullopt;
  SQLUINTEGER dead = SQL_CD_FALSE;
  if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))) return std::nullopt;
  return dead == SQL_CD_TRUE;
}

DbResult Connection::markLost(const DbResult& driverFailure, LostAt at) {
  if (!mLost) {
    mLost = true;
    if (mObserver) mObserver(ConnectionEvent::Lost, mSource, driverFailure.message);
  }
  return connectionLostFailure(driverFailure, at);
}

DbResult Connection::serverFailure(const QSqlError& error, LostAt at) {
  const DbResult failure = driverFailure(error);
  // The driver's own word on its connection first; its text only where it cannot say.
  const std::optional<bool> dead = driverReportsDead();
  if (dead ? *dead : tellsOfLostConnection(failure.message)) return markLost(failure, at);
  if (tellsOfLockTimeout(failure.message)) return lockTimedOutFailure(failure);
  return failure;
}

DbResult Connection::reopen() {
  // The driver's side of a transaction the loss ended is let go before its handle is.
  if (mDb->isOpen()) mDb->rollback();
  mDb->close();
  if (!mDb->open()) return markLost(driverFailure(mDb->lastError()));
  if (const DbResult set = runSessionSetup(); !set) {
    mDb->close();
    return markLost(set);
  }
  mLost = false;
  ++mGeneration;
  readServerProduct();
  if (mObserver) mObserver(ConnectionEvent::Reopened, mSource, {});
  return DbResult::success();
}

DbResult Connection::reopenIfLost() {
  if (!mLost) return DbResult::success();
  // The transaction open when the connection went is gone with it: nothing more of it is sent.
  if (inTransaction()) return connectionLostFailure(DbResult::failure({}));
  return reopen();
}

DbResult Connection::onServer(Request request, const std::function<DbResult(bool& delivered)>& send) {
  if (const DbResult usable = reopenIfLost(); !usable) return usable;
  const bool inside = inTransaction();
  // Sent again after a loss only when nothing of the action can have reached the server before it.
  const bool repeatable = inside ? mLevels.size() == 1 && mSentInTransaction == 0 : request == Request::Read;
  if (inside) ++mSentInTransaction;
  bool delivered = false;
  DbResult r = send(delivered);
  if (r.ok || !r.connectionLost || !repeatable || delivered) return r;
  if (const DbResult reopened = reopen(); !reopened) return reopened;
  if (inside)
    if (const DbResult begun = beginOutermost(); !begun) return begun;
  delivered = false;
  return send(delivered);
}

QStringList Connection::serverCatalogue(bool views) {
  QStringList names;
  const DbResult read = onServer(Request::Read, [&](bool& delivered) {
    names = handle().tables(views ? QSql::Views : QSql::Tables);
    delivered = !names.isEmpty();
    // The driver reports no failure of a catalogue it could not read: an empty one may be a lost connection.
    if (!delivered && driverReportsDead().value_or(false)) return markLost(DbResult::failure({}));
    return DbResult::success();
  });
  return read ? names : QStringList();
}

}  // namespace db
