#pragma once
// Whether the values of a row fit the declared columns of its table, checked before the row is
// written so that a save writes the whole row or nothing and can name the column that does not fit:
// a text longer than its declared size (in characters), a number outside the range of a 16-bit or
// 32-bit integer column or of a single-precision column.

#include "common/core/db/Connection.h"
#include "common/core/db/Record.h"

#include <QString>
#include <QStringList>

#include "common/core/helpers/SerialNumbers.h"

namespace casestore {

/// The columns of the row (in row order) whose values the table's declared columns cannot hold.
/// Columns the schema does not declare are not checked.
QStringList columnsThatDoNotFit(const QString& table, const db::Record& row);

/// The message for a refused save: "存记录时发现有非法数据。" followed by the columns, each in brackets.
QString refusedColumnsMessage(const QStringList& columns);

/// A new row of the table with every column Null, its columns as the database returns them for
/// "select *"; the failure when the table cannot be read.
db::ReadResult<db::Record> blankRow(db::Connection& connection, const QString& table);

/// Inserts the row under a new serial (highest 申请序号 + 1, taken inside the inserting transaction
/// and tried again when another clerk took it first). ok with the serial, or the driver's error.
db::SerialResult insertRowWithSerial(db::Connection& connection, const QString& table, const db::Record& row);

}  // namespace casestore
