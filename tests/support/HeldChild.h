#pragma once
// A child test held at one point of its run and then killed as kill -9 kills: the tests of files a
// killed run leaves behind. The parent starts this test program again with one test of its own (a
// gtest filter) and a variable telling it what to do; the child prints the ready line once it has
// reached the point (holdUntilKilled) and waits there until the parent kills it.

#include <QByteArray>
#include <QProcess>
#include <QString>

class HeldChild {
 public:
  /// Starts the child and waits (at most a minute) until it prints the ready line or ends.
  HeldChild(const QString& test, const char* variable, const QString& value);
  /// Kills the child when it still runs.
  ~HeldChild();
  HeldChild(const HeldChild&) = delete;
  HeldChild& operator=(const HeldChild&) = delete;

  /// True when the child printed the ready line and still runs.
  bool held() const { return mHeld && mProcess.state() == QProcess::Running; }
  qint64 pid() const { return mPid; }
  /// Ends the child with SIGKILL (no handler of its own runs) and waits for it.
  void kill();
  /// What the child printed (standard output and error) up to now.
  QByteArray output();

 private:
  QProcess mProcess;
  QByteArray mOutput;
  qint64 mPid = 0;
  bool mHeld = false;
};

/// In the child: tells the parent the point is reached, then waits to be killed.
[[noreturn]] void holdUntilKilled();
