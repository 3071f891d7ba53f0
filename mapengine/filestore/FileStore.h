#pragma once
// The file store: a library in a GeoPackage file, read and written through the file's own SQLite
// connection (GDAL's dataset of the file), with its attribute database attached to that connection
// (mrr_attr), so that figures and attribute rows commit as one. The change counter and the list of
// changed entities are tables of the file (FileChanges.h). For the engine's own classes.

#include "mapengine/LibraryStore.h"

#include <optional>

struct sqlite3;

namespace mapengine {

class FileStore final : public LibraryStore {
 public:
  /// The store of the library file at path (the kinds' last: a file store takes any text).
  static std::unique_ptr<LibraryStore> at(const QString& path);
  /// What a clerk is told should the library file at path not open.
  static QString cannotOpen(const QString& path);
  explicit FileStore(const QString& path);

  db::ReadResult<MapError> makeEmpty() override;  // the file's making, FileMaking.cpp
  QString accessProblem(const QString&) override { return {}; }
  MapOutcome open(LibraryState& state, const ReadCatalogue& readCatalogue) override;
  db::DbResult openAttributeDatabase(db::Connection& connection) const override;

  db::ReadResult<bool> moved(LibraryState& state) override;
  void noteLooked(LibraryState& state) override;
  db::ReadResult<ChangeCounter::Head> head(LibraryState& state) override;
  db::ReadResult<std::vector<ChangeCounter::Changed>> since(LibraryState& state, qint64 count) override;
  Failure prepareChanges(LibraryState& state) override;
  Failure noteChange(LibraryState& state, qint64 oid) override;
  db::ReadResult<qint64> raise(LibraryState& state) override;

  Failure beginWrite(LibraryState& state, bool withAttributes) override;
  WriteLock lockForWrite(LibraryState& state) override;
  Failure endWrite(LibraryState& state, bool keep) override;
  bool outsideWrites(const LibraryState& state) const override;
  std::shared_ptr<void> oneRead(LibraryState& state) override;
  void forgetReads(LibraryState&) override {}

  void bringUpFigures(const LibraryState& state) override;
  StoredFigures* storedFigures(const LibraryState& state) const override;
  std::optional<bool> forEachFigure(const LibraryState&, const LayerRecord&,
                                    const std::function<void(qint64, const Figure&)>&) override {
    return std::nullopt;
  }
  std::optional<int> copyPercent() const override { return std::nullopt; }

  bool readCatalog(const LibraryState& state, const CatalogQuery& query,
                   const std::function<void(const CatalogRow&)>& readRow) override;
  Failure deleteEntityRows(LibraryState& state, qint64 layerId) override;

  bool attributesAttached(const LibraryState& state) const override;
  Failure attachAttributes(const LibraryState& state) override;
  Failure makeAttributeTable(const LibraryState& state, const QString& table,
                             const std::vector<AttributeField>& fields) override;
  Failure addAttributeField(const LibraryState& state, const QString& table, const AttributeField& field) override;
  Failure makeAttributeIndex(const LibraryState& state, const QString& index, const QString& table,
                             const QString& column, bool unique) override;
  Failure dropAttributeTable(const LibraryState& state, const QString& table) override;
  db::ReadResult<QStringList> attributeTables(const LibraryState& state) override;
  db::ReadResult<std::vector<AttributeColumn>> attributeColumns(const LibraryState& state,
                                                                const QString& table) override;
  Failure insertAttributeRows(const LibraryState& state, const QString& table, const QStringList& columns,
                              const std::vector<QVariantList>& rows) override;
  Failure deleteAttributeRows(const LibraryState& state, const QString& table, const QString& keyColumn,
                              const QVariant& key) override;
  Failure eachAttributeRow(const LibraryState& state, const AttributeQuery& query,
                           const std::function<void(const QStringList&)>& readRow) override;

  db::ReadResult<qint64> addJournalEntry(const LibraryState& state, const QString& label,
                                         const QString& cases) override;
  db::ReadResult<bool> removeJournalEntry(const LibraryState& state, qint64 id) override;
  db::ReadResult<QList<QStringList>> journalEntries(const LibraryState& state) override;

 private:
  /// The SQLite connection of the file; nullptr while none is open.
  sqlite3* db() const;
  /// Why the file's connection refused the last call.
  QString fileError() const;
  /// One attempt of open(): opens the file and reads its catalogue.
  MapOutcome openOnce(LibraryState& state, const ReadCatalogue& readCatalogue);
  // One statement of the file's connection (values bound as ?1, ?2, ...), in the file store's SQL.
  Failure run(const QString& sql, const QVariantList& values = {}) const;
  // One statement run for each row of values.
  Failure runEach(const QString& sql, const std::vector<QVariantList>& rows) const;
  // Each row of a query, every value as text (Null as a null text).
  Failure eachRow(const QString& sql, const QVariantList& values,
                  const std::function<void(const QStringList&)>& readRow) const;

  qint64 mDataVersion = -1;       // the file's data version when this program last looked at it (-1: none)
  bool mChangeListReady = false;  // the file keeps its list of changes (FileChanges.h)
  QString mLockTable;             // the attached attribute table whose lock the open write takes ("" for none)
};

}  // namespace mapengine
