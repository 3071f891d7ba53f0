#pragma once
// The one contract between the map library and the store that holds it, as a data provider or a
// driver: the file store (filestore/: a GeoPackage with its attribute database attached) and the
// server store (serverstore/: a schema of the register's PostgreSQL database) each implement it,
// and nothing above it asks which store it is on. Each store speaks its own SQL. For the engine's
// own classes; mapengine/README.md says where a new store goes.
//
// Every call takes the library's state, whose store this is; a call that fails gives why with its
// result. The figures themselves are read and written through the state's GDAL dataset,
// which the store provides when the library opens.

#include "common/core/db/ReadResults.h"
#include "mapengine/AttributeFields.h"
#include "mapengine/ChangeList.h"
#include "mapengine/FigureChecks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {
class Connection;
class Record;
}  // namespace db

namespace mapengine {

struct Figure;
struct LayerRecord;
struct LibraryState;

/// One row of a catalogue read, as the store hands it over.
class CatalogRow {
 public:
  explicit CatalogRow(sqlite3_stmt* statement) : mStatement(statement) {}
  explicit CatalogRow(const db::Record& record) : mRecord(&record) {}
  explicit CatalogRow(const qint64* integers) : mIntegers(integers) {}
  qint64 integer(int column) const;
  double real(int column) const;
  QString text(int column) const;

 private:
  sqlite3_stmt* mStatement = nullptr;
  const db::Record* mRecord = nullptr;
  const qint64* mIntegers = nullptr;  // a row of integers unpacked from a block
};

/// What asking for the write lock gave.
struct WriteLock {
  bool taken = false;
  bool busy = false;       // another program held it: the transaction should be rolled back, and may be tried again
  QString failure;         // why it was not taken
  bool waitedOut = false;  // busy after the store waited its whole bound itself: not tried again
};

class LibraryStore {
 public:
  /// What the store said when a call failed; nullopt when it did not.
  using Failure = std::optional<QString>;

  virtual ~LibraryStore() = default;

  // --- the change counter and what changed since a count (ChangeCounter.h says what each means) ---
  virtual db::ReadResult<bool> moved(LibraryState& state) = 0;
  virtual void noteLooked(LibraryState& state) = 0;
  virtual db::ReadResult<ChangeCounter::Head> head(LibraryState& state) = 0;
  virtual db::ReadResult<std::vector<ChangeCounter::Changed>> since(LibraryState& state, qint64 count) = 0;
  virtual Failure prepareChanges(LibraryState& state) = 0;
  virtual Failure noteChange(LibraryState& state, qint64 oid) = 0;
  virtual db::ReadResult<qint64> raise(LibraryState& state) = 0;
  /// True when every write raises the counter, so that a counter that did not move means nothing
  /// changed; false when an older program may have written without raising it.
  virtual bool countsEveryWrite() const = 0;

  // --- sharing among programs (SharedFile.h) ---
  /// A table of the attribute tables whose lock a write of attribute rows takes besides the
  /// library's; empty when the library's own lock covers them. Read outside a write.
  virtual QString attributeLockTable(LibraryState& state) = 0;
  /// Inside a transaction just begun: takes the library's write lock (and that of attributeTable),
  /// waiting for another program's write up to the state's busy timeout.
  virtual WriteLock lockForWrite(LibraryState& state, const QString& attributeTable) = 0;
  /// True when no write and no transaction of this program is open on the store.
  virtual bool outsideWrites(const LibraryState& state) const = 0;
  /// Opens one read transaction, so that several reads see one state of the store; closed when
  /// the returned object goes (nullptr when none could be opened, the reads then go on without).
  virtual std::shared_ptr<void> oneRead(LibraryState& state) = 0;
  /// Outside every write: brings the file the direct reader of figures reads up to what the program
  /// last noted of the store (a copy on this machine: opened once built, the builder started when
  /// there is none, caught up with the store's changes). Nothing for a store read in its own file.
  virtual void bringUpFigures(const LibraryState&) {}
  /// The SQLite file the direct reader of figures reads (StoredFigures.h) as it stands: the library
  /// file, or a copy on this machine already in step with what the program last noted of the store;
  /// nullptr when none can be used now (the figures are then read through the dataset). Reads nothing.
  virtual sqlite3* figuresFile(const LibraryState& state) const = 0;
  /// How the direct reader checks what it reads of figuresFile (FigureChecks.h); none for a file
  /// that carries no means. A file found damaged is not given again.
  virtual FigureChecks figureChecks(const LibraryState&) { return {}; }
  /// While figuresFile gives none, outside every write: hands every figure of a persistent layer's
  /// table to visit in ascending OID order (valid during the call only), read in one pass the fastest
  /// way the store has besides its dataset (the server's rows streamed); nullopt when it has none now
  /// (the caller reads through the dataset), false when the read failed part way (the caller drops
  /// what it was handed).
  virtual std::optional<bool> forEachFigure(const LibraryState&, const LayerRecord&,
                                            const std::function<void(qint64 oid, const Figure& figure)>&) {
    return std::nullopt;
  }
  /// While a copy on this machine is built behind the reads: the share of its figures copied, in
  /// percent (0–99); nullopt otherwise (no copy being built, or a store without one).
  virtual std::optional<int> copyPercent() const { return std::nullopt; }
  /// After a catch-up: forgets what the store's readers kept of the rows read before.
  virtual void forgetReads(LibraryState& state) = 0;
  /// True when a look for other programs' commits costs next to nothing (no round trip), so that
  /// reads look every time instead of at the library's catch-up interval.
  virtual bool looksCheaply() const = 0;
  /// True when the store was lost (the server's connection); the failed call's reason then says so
  /// in the program's words.
  virtual bool connectionLost() const = 0;

  // --- the catalogue ---
  /// Rows of a query on one catalogue table (sql names the table %1, in the common subset of both
  /// SQL dialects); false when the store cannot be read to the end.
  virtual bool eachCatalogRow(const LibraryState& state, const char* sql, const char* table,
                              const std::function<void(const CatalogRow&)>& readRow) = 0;
  /// Rows of integer columns of a catalogue table (the first column the key).
  virtual bool eachIntegerRow(const LibraryState& state, const QStringList& columns, const char* table,
                              const std::function<void(const CatalogRow&)>& readRow) = 0;
  /// Inside a write: deletes the entity index's rows of a layer.
  virtual Failure deleteEntityRows(LibraryState& state, qint64 layerId) = 0;

  // --- the attribute tables (names as the callers write them; each store quotes and folds them) ---
  /// True when the attribute tables can be written in the library's own transaction.
  virtual bool attributesAttached(const LibraryState& state) const = 0;
  /// Outside a write: joins the attribute database at path to the library's connection; nothing
  /// for a store whose attribute tables are its own.
  virtual Failure attachAttributes(const LibraryState& state, const QString& path) = 0;
  /// Makes a table of the fields (at least one).
  virtual Failure makeAttributeTable(const LibraryState& state, const QString& table,
                                     const std::vector<AttributeField>& fields) = 0;
  /// Adds a column to an existing table.
  virtual Failure addAttributeField(const LibraryState& state, const QString& table, const AttributeField& field) = 0;
  /// Makes an index (named index) of one column of a table; unique refuses two rows of one value.
  virtual Failure makeAttributeIndex(const LibraryState& state, const QString& index, const QString& table,
                                     const QString& column, bool unique) = 0;
  /// Drops a table; an absent one is no failure.
  virtual Failure dropAttributeTable(const LibraryState& state, const QString& table) = 0;
  /// The names of the tables where the attribute tables lie, as the store holds them.
  virtual db::ReadResult<QStringList> attributeTables(const LibraryState& state) = 0;
  /// The columns of a table in their order, as the store holds them; empty when there is none.
  virtual db::ReadResult<QStringList> attributeColumns(const LibraryState& state, const QString& table) = 0;
  /// Adds one row: values in the order of the columns.
  virtual Failure insertAttributeRow(const LibraryState& state, const QString& table, const QStringList& columns,
                                     const QVariantList& values) = 0;
  /// Deletes the rows whose keyColumn holds key; every row when keyColumn is empty.
  virtual Failure deleteAttributeRows(const LibraryState& state, const QString& table, const QString& keyColumn,
                                      const QVariant& key) = 0;
  /// Hands each row of a read to readRow, each value as text (Null as a null text).
  virtual Failure eachAttributeRow(const LibraryState& state, const AttributeQuery& query,
                                   const std::function<void(const QStringList&)>& readRow) = 0;

  // --- the unit of work's journal (a store that keepsJournal; the others keep none) ---
  /// Inside a write: adds an entry (making the journal when missing) and gives its id.
  virtual db::ReadResult<qint64> addJournalEntry(const LibraryState& state, const QString& label,
                                                 const QString& cases) = 0;
  /// Inside a write: removes an entry; true when it was there.
  virtual db::ReadResult<bool> removeJournalEntry(const LibraryState& state, qint64 id) = 0;
  /// The entries (id, label, cases), oldest first; none when there is no journal.
  virtual db::ReadResult<QList<QStringList>> journalEntries(const LibraryState& state) = 0;

  // --- where the library lies ---
  /// The folder of the library's files, with a trailing separator; empty for a store without one.
  virtual QString folder(const LibraryState& state) const = 0;
  /// The library's name as the programs show it (a file's base name, a schema).
  virtual QString name(const LibraryState& state) const = 0;
  /// The path of the attribute database beside the library; empty where the attribute tables are
  /// the store's own.
  virtual QString attributeDatabasePath(const LibraryState& state) const = 0;

  // --- the unit of work ---
  /// True when a unit of work of this library may write the given register beside it.
  virtual bool takesRegister(const db::Connection& registerDb) const = 0;
  /// True when the library's commit is apart from the register's, so that the unit keeps a journal.
  virtual bool keepsJournal() const = 0;
};

}  // namespace mapengine
