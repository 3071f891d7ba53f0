#pragma once
// A genuine Jet 3 or Jet 4 database file of an old register, read through libmdb (mdbtools) and
// written out as a row stream (RowStream.h). Only the Jet reader program and its fuzz target use it:
// a damaged file can crash libmdb itself, which must never happen inside the maintenance tool.
//
// Jet 3 text is read in the code page the process sets for libmdb (MDB_JET3_CHARSET). Dates go out
// as their stored value (libmdb's text form loses every date before 1899-12-30). A zero-length value
// goes out as Null (libmdb does not tell the two apart); OLE objects as Null. Texts are cut at the
// bind size, 256 KiB unless told. libmdb checks no database password.

#include "relmor/jetrows/RowStreamWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace jetrows {

class JetFile {
 public:
  static constexpr size_t kDefaultBindSize = 256 * 1024;

  /// Opens the file read only; nullptr when libmdb cannot open it or read its catalogue. libmdb
  /// takes bindSize bytes for every value of a row, whatever its length.
  static std::unique_ptr<JetFile> open(const char* path, size_t bindSize = kDefaultBindSize);
  /// The same for a file's bytes in memory (copied).
  static std::unique_ptr<JetFile> openBytes(const uint8_t* data, size_t size, size_t bindSize = kDefaultBindSize);
  ~JetFile();
  JetFile(const JetFile&) = delete;
  JetFile& operator=(const JetFile&) = delete;

  /// Writes the user tables (system tables never), in catalogue order, with their row counts and
  /// columns, then the end tag. Every table's definition is read first: when one cannot be read,
  /// only the fail tag is written. False then.
  bool writeCatalogue(RowStreamWriter& out);
  /// The number of user tables in the catalogue.
  size_t tableCount() const;
  /// Writes the rows of the table at this place of the catalogue, then the end tag; the fail tag
  /// (and false) when there is no such table or its definition cannot be read.
  bool writeRows(size_t table, RowStreamWriter& out);

 private:
  struct Handle;
  explicit JetFile(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> mHandle;
};

}  // namespace jetrows
