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
  sqlite3* figuresFile(const LibraryState& state) const override;
  void forgetReads(LibraryState&) override {}
  bool looksCheaply() const override { return true; }
  bool connectionLost() const override { return false; }

  bool eachCatalogRow(const LibraryState& state, const char* sql, const char* table,
                      const std::function<void(const CatalogRow&)>& readRow) override;
  bool eachIntegerRow(const LibraryState& state, const QStringList& columns, const char* table,
                      const std::function<void(const CatalogRow&)>& readRow) override;
  Failure deleteEntityRows(LibraryState& state, qint64 layerId) override;

  bool attributesAttached(const LibraryState& state) const override;
  Failure attachAttributes(const LibraryState& state, const QString& path) override;
  Failure makeAttributeTable(const LibraryState& state, const QString& table,
                             const std::vector<AttributeField>& fields) override;
  Failure addAttributeField(const LibraryState& state, const QString& table, const AttributeField& field) override;
  Failure makeAttributeIndex(const LibraryState& state, const QString& index, const QString& table,
                             const QString& column, bool unique) override;
  Failure dropAttributeTable(const LibraryState& state, const QString& table) override;
  db::ReadResult<QStringList> attributeTables(const LibraryState& state) override;
  db::ReadResult<QStringList> attributeColumns(const LibraryState& state, const QString& table) override;
  Failure insertAttributeRow(const LibraryState& state, const QString& table, const QStringList& columns,
                             const QVariantList& values) override;
  Failure deleteAttributeRows(const LibraryState& state, const QString& table, const QString& keyColumn,
                              const QVariant& key) override;
  Failure eachAttributeRow(const LibraryState& state, const AttributeQuery& query,
                           const std::function<void(const QStringList&)>& readRow) override;

  db::ReadResult<qint64> addJournalEntry(const LibraryState& state, const QString& label,
                                         const QString& cases) override;
  db::ReadResult<bool> removeJournalEntry(const LibraryState& state, qint64 id) override;
  db::ReadResult<QList<QStringList>> journalEntries(const LibraryState& state) override;

  QString folder(const LibraryState& state) const override;
  QString name(const LibraryState& state) const override;
  QString attributeDatabasePath(const LibraryState& state) const override;

  bool takesRegister(const db::Connection&) const override { return true; }
  bool keepsJournal() const override { return true; }

 private:
  // One statement of the file's connection (values bound as ?1, ?2, ...), in the file store's SQL.
  static Failure run(const LibraryState& state, const QString& sql, const QVariantList& values = {});
  // Each row of a query, every value as text (Null as a null text).
  static Failure eachRow(const LibraryState& state, const QString& sql, const QVariantList& values,
                         const std::function<void(const QStringList&)>& readRow);
};

}  // namespace mapengine
