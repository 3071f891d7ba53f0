#pragma once
// A copy on the clerk's machine of the figures of a library on the server, so that the spatial
// queries and the map window read them as from the file: an SQLite file in a cache folder
// (MirrorRows.h) with one table per persistent layer and its R-tree, named as in the file
// (StoredFigures reads both alike), and what of the server it reflects. A cache: the server answers
// whenever the copy cannot. For the engine's own classes.
//
// - The copy holds committed figures only: it is brought up to date in place, outside every
//   transaction of the connection, from one snapshot of the server (the counter, the layer list and
//   the rows read together). Rows written since the copy's counter carry a larger stamp (the
//   "CHANGED" column a trigger sets to the counter the write commits), deleted rows are listed with
//   their stamp in mapengine_deleted; a layer without stamps (a library made before them), a new
//   layer and a layer made again under its name are read whole into the copy; a layer gone from the
//   catalogue is dropped.
// - The copy is bound to the server's history: every commit of the library leaves a random stamp of
//   its own beside its counter (mapengine_commits, written by a trigger of the counter's row), and
//   the copy notes the stamp of the commit it reflects. A server put back to an earlier state of
//   itself (a backup restored, a standby promoted that missed the last commits) has other stamps at
//   those counters, or a counter below the copy's, whatever it committed since: such a copy, one of
//   another library and one that missed deletions the server no longer lists are not brought up but
//   built whole again (toBuildWhole() says why), behind the reads (MirrorBuilder.h).
// - The list of deleted rows, and of the commits' stamps, keeps the last kept stamps' commits at least
//   (the writing library's setting, LibraryState::keptStamps): a writer that raises the counter to a
//   multiple of it deletes the older ones and notes the lowest stamp whose deletions are all still
//   listed. A library without the note never lost one.
// - A copy is whole once it carries a counter (FreshMirror.h puts only whole copies in place). Each of
//   its pages carries a sum, checked whenever the page is read (PageSums.h: every opening of a copy
//   goes through that layer); a copy without them (an earlier version's) is built whole again. Opened
//   for the first time while the library is open it is checked first (SQLite's quick_check, which
//   reads every page in use); a damaged copy is never used: the reader checks each pass as it reads
//   (FigureChecks.h), and a catch-up that meets damage leaves it to be built whole again.
// - Several programs of one machine may share the file: a catch-up writes under SQLite's write lock
//   and reads the copy's counter inside it. The copy may run ahead of what one program last noted
//   (another program brought it up), never ahead of what the server committed. A program whose copy
//   was replaced by another program's build opens the file anew (replaced()).

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "mapengine/FigureChecks.h"
#include "mapengine/SqliteHandles.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace db {
class Connection;
}  // namespace db

namespace mapengine {

class ServerMirror {
 public:
  /// What of the server a copy reflects, read in one snapshot of it.
  struct Head {
    qint64 counter = -1;
    QString stamp;                     // of the counter's commit ("" where the library notes none)
    bool keepsStamps = false;          // the library notes its commits' stamps
    QString identity;                  // database, port, schema and a table's oid
    std::map<qint64, QString> layers;  // id → name
    QSet<QString> stamped;             // feature tables with the stamp column
    bool deletedListed = false;
    qint64 deletedFrom = 0;  // the lowest stamp whose deletions are all listed
  };
  /// Inside a read transaction of server (repeatable read): the library's head, or why it cannot be read.
  static db::ReadResult<Head> readHead(db::Connection& server, const QString& schema);
  /// Inside the same transaction: the stamp the library notes for the commit of counter; "" for none.
  static db::ReadResult<QString> stampAt(db::Connection& server, const QString& schema, qint64 counter);
  /// Reads a layer's rows through the connection in pieces of rows in "OID" order (each one
  /// statement, inside the caller's transaction), handing each row (OID, WKB, size below 0: no
  /// figure) to row; row's first false stops the read (rowsTaken then false). The server's failure.
  static db::DbResult readLayerInPieces(db::Connection& server, const QString& schema, const QString& layer,
                                        const std::function<bool(qint64 oid, const char* wkb, int size)>& row,
                                        bool& rowsTaken);

  /// What a failed read of the server tells the log, in the program's words (a lost connection).
  static QString serverFailure(const db::DbResult& failed);

  /// The file of the copy of the library in schema, in folder (it may not exist); the server's
  /// failure when it cannot say where it is.
  static db::ReadResult<QString> pathIn(const QString& folder, db::Connection& server, const QString& schema);
  /// Removes the copy of the same library that an earlier version of the programs kept beside path
  /// (its own journal files with it), where nobody holds it.
  static void removeFormerCopy(const QString& path);

  /// What open() found.
  enum class Found { Whole, Missing, Damaged, Refused };
  /// Opens the copy at path, built whole before; with check, first SQLite's quick_check. nullptr when
  /// there is none (Missing), it cannot be trusted (Damaged: damaged, not whole, or without the sums
  /// of its pages) or it cannot be opened (Refused: the folder's rights); why says what was found.
  static std::unique_ptr<ServerMirror> open(const QString& path, db::Connection& server, const QString& schema,
                                            bool check, Found& found, QString& why);
  ~ServerMirror();

  sqlite3* db() const { return mDb.get(); }
  /// The change counter the copy reflected when this program last brought it up or looked at it.
  qint64 counter() const { return mCounter; }
  const QString& path() const { return mPath; }
  /// How the direct reader checks what it reads of the copy.
  static FigureChecks checks();

  /// Brings the copy up to what the server committed. The connection must be outside every
  /// transaction; what failed (where, in the program's words) when a read or write fails (the copy
  /// is then as it was), nullopt when done or when the copy is not to be brought up: toBuildWhole()
  /// then says why it is to be built whole again, replaced() that another program put a new copy in
  /// its place. Another program holding the file may make it wait (SQLite's busy timeout, 30 s).
  std::optional<QString> catchUp();
  const QString& toBuildWhole() const { return mToBuildWhole; }
  bool replaced() const { return mReplaced; }

  // --- the server's side of the copies ---
  /// The statements that give a feature table of the server (key "OID"), or the entity index (key
  /// "id"), its stamps (column, index, triggers).
  static QStringList stampSql(const QString& schema, const QString& table, const QString& key = QStringLiteral("OID"));
  /// The statements that make a schema's list of deleted rows, the trigger function of the stamps
  /// and the list of the commits' stamps.
  static QStringList stampSetupSql(const QString& schema);
  /// The statements that give the entity index of a library made before its stamps (schema a plain
  /// name) its stamps and note that the deletions before are not listed, and a library made before
  /// the list of its commits' stamps that list; nothing changes in a library that has them. Run as
  /// the schema's owner.
  static QStringList entityStampUpgradeSql(const QString& schema);
  /// The column of the stamps (not one of the layer's fields).
  static const QString& stampColumn();
  /// The key of the library row that notes the lowest stamp whose deletions are all listed.
  static QString deletionsNoteKey();

  /// Inside a write that holds the library's lock and raised the counter to counter: at a multiple of
  /// kept (at least 1), deletes the deletions and the commits' stamps older than the last kept stamps
  /// and notes the lowest one kept. Nothing to do for a library without the list.
  static db::DbResult pruneDeleted(db::Connection& server, const QString& schema, qint64 counter, qint64 kept);

 private:
  ServerMirror(db::Connection& server, const QString& schema, const QString& path);
  class CatchUp;

  db::Connection& mServer;
  QString mSchema;
  QString mPath;
  SqlitePtr mDb;
  qint64 mCounter = -1;
  QString mToBuildWhole;
  bool mReplaced = false;
};

}  // namespace mapengine
