#pragma once
// Reading a database field as text and storing typed text into number and date fields, the same way
// on every screen; writing an area with four decimals; the earlier of two dates; the row count of a
// recordset.

#include "common/core/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {

/// The field's value as text: "" for Null (and for an unknown column); numbers in their plain form,
/// dates as "yyyy/mm/dd".
QString FieldText(const db::Record& record, const QString& field);

/// Stores a typed value into a number field: a number, or a text that passes vb::isNumeric (blanks
/// around it allowed), is stored as that number; Null or "" sets the field to Null; any other text
/// leaves the field unchanged. False only when the record has no such column.
bool SetNumField(db::Record& record, const QString& field, const QVariant& value);

/// Stores a typed date text into a date field: "" sets it to Null; a date text (vb::cDate) stores
/// that date (written "yyyy/mm/dd"); any other text leaves the field unchanged. False only when the
/// record has no such column.
bool SetDateField(const QString& dateText, db::Record& record, const QString& field);

/// The number with at most four decimals, trailing zeros and point dropped: 12.34567 gives "12.3457",
/// 3 gives "3", 0.5 gives "0.5", 0.00004 gives "0".
QString FormatNum4(double x);

/// The earlier of the date and the field's date: the date when the field is Null (or no date) or
/// later; otherwise the field's date (equal dates give the field's).
QDate EarlierDate(const QDate& date, const db::Record& record, const QString& field);

/// The number of rows of a recordset.
int GetNumbRecsSS(const db::Recordset& recordset);

}  // namespace db
