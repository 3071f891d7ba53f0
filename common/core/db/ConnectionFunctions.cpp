// The program's own scalar functions on a database file's connection (Connection::addFunction).
#include "common/core/db/Connection.h"
#include "common/core/db/SqliteStatements.h"
#include "common/core/db/SqliteValues.h"

#include <sqlite3.h>

namespace db {

namespace {

// SQLite calls this each time a statement evaluates the function; the user data is the SqlFunction
// that addFunction registered. An empty optional fails the calling statement, while a null
// QVariant inside it is an ordinary result.
void callFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  const auto* function = static_cast<const Connection::SqlFunction*>(sqlite3_user_data(context));
  QVariantList arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments << SqliteValues::value(argv[i]);
  const std::optional<QVariant> value = (*function)(arguments);
  if (!value) return sqlite3_result_error(context, "mrr function failed", -1);
  SqliteValues::result(context, *value);
}

// SQLite runs this when the function is removed or replaced, or when the connection closes.
void deleteFunction(void* function) {
  delete static_cast<Connection::SqlFunction*>(function);
}

}  // namespace

DbResult Connection::addFunction(const QString& name, int argumentCount, SqlFunction function) {
  if (!isOpen() || !mStatements) return DbResult::failure(QStringLiteral("数据库文件未打开"));
  auto* kept = new SqlFunction(std::move(function));
  // From here SQLite owns kept: it calls deleteFunction even when the registration fails, so
  // deleting kept on the error path would free it twice.
  const int rc = sqlite3_create_function_v2(mStatements->db(), name.toUtf8().constData(), argumentCount, SQLITE_UTF8,
                                            kept, callFunction, nullptr, nullptr, deleteFunction);
  return rc == SQLITE_OK ? DbResult::success() : mStatements->lastError();
}

void Connection::removeFunction(const QString& name, int argumentCount) {
  if (!isOpen() || !mStatements) return;
  // Null callbacks remove the function. SQLite tells overloads apart by argument count, so the
  // count must equal the registered one.
  sqlite3_create_function_v2(mStatements->db(), name.toUtf8().constData(), argumentCount, SQLITE_UTF8, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
}

}  // namespace db
