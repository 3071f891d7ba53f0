#include "mapengine/LibraryStore.h"

#include "common/core/db/Record.h"

#include <sqlite3.h>

namespace mapengine {

qint64 CatalogRow::integer(int column) const {
  if (mIntegers) return mIntegers[column];
  return mStatement ? sqlite3_column_int64(mStatement, column) : mRecord->value(column).toLongLong();
}

double CatalogRow::real(int column) const {
  return mStatement ? sqlite3_column_double(mStatement, column) : mRecord->value(column).toDouble();
}

QString CatalogRow::text(int column) const {
  if (mRecord) return mRecord->text(column);
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column)));
}

}  // namespace mapengine
