#pragma once
// The one quoting helper for the few places where a value must stand inside SQL text: a text literal
// with its single quotes doubled. Prefer bound parameters wherever the statement allows them.

#include <QDate>
#include <QString>

namespace db {

class Connection;

/// 'text' with every ' doubled.
QString quote(const QString& text);

/// A table or column name read from a user's file as an SQL identifier: "name" with every " doubled.
QString quoteName(const QString& name);

/// A date literal as the programs write it: DateValue('yyyy/mm/dd') on a database file, the quoted
/// text 'yyyy/mm/dd' on a data source.
QString dateLiteral(const QDate& date, bool fileDatabase);

}  // namespace db
