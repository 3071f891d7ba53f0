#include "common/core/db/HeldLocks.h"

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
  --tHeld;
}

}  // namespace db
