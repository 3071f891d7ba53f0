#pragma once
// Values between QVariant and SQLite's own interface, bound and read as Qt's SQLite driver did, so
// that results keep their types: whole numbers as qint64, reals as double, text as QString, blobs
// as QByteArray, Null as a null QString. Dates are bound as "yyyy/mm/dd" text (with " hh:mm:ss"
// when a time is given) and booleans as 1/0.

#include <QVariant>
#include <vector>

struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace db::SqliteValues {

/// Binds a value to the 1-based parameter; SQLite's result code. Text goes in as UTF-8 held in *text
/// and blobs straight from the QVariant, without a copy: both must live until the statement has run.
int bind(sqlite3_stmt* statement, int index, const QVariant& value, QByteArray* text);
/// Binds values to the parameters 1, 2, ... in turn, their text held in texts; the first failing
/// code, or SQLITE_OK.
int bindAll(sqlite3_stmt* statement, const QVariantList& values, std::vector<QByteArray>& texts);
/// The value of a column of the current row (0-based).
QVariant column(sqlite3_stmt* statement, int index);
/// A function argument as a value, typed as column() types them.
QVariant value(sqlite3_value* value);
/// Sets a function's result to a value, converted as bind() converts it (an invalid QVariant: Null).
void result(sqlite3_context* context, const QVariant& value);
/// The stored text of a date and time: "yyyy/mm/dd", with " hh:mm:ss" when the time is not midnight.
QString storedDateText(const QDateTime& value);
/// The name of a result column as the engine reports it (double quotes removed).
QString columnName(sqlite3_stmt* statement, int index);

}  // namespace db::SqliteValues
