#pragma once
// Reads a genuine Jet 3 or Jet 4 database file of an old register, read only, through the Jet reader
// program (jetrows), which runs libmdb (mdbtools) in a process of its own for each read: a damaged
// file that crashes the library ends the reader, and this reader reports the file as unreadable.
// The catalogue (tables, their columns and row counts) is read once when the file opens; a file whose
// catalogue or table definitions cannot be read does not open. Jet 3 text is read as CP936. Dates
// arrive from their stored value. libmdb checks no database password. A zero-length value reads as
// Null (libmdb does not tell the two apart); OLE objects read as Null. Memo texts are read up to
// 256 KiB (UTF-8).

#include "common/core/upgrade/SourceReader.h"

namespace relmor {

class JetRowsProcess;

class MdbSourceReader : public upgrade::SourceReader {
 public:
  ~MdbSourceReader() override;
  /// Opens the file; the failure when the reader cannot read it.
  static upgrade::OpenedReader open(const QString& path);

  QStringList tables() override;
  std::vector<upgrade::SourceColumn> columns(const QString& table) override;
  qint64 rowCount(const QString& table) override;
  /// Fails when the reader cannot read the table to its end; the rows visited before stay visited.
  db::DbResult forEachRow(const QString& table, const std::function<bool(const db::Record&)>& visit) override;

  /// The ADO type number of a Jet column type (jetrows::JetType), as Access reported it.
  static int adoTypeOfJet(int jetType);
  /// A value of a column as libmdb writes it as text, turned into the value type the readers give
  /// (see SourceReader). An empty text is Null.
  static QVariant valueOfText(const QString& text, int jetType);
  /// The same from the UTF-8 bytes of the text as the reader sends them; plain decimal numbers are
  /// read from the bytes without a QString between.
  static QVariant valueOfUtf8(const char* data, qsizetype size, int jetType);

 private:
  struct Table;
  MdbSourceReader() = default;
  bool readCatalogue(JetRowsProcess& in);
  const Table* table(const QString& name) const;

  QString mPath;
  std::vector<Table> mTables;
};

}  // namespace relmor
