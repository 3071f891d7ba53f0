#include "common/core/db/BusyWait.h"

#include "common/core/ui/WaitNotice.h"

#include <sqlite3.h>
#include <QElapsedTimer>
#include <QThread>
#include <cstdint>

namespace db {

namespace {

thread_local BusyWatch* currentWatch = nullptr;
thread_local QElapsedTimer waitStart;

// SQLite calls this while the lock it wants is held elsewhere; count is 0 at the start of a wait.
int waitForLock(void* timeout, int count) {
  const auto limitMs = qint64(reinterpret_cast<std::intptr_t>(timeout));
  if (count == 0) {
    waitStart.start();
    BusyWatch::noteWaiting();
  }
  if (waitStart.elapsed() >= limitMs) return 0;
  // Short sleeps first (most locks are held for a few milliseconds), then 20 ms steps.
  constexpr unsigned long kSteps[] = {1, 2, 5, 10, 15, 20};
  QThread::msleep(count < int(std::size(kSteps)) ? kSteps[count] : 20);
  return 1;
}

}  // namespace

void installBusyWait(sqlite3* connection, int timeoutMs) {
  if (connection) sqlite3_busy_handler(connection, waitForLock, reinterpret_cast<void*>(std::intptr_t(timeoutMs)));
}

int defaultBusyTimeoutMs() {
  return 30000;
}

BusyWatch::BusyWatch() : mOuter(currentWatch) {
  currentWatch = this;
}

BusyWatch::~BusyWatch() {
  currentWatch = mOuter;
}

void BusyWatch::noteWaiting() {
  if (currentWatch && !currentWatch->mNotice) currentWatch->mNotice = std::make_unique<ui::WaitNotice>();
}

}  // namespace db
