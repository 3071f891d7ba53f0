/*
 * Counts the open waits of each thread, so that the shared handler hears true when a thread's
 * count leaves 0 and false when it returns to 0.
 */
#include "common/core/ui/WaitNotice.h"

#include <utility>

namespace ui {

namespace {

WaitHandler& handler() {
  static WaitHandler installed;
  return installed;
}

int& depth() {
  thread_local int open = 0;
  return open;
}

}  // namespace

WaitHandler installWaitHandler(WaitHandler replacement) {
  return std::exchange(handler(), std::move(replacement));
}

WaitNotice::WaitNotice() {
  if (depth()++ == 0 && handler()) handler()(true);
}

WaitNotice::~WaitNotice() {
  if (--depth() == 0 && handler()) handler()(false);
}

}  // namespace ui
