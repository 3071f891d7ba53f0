/*
 * Moves table data in two ways: through an outside sqlite3 process given its commands as
 * arguments, with writeCsv preparing a file for it to import, and through a copy loop on SQLite's
 * C interface. The loop prepares a select on the source and an insert on the target, then binds
 * and steps one row at a time inside a transaction on the target. Failures come back as a DbResult
 * with the text of the process, the file or SQLite.
 */
#include "bench/support/SqliteShell.h"

#include "mapengine/SqliteHandles.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace bench::SqliteShell {

namespace {

QByteArray csvField(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  QString text;
  switch (value.typeId()) {
    case QMetaType::QDate:
      text = value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
      break;
    case QMetaType::Double:
      // 17 significant digits are enough to read the same double back; 0.1 is written as
      // 0.10000000000000001.
      text = QString::number(value.toDouble(), 'g', 17);
      break;
    case QMetaType::Bool:
      text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
      break;
    default:
      text = value.toString();
  }
  // A comma, quote or line break would break up the field on reading, so such text is put in
  // quotes and its own quotes are doubled: a"b becomes "a""b".
  QByteArray utf8 = text.toUtf8();
  if (utf8.contains(',') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r'))
    utf8 = '"' + utf8.replace("\"", "\"\"") + '"';
  return utf8;
}

db::DbResult sqliteFailure(sqlite3* db) {
  return db::DbResult::failure(QString::fromUtf8(db ? sqlite3_errmsg(db) : "no database"));
}

mapengine::SqlitePtr openFile(const QString& path, int flags) {
  sqlite3* db = nullptr;
  // SQLite normally gives a handle even when opening fails, so it goes into SqlitePtr either way;
  // a pointer that is not null does not prove that the file opened.
  sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
  return mapengine::SqlitePtr(db);
}

mapengine::SqliteStatementPtr prepare(sqlite3* db, const QString& sql) {
  sqlite3_stmt* statement = nullptr;
  // On an SQL error the statement stays null, which is what copyRowByRow tests for; -1 makes
  // SQLite read up to the terminating zero.
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
  return mapengine::SqliteStatementPtr(statement);
}

void bindAsRead(sqlite3_stmt* insert, int index, sqlite3_stmt* select, int column) {
  // The type is that of this stored value, not the declared type of the column: SQLite can hold
  // text in a numeric column, and reading it as a number would change it.
  switch (sqlite3_column_type(select, column)) {
    case SQLITE_INTEGER:
      sqlite3_bind_int64(insert, index, sqlite3_column_int64(select, column));
      break;
    case SQLITE_FLOAT:
      sqlite3_bind_double(insert, index, sqlite3_column_double(select, column));
      break;
    case SQLITE_TEXT:
      // SQLITE_STATIC spares a copy of the bytes. They belong to the select and last until its
      // next step, so the insert has to be stepped before that, as copyRowByRow does.
      sqlite3_bind_text(insert, index, reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                        sqlite3_column_bytes(select, column), SQLITE_STATIC);
      break;
    case SQLITE_BLOB:
      sqlite3_bind_blob(insert, index, sqlite3_column_blob(select, column), sqlite3_column_bytes(select, column),
                        SQLITE_STATIC);
      break;
    default:
      sqlite3_bind_null(insert, index);
  }
}

}  // namespace

QString program() {
  return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

db::DbResult run(const QString& databaseFile, const QStringList& commands) {
  const QString shell = program();
  if (shell.isEmpty()) return db::DbResult::failure(QStringLiteral("no sqlite3 shell"));
  QProcess process;
  // -bail stops the shell at the first failing command. The arguments go as a list, so spaces and
  // quotes in the SQL need no escaping for a command line.
  process.start(shell, QStringList{QStringLiteral("-bail"), databaseFile} + commands);
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return db::DbResult::failure(QString::fromUtf8(process.readAllStandardError()).trimmed());
  const QByteArray errors = process.readAllStandardError().trimmed();
  // Error output counts as a failure even when the exit code is 0.
  if (!errors.isEmpty()) return db::DbResult::failure(QString::fromUtf8(errors));
  return db::DbResult::success();
}

db::DbResult writeCsv(const QString& path, const std::vector<QVariantList>& rows) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return db::DbResult::failure(file.errorString());
  QByteArray line;
  for (const QVariantList& row : rows) {
    line.clear();
    for (int i = 0; i < row.size(); ++i) {
      if (i) line += ',';
      line += csvField(row.at(i));
    }
    line += '\n';
    if (file.write(line) != line.size()) return db::DbResult::failure(file.errorString());
  }
  // Written lines may still sit in QFile's buffer, so a full disk may show up only here.
  return file.flush() ? db::DbResult::success() : db::DbResult::failure(file.errorString());
}

db::DbResult copyRowByRow(const QString& sourceFile, const QString& targetFile, const QString& table) {
  const mapengine::SqlitePtr source = openFile(sourceFile, SQLITE_OPEN_READONLY);
  const mapengine::SqlitePtr target = openFile(targetFile, SQLITE_OPEN_READWRITE);
  if (!source || !target) return sqliteFailure(source ? target.get() : source.get());
  const mapengine::SqliteStatementPtr select = prepare(source.get(), QStringLiteral("select * from %1").arg(table));
  if (!select) return sqliteFailure(source.get());
  const int columns = sqlite3_column_count(select.get());
  // Three columns give "values (?,?,?)". No column names are listed, so the target table needs the
  // same columns in the same order.
  const mapengine::SqliteStatementPtr insert = prepare(
      target.get(),
      QStringLiteral("insert into %1 values (%2)").arg(table, QStringList(columns, QStringLiteral("?")).join(u',')));
  if (!insert || sqlite3_exec(target.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return sqliteFailure(target.get());
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    // Parameters count from 1, columns from 0. A reset keeps old bindings, but each parameter is
    // bound again here, Null included.
    for (int i = 0; i < columns; ++i) bindAsRead(insert.get(), i + 1, select.get(), i);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
      // The message is taken before the rollback, which would replace it as the connection's
      // latest error.
      const db::DbResult failed = sqliteFailure(target.get());
      sqlite3_exec(target.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return failed;
    }
    sqlite3_reset(insert.get());
  }
  if (sqlite3_exec(target.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return sqliteFailure(target.get());
  return db::DbResult::success();
}

}  // namespace bench::SqliteShell
