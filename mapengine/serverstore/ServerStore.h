#pragma once
// The server store: a library in a schema of the register's PostgreSQL database, read and written
// through the register's connection (ServerLibrary.h, ServerDataset.h), so that a unit of work's
// library and register commit as one transaction. The change counter is a row of the catalogue, the
// changed rows carry stamps and the deletions are listed (ServerMirror.h). For the engine's own
// classes.

#include "mapengine/FigureChecks.h"
#include "mapengine/LibraryStore.h"

#include <optional>

struct sqlite3;

namespace db {
class ServerStream;
}

namespace mapengine {

class MirrorBuilder;
class ServerMirror;

class ServerStore final : public LibraryStore {
 public:
  /// The store of a location of the server's form ("odbc:<schema>", ServerLocation.h) reached through
  /// connection, which keeps the copy of its figures in copyFolder; nullopt for a text of another form.
  static std::optional<StoreFor> at(const QString& text, db::Connection* connection, const QString& copyFolder);
  /// The store of the library in schema, read and written through server (which must outlive it).
  ServerStore(db::Connection& server, const QString& schema, const QString& copyFolder);
  ~ServerStore() override;

  db::ReadResult<MapError> makeEmpty() override;  // the server's making, ServerLibrary.cpp
  QString accessProblem(const QString& user) override;
  MapOutcome open(LibraryState& state, const ReadCatalogue& readCatalogue) override;
  db::DbResult openAttributeDatabase(db::Connection& connection) const override;

  db::ReadResult<bool> moved(LibraryState& state) override;
  void noteLooked(LibraryState&) override {}
  db::ReadResult<ChangeCounter::Head> head(LibraryState& state) override;
  db::ReadResult<std::vector<ChangeCounter::Changed>> since(LibraryState& state, qint64 count) override;
  Failure prepareChanges(LibraryState&) override { return std::nullopt; }
  Failure noteChange(LibraryState&, qint64) override { return std::nullopt; }  // the server's triggers stamp the rows
  db::ReadResult<qint64> raise(LibraryState& state) override;

  Failure beginWrite(LibraryState& state, bool withAttributes) override;
  WriteLock lockForWrite(LibraryState& state) override;  // the library's lock covers its schema
  Failure endWrite(LibraryState& state, bool keep) override;
  bool outsideWrites(const LibraryState& state) const override;
  std::shared_ptr<void> oneRead(LibraryState& state) override;
  void forgetReads(LibraryState& state) override;

  void bringUpFigures(const LibraryState& state) override;
  StoredFigures* storedFigures(const LibraryState& state) const override;
  std::optional<bool> forEachFigure(const LibraryState& state, const LayerRecord& layer,
                                    const std::function<void(qint64 oid, const Figure& figure)>& visit) override;
  std::optional<int> copyPercent() const override;

  bool readCatalog(const LibraryState& state, const CatalogQuery& query,
                   const std::function<void(const CatalogRow&)>& readRow) override;
  Failure deleteEntityRows(LibraryState& state, qint64 layerId) override;

  bool attributesAttached(const LibraryState&) const override { return true; }  // the schema's own tables
  Failure attachAttributes(const LibraryState&) override { return std::nullopt; }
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
  /// Opens the copy once it stands whole (built before, or just by the builder; the first opening
  /// of this library's copy checked); otherwise the builder is started (once per counter a build
  /// failed at) and the server answers. True when the copy is open.
  bool openCopy(const LibraryState& state);
  /// Brings the copy up to what the program last noted of the server (bringUpFigures without the reader).
  void bringUpCopy(const LibraryState& state);
  /// The rows of integer columns of a whole catalogue table, the fastest way the server has.
  bool readIntegers(const CatalogQuery& query, const std::function<void(const CatalogRow&)>& readRow);
  /// The builder started for a copy to be built whole, behind the reads.
  void startBuild(const LibraryState& state);
  /// True when the copy is open and carries every change the program noted of the server.
  bool inStep(const LibraryState& state) const;
  /// The copy's file the direct reader reads, when it can be read now; nullptr otherwise.
  sqlite3* figuresFile(const LibraryState& state) const;
  /// How the direct reader checks the copy's rows (FigureChecks.h).
  FigureChecks figureChecks();

  // An attribute table of the schema, qualified and quoted.
  QString attributeTable(const QString& table) const;
  /// The stream to the server for the reads of whole layers, opened at the first (again after a
  /// loss); nullptr when the server refuses it (said once in VOR.LOG) or the connection is lost.
  db::ServerStream* stream();

  db::Connection& mServer;
  QString mSchema;
  QString mCopyFolder;                      // the folder of the copy on this machine ("" for none)
  std::unique_ptr<ServerMirror> mMirror;    // the copy of the figures on this machine, once opened
  std::unique_ptr<MirrorBuilder> mBuilder;  // the copy being built whole behind the reads
  std::unique_ptr<db::ServerStream> mStream;
  bool mStreamRefused = false;
  bool mMirrorUnusable = false;  // the folder's rights refuse the copy: not tried again while the library is open
  bool mMirrorChecked = false;   // the copy was checked when it was first opened
  bool mMirrorDamaged = false;   // the reader found the copy damaged: it is read no more, and built anew
  qint64 mMirrorFailedAt = -2;   // the noted counter a catch-up or build failed at (tried again when it moves)
};

}  // namespace mapengine
