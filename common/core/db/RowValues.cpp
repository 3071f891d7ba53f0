#include "common/core/db/RowValues.h"

#include <sqlite3.h>
#include <QString>
#include <QVarLengthArray>
#include <cstring>

namespace db {

namespace {

// One value of the current row as SQLite holds it.
struct Cell {
  char type = SQLITE_NULL;
  const char* bytes = nullptr;  // text or blob
  qint32 size = 0;              // bytes of text or blob
  char number[8] = {};          // an integer or a real, as stored in memory
};

Cell cellOf(sqlite3_stmt* statement, int index) {
  Cell cell;
  cell.type = char(sqlite3_column_type(statement, index));
  switch (cell.type) {
    case SQLITE_INTEGER: {
      const qint64 value = sqlite3_column_int64(statement, index);
      std::memcpy(cell.number, &value, sizeof value);
      break;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(statement, index);
      std::memcpy(cell.number, &value, sizeof value);
      break;
    }
    case SQLITE_TEXT:
      cell.bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      cell.size = sqlite3_column_bytes(statement, index);
      break;
    case SQLITE_BLOB:
      cell.bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
      cell.size = sqlite3_column_bytes(statement, index);
      break;
    default:
      cell.type = SQLITE_NULL;
      break;
  }
  return cell;
}

qsizetype packedSize(const Cell& cell) {
  switch (cell.type) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return 1 + 8;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      return 1 + qsizetype(sizeof(qint32)) + cell.size;
    default:
      return 1;
  }
}

}  // namespace

RowValues RowValues::fromStatement(sqlite3_stmt* statement, int columns) {
  QVarLengthArray<Cell, 16> cells;
  qsizetype size = 0;
  for (int i = 0; i < columns; ++i) {
    cells.append(cellOf(statement, i));
    size += packedSize(cells.back());
  }
  RowValues row;
  row.mCount = columns;
  row.mPacked.resize(size);
  char* out = row.mPacked.data();
  for (const Cell& cell : cells) {
    *out++ = cell.type;
    if (cell.type == SQLITE_INTEGER || cell.type == SQLITE_FLOAT) {
      std::memcpy(out, cell.number, 8);
      out += 8;
    } else if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB) {
      std::memcpy(out, &cell.size, sizeof cell.size);
      out += sizeof cell.size;
      if (cell.size > 0) std::memcpy(out, cell.bytes, size_t(cell.size));
      out += cell.size;
    }
  }
  return row;
}

RowValues RowValues::fromVariants(std::vector<QVariant> values) {
  RowValues row;
  row.mCount = int(values.size());
  row.mVariants = std::move(values);
  return row;
}

QVariant RowValues::value(int position) const {
  if (position < 0 || position >= mCount) return {};
  if (mPacked.isEmpty()) return mVariants[size_t(position)];
  const char* at = mPacked.constData();
  for (int i = 0;; ++i) {
    const char type = *at++;
    qint32 size = 0;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
      size = 8;
    } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
      std::memcpy(&size, at, sizeof size);
      at += sizeof size;
    }
    if (i < position) {
      at += size;
      continue;
    }
    switch (type) {
      case SQLITE_INTEGER: {
        qint64 value = 0;
        std::memcpy(&value, at, sizeof value);
        return QVariant(value);
      }
      case SQLITE_FLOAT: {
        double value = 0;
        std::memcpy(&value, at, sizeof value);
        return QVariant(value);
      }
      case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(at, size));
      case SQLITE_BLOB:
        // SQLite hands an empty blob as no bytes at all: a null array, as the data layer reads it.
        return QVariant(size > 0 ? QByteArray(at, size) : QByteArray());
      default:
        return QVariant(QMetaType::fromType<QString>());
    }
  }
}

}  // namespace db
