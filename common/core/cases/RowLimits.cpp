/*
 * Checks values against the declared column types before a write, and prepares and inserts new
 * rows. The check reports column names instead of stopping at the first misfit, so one message can
 * list them together. An insert starts from a blank row and receives its serial only inside the
 * numbering transaction.
 */
#include "common/core/cases/RowLimits.h"

#include "common/core/db/Schema.h"

#include <cmath>
#include <limits>

namespace casestore {

namespace {

bool fits(const db::ColumnDef& column, const QVariant& value) {
  // Null fits whatever the type; whether a column requires a value is not tested here.
  if (!value.isValid() || value.isNull()) return true;
  switch (column.type) {
    case db::ColumnType::Text:
      // A declared size of 0 or less means no limit.
      return column.size <= 0 || value.toString().size() <= column.size;
    case db::ColumnType::Integer:
    case db::ColumnType::Long:
    case db::ColumnType::Byte: {
      bool ok = false;
      const double v = value.toDouble(&ok);
      if (!ok || !std::isfinite(v)) return false;
      // The range is tested after rounding to the nearest whole number, ties to even by default:
      // 32767.4 becomes 32767 and fits an Integer, 32767.5 becomes 32768 and does not.
      const double r = std::nearbyint(v);
      if (column.type == db::ColumnType::Byte) return r >= 0 && r <= 255;
      if (column.type == db::ColumnType::Integer) return r >= -32768 && r <= 32767;
      return r >= -2147483648.0 && r <= 2147483647.0;
    }
    case db::ColumnType::Single: {
      bool ok = false;
      const double v = value.toDouble(&ok);
      return ok && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
    }
    case db::ColumnType::Double: {
      bool ok = false;
      const double v = value.toDouble(&ok);
      return ok && std::isfinite(v);
    }
    default:
      return true;
  }
}

}  // namespace

QStringList columnsThatDoNotFit(const QString& table, const db::Record& row) {
  QStringList refused;
  const db::TableDef* def = db::schemaTable(table);
  // Without a declaration there is nothing to check against, so an undeclared table yields an
  // empty list.
  if (!def) return refused;
  for (int i = 0; i < row.count(); ++i) {
    const db::ColumnDef* column = def->column(row.fields().name(i));
    if (column && !fits(*column, row.value(i))) refused << row.fields().name(i);
  }
  return refused;
}

QString refusedColumnsMessage(const QStringList& columns) {
  QString text = QStringLiteral("存记录时发现有非法数据。");
  for (const QString& column : columns) text += QStringLiteral("[") + column + QStringLiteral("]");
  return text;
}

db::ReadResult<db::Record> blankRow(db::Connection& connection, const QString& table) {
  // The condition is never true, so the query returns the column names without rows.
  const auto none = connection.query(QStringLiteral("select * from %1 where 1=0").arg(table));
  if (!none) return none.error();
  if (none.fields().count() == 0) return db::DbResult::failure(QStringLiteral("表 %1 不存在").arg(table));
  auto fields = std::make_shared<db::Fields>(none.fields().names());
  return db::Record(fields, std::vector<QVariant>(size_t(fields->count())));
}

db::SerialResult insertRowWithSerial(db::Connection& connection, const QString& table, const db::Record& row) {
  const int serialPosition = row.fields().indexOf(db::serialColumn(table));
  return db::insertWithNewSerial(connection, table, [&](db::Connection& c, qint32 serial) {
    // The insert may be tried again with another serial, so each attempt numbers its own copy and
    // leaves the caller's row untouched.
    db::Record stored = row;
    stored.setValue(serialPosition, serial);
    return c.insertRow(table, stored);
  });
}

}  // namespace casestore
