#pragma once
// The file store: a library in a GeoPackage file, read and written through the file's own SQLite
// connection (GDAL's), with its attribute database attached to that connection (mrr_attr), so that
// figures and attribute rows commit as one. The change counter and the list of changed entities are
// tables of the file (FileChanges.h). For the engine's own classes.

#include "mapengine/LibraryStore.h"

namespace mapengine {

class FileStore final : public LibraryStore {
 public:
  db::ReadResult<bool> moved(LibraryState& state) override;
  void noteLooked(LibraryState& state) override;
  db::ReadResult<ChangeCounter::Head> head(LibraryState& state) override;
  db::ReadResult<std::vector<ChangeCounter::Changed>> since(LibraryState& state, qint64 count) override;
  Failure prepareChanges(LibraryState& state) override;
  Failure noteChange(LibraryState& state, qint64 oid) override;
  db::ReadResult<qint64> raise(LibraryState& state) override;
  bool countsEveryWrite() const override { return false; }

  QString attributeLockTable(LibraryState& state) override;
  WriteLock lockForWrite(LibraryState& state, const QString& attributeTable) override;
  bool outsideWrites(const LibraryState& state) const override;
  std::shared_ptr<void> oneRead(LibraryState& state) override;
  sqlite3* figuresFile(const LibraryState& state) override;
  void forgetReads(LibraryState&) override {}
  bool looksCheaply() const override { return true; }
  bool connectionLost() const override { return false; }

  bool eachCatalogRow(const LibraryState& state, const char* sql, const char* table,
                      const std::function<void(const CatalogRow&)>& readRow) override;
  bool eachIntegerRow(const LibraryState& state, const QStringList& columns, const char* table,
                      const std::function<void(const CatalogRow&)>& readRow) override;
  Failure deleteEntityRows(LibraryState& state, qint64 layerId) override;

  bool attributesAttached(const LibraryState& state) const override;
  Failure executeAttributes(const LibraryState& state, const QString& sql, const QVariantList& values) override;
  Failure eachAttributeRow(const LibraryState& state, const QString& sql, const QVariantList& values,
                           const std::function<void(const QStringList&)>& readRow) override;

  QString folder(const LibraryState& state) const override;
  QString name(const LibraryState& state) const override;
  QString attributeDatabasePath(const LibraryState& state) const override;

  bool takesRegister(const db::Connection&) const override { return true; }
  bool keepsJournal() const override { return true; }
};

}  // namespace mapengine
