#include "common/core/db/SqliteValues.h"

#include <sqlite3.h>
#include <QDateTime>

namespace db::SqliteValues {

namespace {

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
  return sqlite3_bind_text(statement, index, held->constData(), int(held->size()), SQLITE_STATIC);
}

}  // namespace

int bind(sqlite3_stmt* statement, int index, const QVariant& value, QByteArray* text) {
  if (isNullValue(value)) return sqlite3_bind_null(statement, index);
  switch (value.typeId()) {
    case QMetaType::QString:
      return bindText(statement, index, *static_cast<const QString*>(value.constData()), text);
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
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDate:
      return bindText(statement, index, value.toDate().toString(QStringLiteral("yyyy/MM/dd")), text);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return bindText(statement, index,
                      dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy/MM/dd"))
                                               : dt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")),
                      text);
    }
    case QMetaType::QTime:
      return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), text);
    default:
      return bindText(statement, index, value.toString(), text);
  }
}

int bindAll(sqlite3_stmt* statement, const QVariantList& values, std::vector<QByteArray>& texts) {
  if (texts.size() < size_t(values.size())) texts.resize(size_t(values.size()));
  for (int i = 0; i < values.size(); ++i)
    if (const int rc = bind(statement, i + 1, values.at(i), &texts[size_t(i)]); rc != SQLITE_OK) return rc;
  return SQLITE_OK;
}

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
