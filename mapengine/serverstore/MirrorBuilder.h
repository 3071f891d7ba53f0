#pragma once
// The copy of a server library on the clerk's machine (ServerMirror.h) built whole on a thread of its
// own, while the program reads the figures from the server: a second connection to the same server
// with the program's login (kept in memory only), one snapshot of the server read through it and
// through one binary stream of the server (db::ServerStream, the stream the first map reads
// through; without one, the rows come through the connection in pieces), written into a fresh file
// and put in place of the copy once whole (FreshMirror.h). Nothing of the calling thread waits on
// the build; the copy is left for the calling thread to open once the build is done. For the server
// store.
//
// - Stopping (stop(), or the builder going) interrupts the copy's writes and cancels the server's
//   statements under way (through a connection of its own: the program's may be gone or inside a
//   transaction): no copy is put in place, and it is built again next time.
// - Another program of the machine building the copy is waited for, as long as the builder is not
//   stopped; the copy it leaves is then opened as one built here (Whole).
// - A failure says what failed where, in the program's words: the disk full or no right to write
//   the folder (Unusable only for the folder's rights: the folder is not tried again), the connection
//   to the server lost (Failed, tried again).

#include "common/core/db/DbError.h"

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace db {
class Connection;
class ServerStream;
}  // namespace db

namespace mapengine {

class FreshMirror;

class MirrorBuilder {
 public:
  enum class Outcome {
    Building,
    Whole,     // a whole copy stands at the copy's name: open it and catch it up
    Unusable,  // the folder cannot be made or written (failure() says why)
    Failed,    // it could not be built (failure() says why)
    Stopped,
  };

  /// Starts building the copy of the library in schema on server (an open data source, whose login is
  /// taken now; it is not used afterwards), in folder.
  MirrorBuilder(const db::Connection& server, const QString& folder, const QString& schema);
  /// Stops the build and waits for its thread (promptly: see above).
  ~MirrorBuilder();
  MirrorBuilder(const MirrorBuilder&) = delete;
  MirrorBuilder& operator=(const MirrorBuilder&) = delete;

  /// Building until the thread has ended.
  Outcome outcome() const { return mOutcome.load(); }
  /// Once Failed or Unusable: what failed, in the program's words.
  QString failure() const;
  /// The share of the server's figures written into the copy so far, in percent (0–99 while building).
  int percent() const;
  /// Tells the build to stop and waits for its thread.
  void stop();

 private:
  void run();
  Outcome build(db::Connection& second);
  /// The snapshot's rows into the fresh copy; false with mFailure.
  bool copyLayers(db::Connection& second, db::ServerStream* stream, FreshMirror& fresh);
  /// Waits while another program builds the copy at path; false when stopped meanwhile.
  bool waitForOtherBuild(const QString& path);
  void cancelOnServer();

  const std::function<db::DbResult(db::Connection&)> mOpenSecond;  // a connection with the program's login
  QString mFolder;
  QString mSchema;
  QString mFailure;  // written by the thread before it sets the outcome
  std::atomic<Outcome> mOutcome{Outcome::Building};
  std::atomic<bool> mStop{false};
  std::atomic<qint64> mBackend{0};        // the second connection's server process, for the cancel
  std::atomic<qint64> mStreamBackend{0};  // the stream's, while the build reads through it
  std::atomic<qint64> mTotal{0};          // the server's figures
  std::atomic<qint64> mCopied{0};         // rows written into the copy's feature tables
  std::thread mThread;
};

}  // namespace mapengine
