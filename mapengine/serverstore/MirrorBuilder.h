#pragma once
// The copy of a server library on the clerk's machine (ServerMirror.h) built whole on a thread of its
// own, while the program reads the figures from the server: a second connection to the same server
// with the program's login (kept in memory only), the copy made in the folder and brought up to what
// the server committed. Nothing of the calling thread waits on the build; the copy is left for the
// calling thread to open once the build is done. For the server store.
//
// - The layers are streamed from the server (db::ServerStream, with the same login) where the server
//   lets a stream in, over ServerMirror::kStreams streams side by side; otherwise they are read
//   through the second connection.
// - Stopping (stop(), or the builder going) interrupts the copy's writes and cancels the server's
//   statements under way (through a connection of its own: the program's may be gone or inside a
//   transaction): the copy then carries no counter and is built again next time, never used.
// - Another program of the machine holding the copy (building it) is waited for, as long as the
//   builder is not stopped; the copy it leaves is then only brought up.

#include "common/core/db/DbError.h"

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace db {
class Connection;
class ServerStream;
}  // namespace db

namespace mapengine {

class MirrorBuilder {
 public:
  enum class Outcome {
    Building,
    Whole,     // the copy carries a counter: open it and catch it up
    Unusable,  // the copy could not be opened or made in the folder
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
  /// Once Failed: what failed, in the program's words.
  QString failure() const;
  /// The share of the server's figures written into the copy so far, in percent (0–99 while building).
  int percent() const;
  /// Tells the build to stop and waits for its thread.
  void stop();

 private:
  void run();
  Outcome build(db::Connection& second);
  /// Waits while another program writes the file at path; false when stopped meanwhile.
  bool waitForFile(const QString& path);
  void cancelOnServer();
  struct StreamsWatched;

  const std::function<db::DbResult(db::Connection&)> mOpenSecond;  // a connection with the program's login
  QString mFolder;
  QString mSchema;
  QString mFailure;  // written by the thread before it sets the outcome
  std::atomic<Outcome> mOutcome{Outcome::Building};
  std::atomic<bool> mStop{false};
  std::atomic<qint64> mBackend{0};  // the second connection's server process, for the cancel
  std::mutex mStreamsLock;
  std::vector<const db::ServerStream*> mStreams;  // while the build reads through them, for the cancel
  std::atomic<qint64> mTotal{0};                  // the server's figures
  std::atomic<qint64> mCopied{0};                 // rows written into the copy's feature tables
  std::thread mThread;
};

}  // namespace mapengine
