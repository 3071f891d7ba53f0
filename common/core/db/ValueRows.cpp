#include "common/core/db/ValueRows.h"

#include <sqlite3.h>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace db {

namespace {

// A value kept as a data source gave it: the number of the value in the list of such values.
constexpr char kVariant = 0;

// One value of the statement's current row as SQLite holds it.
struct Cell {
  char type = SQLITE_NULL;
  const char* bytes = nullptr;  // text or blob
  qint32 size = 0;              // bytes of text or blob
  char number[8] = {};          // an integer or a real, as it lies in memory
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

bool hasNumber(char type) {
  return type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == kVariant;
}

bool hasBytes(char type) {
  return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

size_t packedSize(const Cell& cell) {
  if (hasNumber(cell.type)) return 1 + 8;
  if (hasBytes(cell.type)) return 1 + sizeof(qint32) + size_t(cell.size);
  return 1;
}

// Rows are packed into blocks of 2 MiB. On Linux a block is aligned to its size and asked for as one
// huge page: a listing of 100 000 rows fills about ten megabytes, which in 4 KiB pages costs thousands
// of page faults, each dear on a loaded (virtual) machine, where a huge page costs one.
constexpr size_t kBlockBytes = size_t(2) << 20;
// The first block is a small one from the heap: a first screen or a short result fits in it, and
// neither clears a whole huge page first nor gives it back to the system when the rows are dropped.
constexpr size_t kFirstBlockBytes = size_t(64) << 10;

// The block for a row of the given bytes: the small first block when it holds the row, else whole
// large blocks (at least one).
size_t blockSize(size_t bytes, bool first) {
  if (first && bytes <= kFirstBlockBytes) return kFirstBlockBytes;
  return std::max(size_t(1), (bytes + kBlockBytes - 1) / kBlockBytes) * kBlockBytes;
}

char* newBlock(size_t size) {
#ifdef __linux__
  char* block = size < kBlockBytes ? static_cast<char*>(std::malloc(size))
                                   : static_cast<char*>(std::aligned_alloc(kBlockBytes, size));
  if (block && size >= kBlockBytes) madvise(block, size, MADV_HUGEPAGE);
#else
  char* block = static_cast<char*>(std::malloc(size));
#endif
  if (!block) throw std::bad_alloc();
  return block;
}

char* put(char* out, const void* bytes, size_t size) {
  if (size > 0) std::memcpy(out, bytes, size);
  return out + size;
}

}  // namespace

ValueRows::ValueRows(ValueRows&& other) noexcept {
  *this = std::move(other);
}

ValueRows& ValueRows::operator=(ValueRows&& other) noexcept {
  if (this == &other) return *this;
  mBlocks = std::move(other.mBlocks);
  mNext = std::exchange(other.mNext, nullptr);
  mFree = std::exchange(other.mFree, 0);
  mStarts = std::move(other.mStarts);
  mVariants = std::move(other.mVariants);
  other.clear();
  return *this;
}

void ValueRows::clear() {
  mBlocks.clear();
  mNext = nullptr;
  mFree = 0;
  mStarts.clear();
  mVariants.clear();
}

void ValueRows::FreeBlock::operator()(char* block) const {
  std::free(block);
}

char* ValueRows::place(size_t bytes) {
  if (bytes > mFree) {
    const size_t size = blockSize(bytes, mBlocks.empty());
    mBlocks.emplace_back(newBlock(size));
    mNext = mBlocks.back().get();
    mFree = size;
  }
  char* start = mNext;
  mNext += bytes;
  mFree -= bytes;
  mStarts.push_back(start);
  return start;
}

void ValueRows::append(sqlite3_stmt* statement, int columns) {
  constexpr int kOnStack = 32;
  Cell onStack[kOnStack];
  std::vector<Cell> onHeap(columns > kOnStack ? size_t(columns) : 0);
  Cell* cells = columns > kOnStack ? onHeap.data() : onStack;
  size_t size = sizeof(qint32);
  for (int i = 0; i < columns; ++i) {
    cells[i] = cellOf(statement, i);
    size += packedSize(cells[i]);
  }
  char* out = place(size);
  const qint32 count = columns;
  out = put(out, &count, sizeof count);
  for (int i = 0; i < columns; ++i) {
    const Cell& cell = cells[i];
    *out++ = cell.type;
    if (hasNumber(cell.type)) {
      out = put(out, cell.number, 8);
    } else if (hasBytes(cell.type)) {
      out = put(out, &cell.size, sizeof cell.size);
      out = put(out, cell.bytes, size_t(cell.size));
    }
  }
}

void ValueRows::append(const std::vector<QVariant>& values) {
  const qint32 count = qint32(values.size());
  char* out = place(sizeof count + values.size() * (1 + 8));
  out = put(out, &count, sizeof count);
  for (const QVariant& value : values) {
    const qint64 index = qint64(mVariants.size());
    mVariants.push_back(value);
    *out++ = kVariant;
    out = put(out, &index, sizeof index);
  }
}

int ValueRows::columns(int row) const {
  if (row < 0 || row >= rows()) return 0;
  qint32 count = 0;
  std::memcpy(&count, mStarts[size_t(row)], sizeof count);
  return count;
}

QVariant ValueRows::value(int row, int column) const {
  if (column < 0 || column >= columns(row)) return {};
  const char* at = mStarts[size_t(row)] + sizeof(qint32);
  for (int i = 0;; ++i) {
    const char type = *at++;
    qint32 size = 0;
    if (hasNumber(type)) {
      size = 8;
    } else if (hasBytes(type)) {
      std::memcpy(&size, at, sizeof size);
      at += sizeof size;
    }
    if (i < column) {
      at += size;
      continue;
    }
    qint64 integer = 0;
    double real = 0;
    switch (type) {
      case kVariant:
        std::memcpy(&integer, at, sizeof integer);
        return mVariants[size_t(integer)];
      case SQLITE_INTEGER:
        std::memcpy(&integer, at, sizeof integer);
        return QVariant(integer);
      case SQLITE_FLOAT:
        std::memcpy(&real, at, sizeof real);
        return QVariant(real);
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
