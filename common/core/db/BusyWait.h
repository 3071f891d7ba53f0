#pragma once
// How a SQLite connection waits for another program's lock on its file: up to a bounded time, with
// short sleeps, and with the busy pointer shown (ui::WaitNotice) while a lock wanted by a write is
// held by another clerk. A write that wants to show its waits opens a BusyWatch around its start and
// its commit; waits outside one (reads) are not shown.

#include <memory>

struct sqlite3;

namespace ui {
class WaitNotice;
}

namespace db {

/// Replaces the connection's busy timeout by this wait (timeoutMs: the longest wait, in ms).
void installBusyWait(sqlite3* connection, int timeoutMs);

/// The longest wait of the programs' writes for another program's lock on a file, in ms.
int defaultBusyTimeoutMs();

/// A write's lock request in progress: a wait during its span shows the busy pointer until it ends.
class BusyWatch {
 public:
  BusyWatch();
  ~BusyWatch();
  BusyWatch(const BusyWatch&) = delete;
  BusyWatch& operator=(const BusyWatch&) = delete;

  /// Called by the wait when it starts waiting inside the watch.
  static void noteWaiting();

 private:
  BusyWatch* mOuter = nullptr;
  std::unique_ptr<ui::WaitNotice> mNotice;
};

}  // namespace db
