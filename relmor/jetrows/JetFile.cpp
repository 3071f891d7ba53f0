/*
 * Reads the user tables of a Jet database through libmdb and writes them out as a stream of tagged
 * values. Both ways of opening, by path or from bytes in memory, end in the handle's preparation,
 * which loads the catalogue and sets the text formats that row reading later relies on. The
 * catalogue and the rows are written separately: a table is asked for by its index in the filtered
 * catalogue, so both walk the same list. Either output closes with an end tag, or with a fail tag
 * when a table cannot be read or bound.
 */
#include "relmor/jetrows/JetFile.h"

#include <mdbtools.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace jetrows {

namespace {

struct TableDefDeleter {
  void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

MdbColumn* column(const MdbTableDef& def, unsigned i) {
  return static_cast<MdbColumn*>(g_ptr_array_index(def.columns, i));
}

// Reads a table's definition with its columns; nullptr when libmdb cannot, or when what it read is
// no table a Jet file can hold.
TableDefPtr readDefinition(MdbCatalogEntry* entry) {
  TableDefPtr def(mdb_read_table(entry));
  if (!def || !mdb_read_columns(def.get()) || !def->columns) return nullptr;
  // Later loops index the column array by num_cols without a bounds check, so the two counts must
  // agree here.
  if (def->num_cols > kMaxColumns || def->columns->len != def->num_cols) return nullptr;
  for (unsigned i = 0; i < def->num_cols; ++i)
    if (!column(*def, i)) return nullptr;
  return def;
}

// The user tables of the catalogue, in its order.
std::vector<MdbCatalogEntry*> userTables(MdbHandle* mdb) {
  std::vector<MdbCatalogEntry*> out;
  for (guint i = 0; mdb->catalog && i < mdb->catalog->len; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry && entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) out.push_back(entry);
  }
  return out;
}

// A name as libmdb keeps it: a fixed array, terminated within it.
std::string_view nameOf(const char* name, size_t capacity) {
  return std::string_view(name, strnlen(name, capacity));
}

struct ColumnInfo {
  std::string name;
  uint8_t type;
};

// Copied out of libmdb's structures, so that each definition can be freed before anything is
// written.
struct TableInfo {
  std::string name;
  uint64_t rows;
  std::vector<ColumnInfo> columns;
};

}  // namespace

struct JetFile::Handle {
  MdbHandle* mdb = nullptr;
  size_t bindSize = 0;         // the longest value handed on; longer memo texts are cut
  std::vector<uint8_t> bytes;  // the file in memory, when opened from bytes; libmdb reads it in place
  // The body runs before the members are destroyed, so libmdb is closed while the bytes it reads
  // still exist.
  ~Handle() {
    if (mdb) mdb_close(mdb);
  }
  // Also catches a failed open, which leaves mdb null. The size is capped at INT_MAX because
  // libmdb reports value lengths as int.
  bool prepare(size_t bind) {
    if (!mdb || bind == 0 || bind > size_t(INT_MAX) || !mdb_read_catalog(mdb, MDB_ANY)) return false;
    mdb_set_date_fmt(mdb, "%Y/%m/%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb);
    mdb_set_bind_size(mdb, bind);
    bindSize = bind;
    return true;
  }
};

JetFile::JetFile(std::unique_ptr<Handle> handle) : mHandle(std::move(handle)) {}
JetFile::~JetFile() = default;

std::unique_ptr<JetFile> JetFile::open(const char* path, size_t bindSize) {
  auto handle = std::make_unique<Handle>();
  handle->mdb = mdb_open(path, MDB_NOFLAGS);
  if (!handle->prepare(bindSize)) return nullptr;
  return std::unique_ptr<JetFile>(new JetFile(std::move(handle)));
}

std::unique_ptr<JetFile> JetFile::openBytes(const uint8_t* data, size_t size, size_t bindSize) {
  if (size == 0) return nullptr;
  auto handle = std::make_unique<Handle>();
  // The copy frees the caller's data for other use; it must be filled before the open and not
  // resized afterwards, since libmdb keeps its address.
  handle->bytes.assign(data, data + size);
  handle->mdb = mdb_open_buffer(handle->bytes.data(), handle->bytes.size(), MDB_NOFLAGS);
  if (!handle->prepare(bindSize)) return nullptr;
  return std::unique_ptr<JetFile>(new JetFile(std::move(handle)));
}

size_t JetFile::tableCount() const {
  return userTables(mHandle->mdb).size();
}

bool JetFile::writeCatalogue(RowStreamWriter& out) {
  // Everything is gathered before the first write, so an unreadable table yields a lone fail tag
  // and no half catalogue.
  std::vector<TableInfo> tables;
  for (MdbCatalogEntry* entry : userTables(mHandle->mdb)) {
    const TableDefPtr def = readDefinition(entry);
    if (!def) {
      out.tag(FailTag);
      return false;
    }
    TableInfo& table = tables.emplace_back();
    table.name = nameOf(entry->object_name, sizeof entry->object_name);
    // The count stored in the table's definition; no rows are read for it.
    table.rows = def->num_rows;
    for (unsigned i = 0; i < def->num_cols; ++i) {
      const MdbColumn* c = column(*def, i);
      table.columns.push_back({std::string(nameOf(c->name, sizeof c->name)), uint8_t(c->col_type)});
    }
  }
  out.number(tables.size());
  for (const TableInfo& table : tables) {
    out.name(table.name);
    out.number(table.rows);
    out.number(table.columns.size());
    for (const ColumnInfo& c : table.columns) {
      out.name(c.name);
      out.number(c.type);
    }
  }
  out.tag(EndTag);
  return true;
}

bool JetFile::writeRows(size_t table, RowStreamWriter& out) {
  MdbHandle* mdb = mHandle->mdb;
  const size_t bindSize = mHandle->bindSize;
  const std::vector<MdbCatalogEntry*> tables = userTables(mdb);
  // An index past the last table gives no definition and ends in the fail tag below.
  const TableDefPtr def = table < tables.size() ? readDefinition(tables[table]) : nullptr;
  const unsigned count = def ? def->num_cols : 0;
  // libmdb writes every bound value with the handle's bind size as the limit.
  std::vector<std::unique_ptr<char[]>> buffers;
  // Sized once up front: libmdb keeps pointers to these elements, which growth would invalidate.
  std::vector<int> lengths(count, 0);
  bool bound = def != nullptr;
  for (unsigned i = 0; bound && i < count; ++i) {
    // One byte more than the limit, for a terminator.
    buffers.push_back(std::make_unique_for_overwrite<char[]>(bindSize + 1));
    // libmdb numbers columns from 1.
    bound = mdb_bind_column(def.get(), int(i) + 1, buffers.back().get(), &lengths[i]) != -1;
  }
  bound = bound && mdb_rewind_table(def.get()) == 0;
  if (!bound) {
    out.tag(FailTag);
    return false;
  }
  while (out.ok() && mdb_fetch_row(def.get())) {
    out.tag(RowTag);
    for (unsigned i = 0; i < count; ++i) {
      const MdbColumn* c = column(*def, i);
      // With a bind size of 100, a reported length of -1 becomes 0 and one of 250 becomes 100, so
      // the read stays inside the buffer.
      const size_t length = std::min(size_t(std::max(lengths[i], 0)), bindSize);
      // A date's stored value, when libmdb located its 8 bytes on the page it holds.
      const bool stored =
          c->cur_value_len == 8 && c->cur_value_start >= 0 && size_t(c->cur_value_start) + 8 <= sizeof mdb->pg_buf;
      // Empty values and OLE columns go out as null. A date goes out as its stored 8 bytes if they
      // lie wholly within the page buffer, otherwise as the text formatted by libmdb.
      if (length == 0 || c->col_type == MDB_OLE)
        out.nullValue();
      else if (c->col_type == MDB_DATETIME && stored)
        out.dateValue(mdb->pg_buf + c->cur_value_start);
      else
        out.textValue(buffers[i].get(), length);
    }
  }
  out.tag(EndTag);
  return true;
}

}  // namespace jetrows
