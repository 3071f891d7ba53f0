#pragma once
// Nobody waits on a person inside a transaction: a test fails when a box is shown while its thread
// holds a transaction of the register or the map library's write lock (db::heldLocks). The check
// runs on every message of the scripted service and of the service a test program starts with, and
// on every modal dialog shown; the test entry point turns it on for the whole program.

#include <QString>

class QApplication;

/// Fails the running test when the calling thread holds a lock; what names the box.
void expectNoLockHeld(const QString& what);

/// For the program's whole run: a message service that checks each message (then writes it to the
/// standard error stream and takes its default, as the console service does), and a watch that
/// checks each modal dialog as it is shown.
void checkBoxesUnderLocks(QApplication& app);

/// For a test that plays another program holding a transaction on this thread: while it lives, the
/// thread's count leaves that one transaction out (made after it began, ended before it ends).
class OtherProgramsLock {
 public:
  OtherProgramsLock();
  ~OtherProgramsLock();
  OtherProgramsLock(const OtherProgramsLock&) = delete;
  OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;
};
