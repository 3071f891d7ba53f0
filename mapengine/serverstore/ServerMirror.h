#pragma once
// A copy on the clerk's machine of the figures of a library on the server, so that the spatial
// queries and the map window read them as from the file: an SQLite file in a cache folder with one
// table per persistent layer ("OID", geom as a GeoPackage blob) and its R-tree, named as in the file
// (StoredFigures reads both alike), plus the library's change counter the copy reflects. For the
// engine's own classes.
//
// - The copy holds committed figures only: it is brought up to date outside every transaction of
//   the connection, from one snapshot of the server (the counter, the layer list and the rows read
//   together). Rows written since the copy's counter carry a larger stamp (the "CHANGED" column a
//   trigger sets to the counter the write commits), deleted rows are listed with their stamp in
//   mapengine_deleted; a layer without stamps (a library made before them), a new layer and a layer
//   made again under its name are read whole; a layer gone from the catalogue is dropped.
// - The list of deleted rows keeps the deletions of the last kept stamps' commits at least (the
//   writing library's setting, LibraryState::keptStamps): a writer that raises the counter to a
//   multiple of it deletes the older ones and notes the lowest stamp
//   whose deletions are all still listed. A copy that needs deletions below that reads every layer
//   whole (or is left to a build behind the reads); a library without the note never lost one.
// - Several programs of one machine may share the file: a catch-up writes under SQLite's write lock
//   and reads the copy's counter inside it. The copy may run ahead of what one program last noted
//   (another program brought it up), never ahead of what the server committed.
// - A copy without a counter (new, or one whose building never finished) is read whole in one pass:
//   each layer streamed in one statement of the snapshot (db::ServerStream, when the copy was given
//   one; else in pieces of rows, one statement each, through the connection), read on the calling
//   thread while a thread of the build's own writes the rows before (MirrorPipe.h). Given several
//   streams, each that joins the snapshot reads the layers' parts (ranges of their pages) on a
//   thread of its own, side by side, and the rows are written in the order of storage; each layer's
//   R-tree built at once from its boxes (MirrorRtree.h). When no other program has the file open,
//   the file is written anew as pages, its schema made by SQLite and the rows written in SQLite's
//   file format without its inserts (MirrorFile.h), else the rows are inserted without SQLite's
//   journal and syncs; either way the file is then synced once, and only after that is the counter
//   noted in a commit of its own: a copy that carries one is whole.
// - A copy that cannot be read or written (a damaged file, a full disk) is made anew or left unused;
//   the caller then reads the server, so that no answer comes from a copy out of step.

#include "common/core/db/DbError.h"
#include "mapengine/SqliteHandles.h"

#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class ServerStream;
}  // namespace db

namespace mapengine {

class ServerMirror {
 public:
  /// The copy of the library in schema, in folder (made when missing); nullptr when it cannot be
  /// opened or made there.
  static std::unique_ptr<ServerMirror> open(const QString& folder, db::Connection& server, const QString& schema);
  ~ServerMirror();
  /// The file of the copy of the library in schema, in folder (it may not exist); "" when the server
  /// cannot say where it is.
  static QString pathIn(const QString& folder, db::Connection& server, const QString& schema);
  /// True when the copy at path was built whole once (it carries a counter; it may lag the server).
  /// Never waits: false also while another program holds the file, or when it cannot be read.
  static bool isWhole(const QString& path);

  sqlite3* db() const { return mDb.get(); }
  /// The change counter the copy reflected when this program last brought it up or looked at it.
  qint64 counter() const { return mCounter; }
  const QString& path() const { return mPath; }

  /// Brings the copy up to what the server committed. The connection must be outside every
  /// transaction; what failed when a read or write fails (the copy is then as it was, or made anew
  /// next time), nullopt when done. Another program holding the file may make it wait (SQLite's
  /// busy timeout, 30 s) while it builds the copy whole. A copy to be read whole (one never built
  /// whole, of another library, or that missed deletions the server no longer lists) is read whole
  /// here, or, unless wholeHere, only left without its counter (counter() then below 0) for a build
  /// behind the reads (MirrorBuilder.h).
  std::optional<QString> catchUp(bool wholeHere = true);
  /// A stream to the same server (open, on the thread of the catch-ups) for the layers read whole,
  /// in the catch-up's snapshot; nullptr: they are read through the connection.
  void setStream(db::ServerStream* stream) { setStreams({stream}); }
  /// Streams to the same server for the layers read whole: the first as setStream's, the others (open
  /// or not) read beside it in its snapshot, each on a thread of its own, during a catch-up.
  void setStreams(const std::vector<db::ServerStream*>& streams);
  /// The warm-up of such a stream (db::ServerStream::open): the server's process loads PostGIS while
  /// the copy is opened and the catch-up begins, rather than at the first layer read whole.
  static QString streamWarmUp();
  /// The streams a copy read whole is read over (kStreams of them) with server's login, each with the
  /// warm-up: the first opened here, the others connecting behind it (db::ServerStream::openSideBySide);
  /// empty when the server lets no stream in.
  static std::vector<std::unique_ptr<db::ServerStream>> openStreams(db::Connection& server);
  static constexpr size_t kStreams = 3;
  /// Counts the rows a build whole writes into the layers' tables as pages of a fresh file (where
  /// SQLite's update hook sees none); nullptr: not counted.
  void setRowsWritten(std::atomic<qint64>* rows) { mRowsWritten = rows; }

  /// The statements that give a feature table of the server (key "OID"), or the entity index (key
  /// "id"), its stamps (column, index, triggers).
  static QStringList stampSql(const QString& schema, const QString& table, const QString& key = QStringLiteral("OID"));
  /// The statements that make a schema's list of deleted rows and the trigger function of the stamps.
  static QStringList stampSetupSql(const QString& schema);
  /// The statements that give the entity index of a library made before its stamps (schema a plain
  /// name) its stamps and note that the deletions before are not listed; nothing changes in a library
  /// that has them. Run as the schema's owner.
  static QStringList entityStampUpgradeSql(const QString& schema);
  /// The column of the stamps (not one of the layer's fields).
  static const QString& stampColumn();
  /// The key of the library row that notes the lowest stamp whose deletions are all listed.
  static QString deletionsNoteKey();

  /// Inside a write that holds the library's lock and raised the counter to counter: at a multiple of
  /// kept (at least 1), deletes the deletions older than the last kept stamps and notes the lowest one
  /// kept. Nothing to do for a library without the list.
  static db::DbResult pruneDeleted(db::Connection& server, const QString& schema, qint64 counter, qint64 kept);

 private:
  ServerMirror(db::Connection& server, const QString& schema, const QString& path);
  bool openFile();
  /// Removes the file and makes an empty copy; false when it cannot be made.
  bool remake();
  class CatchUp;

  db::Connection& mServer;
  db::ServerStream* mStream = nullptr;
  std::vector<db::ServerStream*> mSideStreams;  // beside mStream
  std::atomic<qint64>* mRowsWritten = nullptr;
  QString mSchema;
  QString mPath;
  SqlitePtr mDb;
  qint64 mCounter = -1;
  bool mDamaged = false;      // the last catch-up met a damaged file, or left a half-built one
  bool mUnjournaled = false;  // the copy is being built whole without the journal
  bool mWholeHere = true;     // the catch-up under way reads a copy to be read whole itself
};

}  // namespace mapengine
