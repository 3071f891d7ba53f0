#pragma once
// Nobody waits on a person inside a transaction: a clerk who leaves a box open while the register's
// transaction or the map library's write lock is held stops every other clerk who writes. Each such
// hold counts itself here, on the thread that took it, from the moment the lock is taken until it is
// let go; whatever shows a box can ask whether any is held. The message service refuses a question
// then (ui::MessageService::show), and the tests' message service fails a test that shows any box.
//
// Counted: the outermost transaction of a db::Connection (a database file's write lock, a server's
// transaction with its row and table locks) and the outermost write of a map library
// (mapengine::WriteScope, which holds the file's lock or the server library's). Nested levels join
// the outermost one and are not counted again.
//
// A hold is let go on the thread that took it, and a thread's count never goes below zero: with the
// invariants checked (common/core/helpers/Invariant.h) a hold let go elsewhere stops the program.

namespace db {

/// One lock held by the thread that took it while the token holds. Not copyable; take() and release()
/// may be called any number of times (only the first take of a hold counts).
class HeldLock {
 public:
  HeldLock() = default;
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  /// Counts the lock as held by the calling thread (nothing when it is counted already).
  void take();
  /// Counts it no longer (nothing when it is not counted). Only on the thread that took it.
  void release();
  bool held() const { return mCounter != nullptr; }

 private:
  int* mCounter = nullptr;  // the count of the thread that took it
};

/// The transactions and library write locks the calling thread holds now.
int heldLocks();

/// For a holder without a token: notes a lock taken, and let go again, by the calling thread. Every
/// taken is matched by one let go on the same thread (a let go without one stops the program).
void noteLockTaken();
void noteLockLetGo();

}  // namespace db
