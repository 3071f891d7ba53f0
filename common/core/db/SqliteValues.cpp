/*
 * Carries values between QVariant and SQLite in both directions. Going in, bind() and result()
 * first ask isNullValue(), then choose by the variant's type; types without a case of their own
 * become text through textOf(). Coming out, value() and column() choose by SQLite's storage class
 * instead, so a date stored as text returns as a QString. Bound text and blobs are not copied, so
 * their buffers have to outlive the statement's run, while function results are copied.
 */
#include "common/core/db/SqliteValues.h"

#include <sqlite3.h>
#include <QDateTime>

namespace db::SqliteValues {

namespace {

// Qt 6's QVariant::isNull() does not look into a contained QString or QByteArray, hence the checks
// by type. A null QString counts as Null, while an empty one that is not null stays an empty text;
// an invalid date or time counts as Null too.
bool isNullValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString:
      return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
      return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
      return !v.toDate().isValid();
    case QMetaType::QDateTime:
      return !v.toDateTime().isValid();
    case QMetaType::QTime:
      return !v.toTime().isValid();
    default:
      return false;
  }
}

// SQLite keeps the file's text as UTF-8: converted here once (Qt's conversion is the faster one).
int bindText(sqlite3_stmt* statement, int index, const QString& text, QByteArray* held) {
  *held = text.toUtf8();
  // SQLITE_STATIC makes SQLite keep the pointer alone: changing or freeing *held before the
  // statement has run would change or lose the bound text.
  return sqlite3_bind_text(statement, index, held->constData(), int(held->size()), SQLITE_STATIC);
}

// The stored text of a value that is bound as text: dates in the stored form, others as Qt writes them.
QString textOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QDateTime:
      return storedDateText(value.toDateTime());
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    default:
      return value.toString();
  }
}

// Fills from the last digit back, padding with zeros: 7 with count 2 gives 07. Digits beyond count
// are dropped, so callers pass values that fit.
void putDigits(char* at, int value, int count) {
  for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = char('0' + value % 10);
}

// The stored text of a date of a four-digit year written straight into held, as storedDateText
// writes it (the rows of a conversion bind one for every date column); false for any other date.
bool storedDateUtf8(const QDateTime& value, QByteArray* held) {
  const QDate date = value.date();
  // The fixed layout has room for four year digits; an invalid date, whose year is 0, is turned
  // away here as well.
  if (date.year() < 1000 || date.year() > 9999) return false;
  const QTime time = value.time();
  // Milliseconds count: 00:00:00.500 is not midnight, so it is written in 19 characters, ending in
  // 00:00:00.
  const bool midnight = time == QTime(0, 0);
  held->resize(midnight ? 10 : 19);
  char* out = held->data();
  putDigits(out, date.year(), 4);
  out[4] = '/';
  putDigits(out + 5, date.month(), 2);
  out[7] = '/';
  putDigits(out + 8, date.day(), 2);
  if (midnight) return true;
  out[10] = ' ';
  putDigits(out + 11, time.hour(), 2);
  out[13] = ':';
  putDigits(out + 14, time.minute(), 2);
  out[16] = ':';
  putDigits(out + 17, time.second(), 2);
  return true;
}

}  // namespace

int bind(sqlite3_stmt* statement, int index, const QVariant& value, QByteArray* text) {
  if (isNullValue(value)) return sqlite3_bind_null(statement, index);
  switch (value.typeId()) {
    case QMetaType::QString:
      return bindText(statement, index, *static_cast<const QString*>(value.constData()), text);
    case QMetaType::QDateTime:
      if (storedDateUtf8(*static_cast<const QDateTime*>(value.constData()), text))
        return sqlite3_bind_text(statement, index, text->constData(), int(text->size()), SQLITE_STATIC);
      return bindText(statement, index, textOf(value), text);
    case QMetaType::QByteArray: {
      const auto* bytes = static_cast<const QByteArray*>(value.constData());
      return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
      return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Bool:
      return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Double:
      return sqlite3_bind_double(statement, index, value.toDouble());
    // An unsigned int may exceed a signed 32-bit one, such as 3000000000, so it is bound with 64
    // bits.
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_bind_int64(statement, index, value.toLongLong());
    default:
      return bindText(statement, index, textOf(value), text);
  }
}

int bindAll(sqlite3_stmt* statement, const QVariantList& values, std::vector<QByteArray>& texts) {
  // texts only grows, so a caller can pass the same vector for the next row; that replaces the
  // buffers bound before, so the earlier run must be over by then.
  if (texts.size() < size_t(values.size())) texts.resize(size_t(values.size()));
  for (int i = 0; i < values.size(); ++i)
    if (const int rc = bind(statement, i + 1, values.at(i), &texts[size_t(i)]); rc != SQLITE_OK) return rc;
  return SQLITE_OK;
}

QString storedDateText(const QDateTime& value) {
  return value.time() == QTime(0, 0) ? value.date().toString(QStringLiteral("yyyy/MM/dd"))
                                     : value.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

QVariant value(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
      // A null QVariant that still has the type QString, so it reads as an empty string and
      // isNullValue() recognises it.
      return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
      return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default: {
      // The text is fetched before its length, since fetching it may convert the value to UTF-8
      // and the byte count must be of that form.
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
  }
}

void result(sqlite3_context* context, const QVariant& value) {
  if (isNullValue(value)) return sqlite3_result_null(context);
  switch (value.typeId()) {
    case QMetaType::QByteArray: {
      const auto* bytes = static_cast<const QByteArray*>(value.constData());
      return sqlite3_result_blob(context, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_result_int64(context, value.toLongLong());
    case QMetaType::Double:
      return sqlite3_result_double(context, value.toDouble());
    default: {
      const QByteArray utf8 = textOf(value).toUtf8();
      // utf8 ends with this block, so SQLite has to take its own copy (SQLITE_TRANSIENT).
      return sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
  }
}

// SQLite's pointers last only until the next step, reset or conversion of the column; QByteArray
// and fromUtf8 copy the bytes, so the result outlives the row.
QVariant column(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return QVariant(qint64(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_NULL:
      return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
      return QVariant(QByteArray(data, sqlite3_column_bytes(statement, index)));
    }
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, index)));
    }
  }
}

QString columnName(sqlite3_stmt* statement, int index) {
  return QString::fromUtf8(sqlite3_column_name(statement, index)).remove(QLatin1Char('"'));
}

}  // namespace db::SqliteValues
