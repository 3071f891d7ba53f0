#pragma once
// One unit of work over the stores of a case: the register (a database file or a server), the map
// library (a GeoPackage file) and the library's attribute database. Every write that spans them runs
// in one, and after any single failure (an error at any step, or the process ending between any two
// commits) the stores agree again.
//
// How:
// - Figures and attribute rows never disagree. The attribute database is attached to the library
//   file's own SQLite connection, and the unit writes its rows there, inside the library's write: the
//   figures and their rows are one SQLite transaction and one commit (over two files, with a
//   super-journal, so a kill during that commit also leaves both or neither).
// - The register cannot join that transaction (it may be a server), so the unit orders the commits
//   and keeps a journal. The figures of registration layers are derived data: each case's figure is
//   drawn from its coordinates in the register, in the layer its state names. The unit commits the
//   library first, with a journal entry in the same transaction naming the cases whose figures it
//   changed; then the register; then it removes the entry. An entry still there means the register
//   may not have what the map has: the cases are drawn again from the register as it stands. A unit
//   whose register commit fails does that at once; after a kill, the next start does it before
//   anything else (the program's login, through unfinished() and a unit that settles each entry).
//   Drawing again from the register is right whichever side of the register's commit the failure
//   fell on, so nothing needs to know which. A unit that finds its entry already gone after the
//   register's commit (another program's start sharing the library settled it in between) draws its
//   cases once more.
// - A library on the server whose register is the same connection needs no journal: the library's
//   write is a nested transaction of the register's, and the register's commit stores both at once
//   (a failure or a kill at any step leaves both or neither). Such a library takes no other register.
// - Units nest: a unit begun while another one of the library is open joins it (its statements run
//   in the same transactions, and a failure in it makes the outer one roll back), as db::Transaction
//   and MapLibrary::Batch do.
// - Tests arm a fault hook on a library, asked at every step boundary of its units; it can fail that
//   step, or end the process there (the kill test). Units of other libraries are not affected.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "mapengine/AttributeFields.h"
#include "mapengine/MapTypes.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace mapengine {

class MapLibrary;
struct LibraryState;
class WriteScope;

/// A case's figures in one registration layer: the attribute rows of that layer with its key
/// (申请序号) and the figures they name.
struct CaseRef {
  QString layer;
  QString key;
  bool operator==(const CaseRef&) const = default;
};

/// An unfinished unit: the cases whose figures must be drawn again from the register.
struct JournalEntry {
  qint64 id = 0;
  QString label;  // what the unit was doing, for the message
  QList<CaseRef> cases;
};

/// The step boundaries the fault hook is asked at.
enum class FaultPoint {
  Begin,                 // before anything is begun
  AttributeWrite,        // before each write of attribute rows
  BeforeLibraryCommit,   // the work is done, nothing committed
  BeforeRegisterCommit,  // the library (figures, rows, journal entry) is committed, the register not
  BeforeJournalClear     // both committed, the journal entry still there
};

enum class WorkStatus {
  Committed,        // every store holds the work
  NothingStored,    // a step failed before any commit: no store holds any of the work
  RegisterRefused,  // the register refused its commit after the library's; the cases were drawn again
                    // from the register, so no store holds any of the work
  RecoveryPending   // as RegisterRefused, but drawing again failed too: the map disagrees with the
                    // register for the journaled cases until the next start settles them
};

struct WorkOutcome {
  WorkStatus status = WorkStatus::NothingStored;
  QString failure;             // what failed (status other than Committed)
  db::DbResult registerError;  // !ok when the register refused to begin or to commit
  bool ok() const { return status == WorkStatus::Committed; }
};

class UnitOfWork {
 public:
  /// Draws the given cases again from the register inside the given unit (which writes only the
  /// library and its attribute database); returns an empty text on success, else what failed.
  using Redraw = std::function<QString(UnitOfWork&, const QList<CaseRef>&)>;
  /// The hook tests arm: true fails the step at that boundary (the hook may also end the process).
  using FaultHook = std::function<bool(FaultPoint)>;

  /// Begins a unit on the library; with registerDb also the register's transaction (its write lock
  /// taken at once on a database file), which must be the register's outermost one. redraw is what
  /// settles the journaled cases when the register refuses its commit; label names the work in the
  /// journal. A unit that writes the register names every case whose figures it changes (noteCases).
  explicit UnitOfWork(MapLibrary& library, db::Connection* registerDb = nullptr, Redraw redraw = {},
                      const QString& label = {});
  /// The outermost unit rolls back every store unless committed; an inner one leaves its work to
  /// the outer one.
  ~UnitOfWork();
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;

  /// False when a store could not begin (failure() says why); every call then fails.
  bool started() const { return mStarted; }
  /// True for a unit that joined an outer one (its work is stored when the outer one commits).
  bool joined() const { return mOuter != nullptr; }
  /// What failed first in the unit (or in a unit joined to it); empty while nothing failed.
  QString failure() const;
  /// Notes a failure of the caller's own step: the unit then commits nothing.
  void fail(const QString& why);

  // --- attribute rows (tables of the attribute database), written in the library's transaction ---
  /// The figure ids (OID) of the rows of a table with a key; nullopt when the read fails.
  std::optional<QList<qint64>> figureIds(const QString& table, const QString& key);
  /// Deletes every row of a table, or the rows of a key.
  bool deleteRows(const QString& table);
  bool deleteRows(const QString& table, const QString& key);
  /// Drops a table of the attribute database; an absent table is no failure.
  bool dropTable(const QString& table);
  /// Makes a table of the fields (at least one).
  bool makeTable(const QString& table, const std::vector<AttributeField>& fields);
  /// Adds a column to an existing table.
  bool addColumn(const QString& table, const AttributeField& field);
  /// Makes an index (named index) of a column of a table; unique refuses a second row of one value.
  bool makeIndex(const QString& index, const QString& table, const QString& column, bool unique);
  /// The names of the tables of the attribute database; nullopt when the read fails.
  std::optional<QStringList> tables();
  /// The columns of a table in their order (empty: no such table); nullopt when the read fails.
  std::optional<QStringList> columns(const QString& table);
  /// The columns of a table in their order with their declared types, as the store holds them.
  std::optional<std::vector<AttributeColumn>> declaredColumns(const QString& table);
  /// Adds one row: values in the order of the columns.
  bool insertRow(const QString& table, const QStringList& columns, const QVariantList& values);
  /// Adds rows at once (a whole table copied): values in the order of the columns.
  bool insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows);
  /// Adds rows (OID, 申请序号).
  bool insertRows(const QString& table, const std::vector<std::pair<qint64, QString>>& rows);
  /// The rows of a read of a table, every value as text (Null as a null QString); nullopt when the
  /// read fails.
  std::optional<QList<QStringList>> rows(const AttributeQuery& query);

  /// Names cases whose figures this unit changes while it changes the register: they are journaled.
  void noteCases(const QList<CaseRef>& cases);
  /// Removes a journal entry in this unit's library write (a unit that settles it).
  bool settle(qint64 journalId);

  /// Ends the unit. An inner unit only reports whether the work so far has failed; the outermost one
  /// commits in the order described above.
  WorkOutcome commit();

  /// The unfinished units left in the library's journal, oldest first, or why they cannot be read
  /// (the library closed, the journal refused).
  static db::ReadResult<QList<JournalEntry>> unfinished(MapLibrary& library);

  /// Settles a journal entry: draws its cases again (redraw) and removes the entry, in one unit of its
  /// own. An empty text when done; otherwise what failed, and nothing of it is kept.
  static QString settleEntry(MapLibrary& library, const Redraw& redraw, const JournalEntry& entry);

  /// Arms (or, with an empty hook, disarms) the fault hook of the units of a library, also while it
  /// waits to be read again (its server gone); the hook goes when the library closes. False when it
  /// is closed.
  static bool setFaultHook(MapLibrary& library, FaultHook hook);

 private:
  UnitOfWork& root() { return mOuter ? *mOuter : *this; }
  void beginOutermost(db::Connection* registerDb);
  void joinRegister(db::Connection* registerDb);
  bool fault(FaultPoint point);
  bool attributeWrite(const std::function<std::optional<QString>()>& write);  // the store's failure
  bool attributesReadable();
  void rollbackAll();
  WorkOutcome finishOutermost();
  WorkOutcome afterRegisterRefused(const db::DbResult& refusal);
  bool oneTransaction() const;
  WorkOutcome commitOneTransaction();
  bool writeJournal();
  void clearJournal();

  MapLibrary& mLibrary;
  LibraryState* mState = nullptr;
  UnitOfWork* mOuter = nullptr;  // the unit this one joined; nullptr for the outermost
  db::Connection* mRegister = nullptr;
  bool mRegisterBegun = false;
  Redraw mRedraw;
  QString mLabel;
  std::unique_ptr<WriteScope> mScope;
  bool mStarted = false;
  bool mDone = false;
  QString mFailure;
  QString mAttachFailure;  // why the attribute database could not join the library's write ("" when it did)
  db::DbResult mRegisterError;
  QList<CaseRef> mCases;
  qint64 mJournalId = 0;
  WorkOutcome mOutcome;  // what commit() reported, for a second call
};

}  // namespace mapengine
