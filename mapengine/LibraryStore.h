#pragma once
// The one contract between the map library and the store that holds it, as a data provider or a
// driver: the file store (filestore/: a GeoPackage with its attribute database attached) and the
// server store (serverstore/: a schema of the register's PostgreSQL database) each implement it,
// and nothing above it asks which store it is on. A store owns what the library is reached through:
// its connection, the GDAL dataset of the figures and the catalogue, the direct reader of its
// figures and, on the server, the copy on this machine; each speaks its own SQL, and no handle,
// statement or SQL text of a store crosses this interface. A store is made from the library's
// location by the one place that knows the kinds of store (LibraryStores.h); mapengine/README.md
// says what a new store takes. For the engine's own classes.
//
// Every call of an open store takes the library's state, whose store this is; a call that fails
// gives why with its result.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "mapengine/AttributeFields.h"
#include "mapengine/ChangeList.h"
#include "mapengine/GdalHandles.h"
#include "mapengine/MapTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace mapengine {

struct Figure;
struct LayerRecord;
struct LibraryState;
class StoredFigures;

/// One row of a catalogue read, as the store hands it over (valid during the call only).
class CatalogRow {
 public:
  virtual qint64 integer(int column) const = 0;
  virtual double real(int column) const = 0;
  virtual QString text(int column) const = 0;

 protected:
  ~CatalogRow() = default;
};

/// A read of one catalogue table: the columns in their order, of every row or of the rows whose
/// column `where` holds `equals`, in no set order. integers: every column an integer (null as 0),
/// which a store may hand over the fastest way it has (the entity index).
struct CatalogQuery {
  const char* table = nullptr;
  QStringList columns;
  QString where{};
  qint64 equals = 0;
  bool integers = false;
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
  /// Reads the catalogue of the dataset just opened into the state (the engine's own step).
  using ReadCatalogue = std::function<MapOutcome(LibraryState&)>;

  /// What the engine asks of a store instead of which store it is; fixed when the store is made.
  struct Traits {
    /// Every write raises the counter, so that a counter that did not move means nothing changed
    /// (false: an older program may have written without raising it).
    bool countsEveryWrite = false;
    /// A look for other programs' commits costs next to nothing (no round trip): reads look every
    /// time instead of at the library's catch-up interval.
    bool looksCheaply = false;
    /// A new library of this store is made under a work name beside its place and put there when
    /// whole (a file); otherwise it is made, or an empty one there filled, in one transaction of the
    /// location's connection.
    bool madeThroughWorkFile = false;
  };

  /// Where the library lies, as the programs name it; fixed when the store is made.
  struct Place {
    QString location;           // the library's location: a file's full path, "odbc:<schema>"
    QString folder;             // the folder of its files with a trailing separator; empty without one
    QString name;               // its name as the programs show it (a file's base name, a schema)
    QString attributeDatabase;  // the attribute database's file beside it; empty where the tables are the store's own
  };

  virtual ~LibraryStore();
  LibraryStore(const LibraryStore&) = delete;
  LibraryStore& operator=(const LibraryStore&) = delete;

  const Traits& traits() const { return mTraits; }
  const Place& place() const { return mPlace; }
  /// The connection whose transactions the library's writes join, so that one commit keeps a register
  /// written through it too (a unit of work then keeps no journal); nullptr for a store that commits
  /// apart from every register (a unit of work journals its cases then).
  db::Connection* joinedConnection() const { return mJoined; }
  /// True when the store was lost (the server's connection); the failed call's reason then says so
  /// in the program's words.
  bool connectionLost() const;
  /// The dataset of the figures and the catalogue (GDAL), while the store is open; nullptr before
  /// it opened, after a failed opening, or once closed.
  GDALDataset* dataset() const { return mDataset.get(); }

  // --- the store as a place, before a library is opened there ---
  /// Makes a new, empty library where the store lies (MapLibrary::createEmpty). The verdict: None,
  /// AlreadyExists, InvalidName; or the store's reason when it refused (nothing left behind).
  virtual db::ReadResult<MapError> makeEmpty() = 0;
  /// What the connection's login lacks to use the library (a right on a table or a function, an
  /// extension), in the user's words naming the login as user; "" when nothing is missing or the
  /// store has no rights to check.
  virtual QString accessProblem(const QString& user) = 0;

  // --- opening ---
  /// Opens the store's dataset (or opens it anew, after a write changed its tables or other programs
  /// changed its layers) and reads the catalogue into the state through readCatalogue, as one state
  /// of the store. On failure no dataset is left open, with why (MapError flags of MapLibrary::open).
  virtual MapOutcome open(LibraryState& state, const ReadCatalogue& readCatalogue) = 0;
  /// Opens a connection of the library's attribute tables as the program's SQL reaches them by their
  /// plain names: the attribute database file, or a second connection of the same login whose names
  /// find the library's own tables first. The store's reason when it cannot.
  virtual db::DbResult openAttributeDatabase(db::Connection& connection) const = 0;

  // --- the change counter and what changed since a count (ChangeCounter.h says what each means) ---
  virtual db::ReadResult<bool> moved(LibraryState& state) = 0;
  virtual void noteLooked(LibraryState& state) = 0;
  virtual db::ReadResult<ChangeCounter::Head> head(LibraryState& state) = 0;
  virtual db::ReadResult<std::vector<ChangeCounter::Changed>> since(LibraryState& state, qint64 count) = 0;
  virtual Failure prepareChanges(LibraryState& state) = 0;
  virtual Failure noteChange(LibraryState& state, qint64 oid) = 0;
  virtual db::ReadResult<qint64> raise(LibraryState& state) = 0;

  // --- writes and reads among programs (SharedFile.h, WriteScope.h) ---
  /// Begins the transaction of a write (withAttributes: its lock will cover the attached attribute
  /// tables too). While it is open the store commits nothing but the write's own commit: where the
  /// store ends a transaction by itself after a failed statement, what follows is refused and the
  /// write fails.
  virtual Failure beginWrite(LibraryState& state, bool withAttributes) = 0;
  /// Inside a transaction just begun: takes the library's write lock, waiting for another program's
  /// write up to the state's busy timeout.
  virtual WriteLock lockForWrite(LibraryState& state) = 0;
  /// Ends the write's transaction: commits it (keep), or rolls it back. A commit that finds the
  /// transaction already ended by the store commits nothing and says so.
  virtual Failure endWrite(LibraryState& state, bool keep) = 0;
  /// True when no write and no transaction of this program is open on the store.
  virtual bool outsideWrites(const LibraryState& state) const = 0;
  /// Opens one read transaction, so that several reads see one state of the store; closed when
  /// the returned object goes (nullptr when none could be opened, the reads then go on without).
  virtual std::shared_ptr<void> oneRead(LibraryState& state) = 0;
  /// After a catch-up: forgets what the store's readers kept of the rows read before.
  virtual void forgetReads(LibraryState& state) = 0;

  // --- the figures read straight (StoredFigures.h) ---
  /// Outside every write: brings the file the direct reader of figures reads up to what the program
  /// last noted of the store (a copy on this machine: opened once built, the builder started when
  /// there is none, caught up with the store's changes), and the reader onto it.
  virtual void bringUpFigures(const LibraryState& state) = 0;
  /// The direct reader of the figures as it stands: of the library file, or of a copy on this
  /// machine in step with what the program last noted of the store; nullptr when none can be used
  /// now (the figures are then read through the dataset). Reads nothing.
  virtual StoredFigures* storedFigures(const LibraryState& state) const = 0;
  /// Lets go of the direct reader's statements (before the dataset is closed or replaced).
  void dropStoredFigures();
  /// True while a read of the direct reader is under way (the state must not be replaced then).
  bool readsUnderWay() const;
  /// While storedFigures gives none, outside every write: hands every figure of a persistent layer's
  /// table to visit in ascending OID order (valid during the call only), read in one pass the fastest
  /// way the store has besides its dataset (the server's rows streamed); nullopt when it has none now
  /// (the caller reads through the dataset), false when the read failed part way (the caller drops
  /// what it was handed).
  virtual std::optional<bool> forEachFigure(const LibraryState& state, const LayerRecord& layer,
                                            const std::function<void(qint64 oid, const Figure& figure)>& visit) = 0;
  /// While a copy on this machine is built behind the reads: the share of its figures copied, in
  /// percent (0–99); nullopt otherwise (no copy being built, or a store without one).
  virtual std::optional<int> copyPercent() const = 0;

  // --- the catalogue (its writes go through the dataset) ---
  /// Hands each row of a catalogue read to readRow; false when the store cannot be read to the end.
  virtual bool readCatalog(const LibraryState& state, const CatalogQuery& query,
                           const std::function<void(const CatalogRow&)>& readRow) = 0;
  /// Inside a write: deletes the entity index's rows of a layer.
  virtual Failure deleteEntityRows(LibraryState& state, qint64 layerId) = 0;

  // --- the attribute tables (names as the callers write them; each store quotes and folds them) ---
  /// True when the attribute tables can be written in the library's own transaction.
  virtual bool attributesAttached(const LibraryState& state) const = 0;
  /// Outside a write: joins the attribute database beside the library to the library's connection;
  /// nothing for a store whose attribute tables are its own.
  virtual Failure attachAttributes(const LibraryState& state) = 0;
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
  /// The columns of a table in their order with their declared types, as the store holds them; empty
  /// when there is none.
  virtual db::ReadResult<std::vector<AttributeColumn>> attributeColumns(const LibraryState& state,
                                                                        const QString& table) = 0;
  /// Adds rows: values in the order of the columns.
  virtual Failure insertAttributeRows(const LibraryState& state, const QString& table, const QStringList& columns,
                                      const std::vector<QVariantList>& rows) = 0;
  /// Deletes the rows whose keyColumn holds key; every row when keyColumn is empty.
  virtual Failure deleteAttributeRows(const LibraryState& state, const QString& table, const QString& keyColumn,
                                      const QVariant& key) = 0;
  /// Hands each row of a read to readRow, each value as text (Null as a null text).
  virtual Failure eachAttributeRow(const LibraryState& state, const AttributeQuery& query,
                                   const std::function<void(const QStringList&)>& readRow) = 0;

  // --- the unit of work's journal (a store without a joined connection; the others keep none) ---
  /// Inside a write: adds an entry (making the journal when missing) and gives its id.
  virtual db::ReadResult<qint64> addJournalEntry(const LibraryState& state, const QString& label,
                                                 const QString& cases) = 0;
  /// Inside a write: removes an entry; true when it was there.
  virtual db::ReadResult<bool> removeJournalEntry(const LibraryState& state, qint64 id) = 0;
  /// The entries (id, label, cases), oldest first; none when there is no journal.
  virtual db::ReadResult<QList<QStringList>> journalEntries(const LibraryState& state) = 0;

 protected:
  LibraryStore(const Traits& traits, const Place& place, db::Connection* joined = nullptr);

  // Declared in this order: the reader's statements are finalized before the dataset closes.
  GdalDatasetPtr mDataset;
  std::unique_ptr<StoredFigures> mStored;

 private:
  Traits mTraits;
  Place mPlace;
  db::Connection* mJoined;
};

/// A store made for a location, not yet open; or why none could be (refusal: NotALibrary for a name
/// the store does not take, NotOpen for a store that needs a connection it was not given).
struct StoreFor {
  std::unique_ptr<LibraryStore> store;
  MapOutcome refusal;
  QString text;  // the location in the store's own spelling ("odbc:<schema>"; a file's path as given)
  /// What a clerk is told should the library there not open, in the store's words.
  QString cannotOpen;
};

}  // namespace mapengine
