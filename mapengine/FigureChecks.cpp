#include "mapengine/FigureChecks.h"

#include <sqlite3.h>
#include <cstring>

namespace mapengine {

namespace {

constexpr quint64 kMultiplierA = 0x9E3779B97F4A7C15ull;
constexpr quint64 kMultiplierB = 0xC2B2AE3D27D4EB4Full;

quint64 rotated(quint64 value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

// One word into the hash: a bijection of the hash for each word, and of the word for each hash.
quint64 mixed(quint64 hash, quint64 word) {
  return rotated(hash ^ (word * kMultiplierA), 29) * kMultiplierB;
}

}  // namespace

qint64 figureSum(qint64 oid, const void* blob, int size) {
  const int bytes = size > 0 ? size : 0;
  quint64 hash = mixed(quint64(bytes) + 1, quint64(oid));
  const auto* at = static_cast<const unsigned char*>(blob);
  int i = 0;
  for (; i + 8 <= bytes; i += 8) {
    quint64 word;
    std::memcpy(&word, at + i, 8);
    hash = mixed(hash, word);
  }
  if (i < bytes) {
    quint64 word = 0;
    std::memcpy(&word, at + i, size_t(bytes - i));
    hash = mixed(hash, word ^ (quint64(bytes - i) << 59));
  }
  hash ^= hash >> 31;
  hash *= kMultiplierA;
  hash ^= hash >> 29;
  return qint64(hash);
}

bool sqliteFileDamaged(int code) {
  switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_IOERR:
      return true;
    default:
      return false;
  }
}

}  // namespace mapengine
