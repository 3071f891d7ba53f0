#pragma once
// Reads a genuine Jet 3 or Jet 4 database file of an old register through libmdb (mdbtools), read
// only. Jet 3 text is read as CP936. Dates are taken from their stored value (libmdb's text form
// loses every date before 1899-12-30). libmdb checks no database password. A zero-length value reads
// as Null (libmdb does not tell the two apart); OLE objects read as Null. Memo texts are read up to
// 256 KiB (UTF-8).

#include "common/core/upgrade/SourceReader.h"

namespace relmor {

class MdbSourceReader : public SourceReader {
 public:
  ~MdbSourceReader() override;
  /// Opens the file; nullptr and *error when libmdb cannot read it.
  static std::unique_ptr<MdbSourceReader> open(const QString& path, db::DbResult* error);

  QStringList tables() override;
  std::vector<SourceColumn> columns(const QString& table) override;
  qint64 rowCount(const QString& table) override;
  db::DbResult forEachRow(const QString& table, const std::function<bool(const db::Record&)>& visit) override;

  /// The ADO type number of a libmdb column type (MDB_TEXT, MDB_DATETIME ...), as Access reported it.
  static int adoTypeOfJet(int jetType);
  /// A value of a column as libmdb writes it into a bound buffer, turned into the value type the
  /// readers give (see SourceReader). An empty text is Null.
  static QVariant valueOfText(const QString& text, int jetType);

 private:
  MdbSourceReader() = default;
  struct Handle;
  std::unique_ptr<Handle> mHandle;
};

}  // namespace relmor
