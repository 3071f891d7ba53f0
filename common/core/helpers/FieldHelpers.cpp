/*
 * Reads and writes record fields with the conversions that forms and imports of text need. The
 * setters look the column up first, store Null for empty input and leave the old value when a text
 * cannot be converted. Their result tells only whether the column exists.
 */
#include "common/core/helpers/FieldHelpers.h"

#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

namespace db {

namespace {

bool isNumberType(const QVariant& v) {
  // A type outside this list, a bool for one, is converted through its text in SetNumField.
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString FieldText(const db::Record& record, const QString& field) {
  return record.text(field);
}

bool SetNumField(db::Record& record, const QString& field, const QVariant& value) {
  const int position = record.fields().indexOf(field);
  if (position < 0) return false;
  if (!value.isValid() || value.isNull()) {
    record.setValue(position, QVariant());
  } else if (isNumberType(value)) {
    record.setValue(position, value);
  } else {
    const QString text = value.toString();
    if (text.isEmpty()) {
      record.setValue(position, QVariant());
    } else if (const std::optional<double> number = vb::cDbl(text)) {
      // No else follows: a text that is not a number changes nothing, yet the call still returns
      // true.
      record.setValue(position, *number);
    }
  }
  return true;
}

bool SetDateField(const QString& dateText, db::Record& record, const QString& field) {
  const int position = record.fields().indexOf(field);
  if (position < 0) return false;
  if (dateText.isEmpty()) {
    record.setValue(position, QVariant());
  } else if (const std::optional<QDate> date = vb::cDate(dateText)) {
    record.setValue(position, *date);
  }
  return true;
}

QString FormatNum4(double x) {
  const QString rounded = vb::format(x, u"#0.0000");
  // Reading the rounded text back drops its trailing zeros: 2.50004 becomes "2.5000" and then
  // "2.5". A leading "." gets its 0 below.
  QString out = vb::generalNumber(vb::val(rounded));
  if (out.startsWith(u'.')) out.prepend(u'0');
  return out;
}

QDate EarlierDate(const QDate& date, const db::Record& record, const QString& field) {
  const QDate stored = record.date(field);
  // A Null or invalid stored date never wins; the given date is returned instead.
  if (!stored.isValid() || stored > date) return date;
  return stored;
}

int GetNumbRecsSS(const db::Recordset& recordset) {
  return recordset.rowCount();
}

}  // namespace db
