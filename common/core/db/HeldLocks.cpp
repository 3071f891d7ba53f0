#include "common/core/db/HeldLocks.h"

#include "common/core/helpers/Invariant.h"

namespace db {

namespace {
thread_local int tHeld = 0;
}  // namespace

HeldLock::~HeldLock() {
  release();
}

void HeldLock::take() {
  if (mCounter) return;
  mCounter = &tHeld;
  ++*mCounter;
}

void HeldLock::release() {
  if (!mCounter) return;
  // Another thread's count may be gone with its thread, and this one's would stay counted.
  MRR_INVARIANT(mCounter == &tHeld, "a lock is let go on the thread that took it");
  MRR_INVARIANT(*mCounter > 0, "a thread's count of held locks stays at or above zero");
  --*mCounter;
  mCounter = nullptr;
}

int heldLocks() {
  return tHeld;
}

void noteLockTaken() {
  ++tHeld;
}

void noteLockLetGo() {
  MRR_INVARIANT(tHeld > 0, "a thread's count of held locks stays at or above zero");
  --tHeld;
}

}  // namespace db
