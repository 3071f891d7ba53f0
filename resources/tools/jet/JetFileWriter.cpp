/*
 * Writes a Jet 4 database file page by page, one table after another. beginTable fixes a table's
 * row layout and reserves its definition page; addRow encodes each row and collects rows in
 * mPageRows until a page is full. closeTable, called by the next beginTable or by finish, writes
 * the last rows, the usage map and then the definition. finish adds the MSysObjects catalogue as a
 * last table and the file header after it. The first error stays in mError and stops further page
 * writes, so finish must be called and its result checked.
 */
#include "JetFileWriter.h"

#include <QDateTime>
#include <QSet>
#include <cmath>
#include <limits>

namespace {

constexpr int kPageSize = 4096;
constexpr int kDataHeader = 14;         // page type, free space, owner, row count
constexpr int kRowsOffset = 0x0c;       // row count, then the row offsets
constexpr int kTableHeader = 63;        // fixed part of a table definition
constexpr int kColumnEntry = 25;        // one column in a table definition
constexpr int kContinuationHeader = 8;  // a table definition's further pages
// Counted in bytes of UTF-16, so up to 512 code units stay in the row.
constexpr int kInlineMemoBytes = 1024;  // longer memos go to a page of their own
constexpr int kMaxRowsPerPage = 255;
constexpr quint32 kMapPageBits =
    (kPageSize - 4) * 8;  // pages one page of a type 1 map covers    // a row pointer holds the row number in one byte
constexpr quint32 kSystemFlags = 0x80000002u;

// Little-endian, low 16 bits only. The array must already reach at + 1, as it is not grown here.
void put16(QByteArray& bytes, int at, quint32 value) {
  bytes[at] = char(value & 0xff);
  bytes[at + 1] = char((value >> 8) & 0xff);
}

void put32(QByteArray& bytes, int at, quint32 value) {
  put16(bytes, at, value & 0xffff);
  put16(bytes, at + 2, value >> 16);
}

void append16(QByteArray& bytes, quint32 value) {
  bytes.append(2, '\0');
  put16(bytes, int(bytes.size()) - 2, value);
}

void append32(QByteArray& bytes, quint32 value) {
  bytes.append(4, '\0');
  put32(bytes, int(bytes.size()) - 4, value);
}

template <typename T>
void appendRaw(QByteArray& bytes, T value) {
  // Jet stores numbers little-endian, as this machine does.
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray utf16(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  for (const QChar c : text) append16(out, c.unicode());
  return out;
}

// A size of 0 still means fixed length: beginTable gives every size from 0 up an offset in the
// fixed part and only -1 a variable number.
int fixedSize(JetFileWriter::Type type) {
  using T = JetFileWriter::Type;
  switch (type) {
    case T::Boolean:
      return 0;  // the value is the row's null bit
    case T::Byte:
      return 1;
    case T::Integer:
      return 2;
    case T::Long:
    case T::Single:
      return 4;
    case T::Currency:
    case T::Double:
    case T::DateTime:
      return 8;
    default:
      return -1;  // variable length
  }
}

// The header's encrypted block: RC4 with the fixed key every Jet file uses for it.
void rc4(QByteArray& bytes, int from, int length) {
  const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xff;
    std::swap(s[i], s[j]);
  }
  for (int n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    bytes[from + n] = char(static_cast<unsigned char>(bytes[from + n]) ^ s[(s[i] + s[j]) & 0xff]);
  }
}

}  // namespace

// What is known of one table from beginTable to closeTable. The last entry of mTables is the one
// being written; the earlier ones are closed and kept because finish lists them in the catalogue.
struct JetFileWriter::TableState {
  QString name;
  std::vector<Column> columns;
  // For Long, Text, Integer the offsets are 0, -1, 4, the variable numbers -1, 0, -1, and
  // fixedBytes is 6.
  std::vector<int> fixedOffsets;  // per column; -1 for variable-length columns
  std::vector<int> varNumbers;    // per column; -1 for fixed-length columns
  int fixedBytes = 0;
  int varCount = 0;
  quint32 definitionPage = 0;
  std::vector<quint32> dataPages;
  quint32 rowCount = 0;
  bool system = false;
  bool closed = false;
};

JetFileWriter::JetFileWriter(const QString& path) : mFile(path) {
  // A constructor cannot return the failure, so it goes into mError and the later calls return
  // false. On success the pages below mNextPage are filled with zeros; page 0 stays so until
  // writeHeader.
  if (!mFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
    fail(QStringLiteral("cannot write %1: %2").arg(path, mFile.errorString()));
  else
    for (quint32 page = 0; page < mNextPage; ++page) writePage(page, QByteArray(kPageSize, '\0'));
}

JetFileWriter::~JetFileWriter() = default;

bool JetFileWriter::fail(const QString& text) {
  // Keeps the first error, as later ones tend to follow from it. The result is always false, so
  // callers can return it directly.
  if (mError.isEmpty()) mError = text;
  return false;
}

double JetFileWriter::jetDate(const QDateTime& value) {
  static const QDate epoch(1899, 12, 30);
  const qint64 days = epoch.daysTo(value.date());
  const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the epoch the time of day is subtracted from the negative day: 1899-12-29 06:00 becomes
  // -1.25, while 1900-01-01 12:00 becomes 2.5.
  return days < 0 ? double(days) - fraction : double(days) + fraction;
}

bool JetFileWriter::beginTable(const QString& name, const std::vector<Column>& columns) {
  // The previous table must be closed first, since its buffered rows in mPageRows would otherwise
  // land in the new table's pages.
  if (!mError.isEmpty() || !closeTable()) return false;
  if (name.isEmpty() || columns.empty() || columns.size() > 255)
    return fail(QStringLiteral("table %1: a table needs 1 to 255 columns").arg(name));
  TableState table;
  table.name = name;
  table.columns = columns;
  QSet<QString> names;
  for (const Column& c : columns) {
    // Names that differ only in case count as duplicates.
    if (c.name.isEmpty() || names.contains(c.name.toLower()))
      return fail(QStringLiteral("table %1: column names must be unique and not empty").arg(name));
    names.insert(c.name.toLower());
    const int size = fixedSize(c.type);
    table.fixedOffsets.push_back(size >= 0 ? table.fixedBytes : -1);
    table.varNumbers.push_back(size >= 0 ? -1 : table.varCount);
    if (size >= 0)
      table.fixedBytes += size;
    else
      ++table.varCount;
  }
  // The page number is taken now, though the page is written at closeTable, because every data
  // page names its table by it. The catalogue has the fixed page 2.
  table.definitionPage = name == u"MSysObjects" ? 2 : allocatePage();
  table.system = name.startsWith(u"MSys");
  mTables.push_back(std::move(table));
  return true;
}

bool JetFileWriter::addRow(const QVariantList& values) {
  if (!mError.isEmpty()) return false;
  if (mTables.empty()) return fail(QStringLiteral("no table begun"));
  bool ok = true;
  const QByteArray row = encodeRow(values, &ok);
  if (!ok) return false;
  if (!putRow(row)) return false;
  // Counted only once the row is accepted; closeTable writes this number into the definition.
  ++mTables.back().rowCount;
  return true;
}

QByteArray JetFileWriter::encodeRow(const QVariantList& values, bool* ok) {
  const TableState& table = mTables.back();
  const int count = int(table.columns.size());
  if (values.size() != count) {
    *ok = fail(QStringLiteral("table %1: %2 values for %3 columns").arg(table.name).arg(values.size()).arg(count));
    return {};
  }
  QByteArray fixed(table.fixedBytes, '\0');
  QByteArray variable;
  std::vector<uint8_t> nulls(size_t((count + 7) / 8), 0);
  std::vector<int> varStarts;
  const int dataStart = 2 + table.fixedBytes;
  for (int i = 0; i < count; ++i) {
    // Taken before the value is appended, and for a Null too, so there is always one start for
    // each variable column. A Null one adds no bytes and shares its start with what follows.
    if (table.varNumbers[size_t(i)] >= 0) varStarts.push_back(dataStart + int(variable.size()));
    if (!appendValue(table.columns[size_t(i)], values[i], fixed, variable, nulls, i)) {
      *ok = false;
      return {};
    }
  }
  QByteArray row;
  append16(row, quint32(count));
  row += fixed;
  row += variable;
  // From the end: the null mask, the number of variable columns, then their start offsets from the
  // first one backwards, the end of the variable data farthest.
  append16(row, quint32(dataStart + variable.size()));
  // Offsets count from the start of the row. For a Long and a Text "ab" the text starts at 6 and
  // ends at 10, and the row takes 2 + 4 + 4 + 2 + 2 + 2 + 1 = 17 bytes.
  for (auto it = varStarts.rbegin(); it != varStarts.rend(); ++it) append16(row, quint32(*it));
  append16(row, quint32(table.varCount));
  row.append(reinterpret_cast<const char*>(nulls.data()), qsizetype(nulls.size()));
  *ok = true;
  return row;
}

bool JetFileWriter::appendValue(const Column& column, const QVariant& value, QByteArray& fixed, QByteArray& variable,
                                std::vector<uint8_t>& nulls, int columnNumber) {
  const TableState& table = mTables.back();
  const bool null = value.isNull() || !value.isValid();
  const auto setBit = [&] { nulls[size_t(columnNumber / 8)] |= uint8_t(1u << (columnNumber % 8)); };
  const auto refuse = [&] {
    return fail(QStringLiteral("table %1, column %2: cannot store %3").arg(table.name, column.name, value.toString()));
  };
  // A set bit means a value is present, so Null just leaves the bit clear and, in a fixed column,
  // zero bytes. A Null Boolean is therefore stored the same as false.
  if (null) return true;
  if (column.type == Type::Boolean) {
    if (value.toBool()) setBit();
    return true;
  }
  setBit();
  QByteArray bytes;
  bool ok = true;
  switch (column.type) {
    case Type::Byte:
    case Type::Integer:
    case Type::Long: {
      const qint64 n = value.toLongLong(&ok);
      const int size = fixedSize(column.type);
      // Out-of-range numbers are refused rather than cut: a Byte takes 0 to 255, an Integer -32768
      // to 32767.
      const qint64 low = size == 1 ? 0 : size == 2 ? -32768 : std::numeric_limits<qint32>::min();
      const qint64 high = size == 1 ? 255 : size == 2 ? 32767 : std::numeric_limits<qint32>::max();
      if (!ok || n < low || n > high) return refuse();
      for (int b = 0; b < size; ++b) bytes.append(char((quint64(n) >> (8 * b)) & 0xff));
      break;
    }
    case Type::Currency:
      // Stored as a 64-bit count of ten-thousandths: 12.34 becomes 123400.
      appendRaw(bytes, qint64(std::llround(value.toDouble(&ok) * 10000.0)));
      break;
    case Type::Single:
      appendRaw(bytes, float(value.toDouble(&ok)));
      break;
    case Type::Double:
      appendRaw(bytes, value.toDouble(&ok));
      break;
    case Type::DateTime: {
      const QDateTime when = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
      if (!when.isValid()) return refuse();
      appendRaw(bytes, jetDate(when));
      break;
    }
    case Type::Text: {
      const QString text = value.toString();
      // The length counts UTF-16 code units, so a character outside the basic plane takes two.
      if (text.size() > column.length) return refuse();
      variable += utf16(text);
      return true;
    }
    case Type::Memo:
      variable += memoField(utf16(value.toString()), &ok);
      return ok;
    default:
      // Ole columns end here: they can hold only Null, which has returned above.
      return refuse();
  }
  if (!ok) return refuse();
  // Only fixed-length types get this far. The bytes have exactly the column's size, so the
  // replacement does not shift the columns behind it.
  fixed.replace(table.fixedOffsets[size_t(columnNumber)], int(bytes.size()), bytes);
  return true;
}

QByteArray JetFileWriter::memoField(const QByteArray& text, bool* ok) {
  // A memo field holds its length with a flag (kept in the row, or one row elsewhere), that row's
  // pointer and four unused bytes, then the text when it is kept in the row.
  QByteArray field;
  if (text.size() <= kInlineMemoBytes) {
    append32(field, quint32(text.size()) | 0x80000000u);
    append32(field, 0);
    append32(field, 0);
    return field + text;
  }
  // The text must fit one page as a single row: 4096 - 14 - 2 = 4080 bytes, or 2040 code units.
  if (text.size() > kPageSize - kDataHeader - 2) {
    *ok = fail(QStringLiteral("table %1: a memo of %2 bytes is too long").arg(mTables.back().name).arg(text.size()));
    return {};
  }
  const quint32 page = writeRowPage({text}, 0);
  append32(field, quint32(text.size()) | 0x40000000u);
  // A row pointer is the page number shifted by 8 with the row number in the low byte; the text is
  // row 0 of its own page.
  append32(field, page << 8);
  append32(field, 0);
  return field;
}

bool JetFileWriter::putRow(const QByteArray& row) {
  const auto fits = [&](int rows, int bytes) { return kDataHeader + 2 * rows + bytes <= kPageSize; };
  // A row too big for an empty page is refused first, as flushing could not make room for it.
  if (!fits(1, int(row.size())))
    return fail(
        QStringLiteral("table %1: a row of %2 bytes does not fit a page").arg(mTables.back().name).arg(row.size()));
  // Each row costs its bytes plus a 2-byte offset. With rows of 100 bytes, 40 fit (14 + 40 * 102 =
  // 4094), and the 41st makes the page be written first.
  if (!fits(int(mPageRows.size()) + 1, mPageBytes + int(row.size())) || int(mPageRows.size()) == kMaxRowsPerPage)
    if (!flushDataPage()) return false;
  mPageRows.push_back(row);
  mPageBytes += int(row.size());
  return true;
}

bool JetFileWriter::flushDataPage() {
  if (mPageRows.empty()) return true;
  TableState& table = mTables.back();
  table.dataPages.push_back(writeRowPage(mPageRows, table.definitionPage));
  mPageRows.clear();
  mPageBytes = 0;
  return mError.isEmpty();
}

quint32 JetFileWriter::writeRowPage(const std::vector<QByteArray>& rows, quint32 owner) {
  // A data page: rows laid from the end of the page backwards, their offsets after the header. A
  // page of long values is marked "LVAL" where a data page names its table.
  QByteArray page(kPageSize, '\0');
  page[0] = 0x01;
  page[1] = 0x01;
  if (owner)
    put32(page, 4, owner);
  else
    page.replace(4, 4, "LVAL");
  put16(page, kRowsOffset, quint32(rows.size()));
  int end = kPageSize;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows of 100 and 50 bytes start at 3996 and 3946, which leaves 3946 - 14 - 4 = 3928 bytes
    // free. The caller must make sure the rows fit; nothing here checks it.
    end -= int(rows[i].size());
    page.replace(end, int(rows[i].size()), rows[i]);
    put16(page, kRowsOffset + 2 + 2 * int(i), quint32(end));
  }
  put16(page, 2, quint32(end - kDataHeader - 2 * int(rows.size())));
  const quint32 number = allocatePage();
  // The number is returned even when the write fails; the failure shows only in mError.
  writePage(number, page);
  return number;
}

bool JetFileWriter::closeTable() {
  if (mTables.empty() || mTables.back().closed) return true;
  // The order matters: the last rows must be on a page before the usage map lists the pages, and
  // the definition needs the number of the map's page.
  if (!flushDataPage()) return false;
  TableState& table = mTables.back();
  QByteArray used = usageMap(table.dataPages);
  if (used.isEmpty()) return false;
  // A map of type 0 with first page 0 and one empty byte of bits: no page is listed in it. It
  // becomes row 1 of the map page, after the used pages in row 0.
  QByteArray freeMap(6, '\0');
  const quint32 mapPage = writeRowPage({used, freeMap}, table.definitionPage);
  const bool written = writeTableDefinition(table, mapPage);
  table.closed = true;
  return written;
}

QByteArray JetFileWriter::usageMap(const std::vector<quint32>& pages) {
  // Map type 0: the first page, then one bit a page from it, when that fits in a row.
  QByteArray map(1, '\0');
  const quint32 first = pages.empty() ? 0 : pages.front();
  append32(map, first);
  // Relies on the pages being in ascending order, so that the first and last bound the range.
  // Pages 10, 11 and 13 give a span of 4 and the bits 0x0b.
  const quint32 span = pages.empty() ? 1 : pages.back() - first + 1;
  // Leaves room for the page header, two row offsets, this map's 5 leading bytes and the 6-byte
  // free map, so at most 4067 bytes of bits, a span of 32536 pages.
  if (kDataHeader + 4 + 5 + int((span + 7) / 8) + 6 <= kPageSize) {
    QByteArray bits(int((span + 7) / 8), '\0');
    for (quint32 p : pages) bits[int((p - first) / 8)] = char(bits[int((p - first) / 8)] | (1 << ((p - first) % 8)));
    return map + bits;
  }
  // Map type 1 for larger tables: the numbers of map pages, the k-th of which holds the bits of
  // the pages from k * kMapPageBits on, after four bytes of header.
  const quint32 count = pages.back() / kMapPageBits + 1;
  map = QByteArray(1, '\x01');
  std::vector<QByteArray> bitmaps(count);
  for (quint32 p : pages) {
    QByteArray& bits = bitmaps[p / kMapPageBits];
    if (bits.isEmpty()) bits = QByteArray(kPageSize, '\0');
    const quint32 at = 4 * 8 + p % kMapPageBits;
    bits[int(at / 8)] = char(bits[int(at / 8)] | (1 << (at % 8)));
  }
  for (QByteArray& bits : bitmaps) {
    if (bits.isEmpty()) {
      // The place in the list tells which pages a map page covers, so a range without pages of
      // this table keeps its slot, as 0.
      append32(map, 0);
      continue;
    }
    bits[0] = 0x05;
    bits[1] = 0x01;
    const quint32 page = allocatePage();
    if (!writePage(page, bits)) return {};
    append32(map, page);
  }
  return map;
}

bool JetFileWriter::writeTableDefinition(const TableState& table, quint32 mapPage) {
  QByteArray d(kTableHeader, '\0');
  d[0] = 0x02;
  d[1] = 0x01;
  put32(d, 16, table.rowCount);
  d[40] = table.system ? 0x53 : 0x4e;
  const quint32 count = quint32(table.columns.size());
  put16(d, 41, count);
  put16(d, 43, quint32(table.varCount));
  put16(d, 45, count);
  // Points to rows 0 and 1 of the map page, the used and the free map in the order closeTable
  // wrote them.
  put32(d, 55, mapPage << 8);
  put32(d, 59, (mapPage << 8) | 1);
  for (quint32 i = 0; i < count; ++i) {
    const Column& c = table.columns[i];
    QByteArray e(kColumnEntry, '\0');
    e[0] = char(c.type);
    put16(e, 5, i);
    put16(e, 7, quint32(std::max(table.varNumbers[i], 0)));
    put16(e, 9, i);
    const bool fixed = table.fixedOffsets[i] >= 0;
    e[15] = char(fixed ? 0x03 : 0x02);  // fixed length, may be Null
    put16(e, 21, quint32(std::max(table.fixedOffsets[i], 0)));
    // In bytes, so a Text of 128 code units gives 256; Memo, Ole and Boolean columns give 0.
    put16(e, 23, quint32(c.type == Type::Text ? 2 * c.length : std::max(fixedSize(c.type), 0)));
    d += e;
  }
  // The names follow after all the column entries, in the same order, each led by its length in
  // bytes.
  for (const Column& c : table.columns) {
    const QByteArray name = utf16(c.name);
    append16(d, quint32(name.size()));
    d += name;
  }
  // Set once all parts are appended and before the split, so it does not count the headers of the
  // further pages.
  put32(d, 8, quint32(d.size()));
  // The first page holds the start, each further page (linked from the one before) 8 bytes of
  // header and the next part.
  quint32 page = table.definitionPage;
  QByteArray chunk = d.left(kPageSize);
  qsizetype at = chunk.size();
  while (true) {
    chunk.resize(kPageSize, '\0');
    const bool more = at < d.size();
    // The next page is allocated before this one is written, because this one stores its number. A
    // definition of 5000 bytes puts 4096 on the first page and 904 behind the header of the
    // second, whose link is 0.
    const quint32 next = more ? allocatePage() : 0;
    put32(chunk, 4, next);
    if (!writePage(page, chunk)) return false;
    if (!more) return true;
    page = next;
    chunk = QByteArray(kContinuationHeader, '\0');
    chunk[0] = 0x02;
    chunk[1] = 0x01;
    chunk += d.mid(at, kPageSize - kContinuationHeader);
    at += kPageSize - kContinuationHeader;
  }
}

bool JetFileWriter::writePage(quint32 page, const QByteArray& bytes) {
  if (!mError.isEmpty()) return false;
  // The page number is widened before the multiplication, so positions beyond 4 GiB do not
  // overflow. Pages may be written in any order, each with exactly kPageSize bytes.
  if (!mFile.seek(qint64(page) * kPageSize) || mFile.write(bytes) != bytes.size())
    return fail(QStringLiteral("cannot write %1: %2").arg(mFile.fileName(), mFile.errorString()));
  return true;
}

bool JetFileWriter::writeHeader() {
  QByteArray h(kPageSize, '\0');
  h[1] = 0x01;
  h.replace(4, 15, "Standard Jet DB");
  h[0x14] = 0x01;          // Jet 4
  put16(h, 0x3c, 936);     // code page
  put32(h, 0x3e, 0);       // no database key: pages are not encrypted
  put16(h, 0x6e, 0x0804);  // sort order: Chinese (PRC)
  // Covers bytes 0x18 to 0x97, so the code page, key and sort order must be set before it. The
  // signature and the version at 0x14 lie outside and stay readable.
  rc4(h, 0x18, 128);
  return writePage(0, h);
}

bool JetFileWriter::finish() {
  if (!mError.isEmpty() || !closeTable()) return false;
  std::vector<QVariantList> entries;
  const QDateTime now = QDateTime::currentDateTime();
  // The catalogue lists itself by hand, because its own table is begun only after this list has
  // been built from mTables.
  entries.push_back({2, 0x0f000000, QStringLiteral("MSysObjects"), 1, now, now, qint32(kSystemFlags), QVariant()});
  for (const TableState& t : mTables)
    entries.push_back(
        {qint32(t.definitionPage), 0x0f000001, t.name, 1, now, now, t.system ? qint32(kSystemFlags) : 0, QVariant()});
  // The values of each entry above must follow this column order. A table name over 128 code units
  // is refused as its row is added, which makes finish fail.
  const std::vector<Column> catalogue = {{QStringLiteral("Id"), Type::Long},
                                         {QStringLiteral("ParentId"), Type::Long},
                                         {QStringLiteral("Name"), Type::Text, 128},
                                         {QStringLiteral("Type"), Type::Integer},
                                         {QStringLiteral("DateCreate"), Type::DateTime},
                                         {QStringLiteral("DateUpdate"), Type::DateTime},
                                         {QStringLiteral("Flags"), Type::Long},
                                         {QStringLiteral("LvProp"), Type::Ole}};
  if (!beginTable(QStringLiteral("MSysObjects"), catalogue)) return false;
  for (const QVariantList& e : entries)
    if (!addRow(e)) return false;
  // The header comes last, so page 0 holds only zeros until all the tables have been written.
  if (!closeTable() || !writeHeader()) return false;
  mFile.close();
  return mError.isEmpty();
}
