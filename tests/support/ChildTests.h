#pragma once
// Tests that need other processes (clerks working at once, a process killed halfway) run this test
// program again as children: each child runs one test of its own, which reads what to do from an
// environment variable and skips when that is not set.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct ChildRun {
  bool finished = false;  // false: still running at the timeout (then killed)
  int exitCode = -1;
  QByteArray output;  // standard output and error together
};

/// Runs the test (a gtest filter) in one child per value, all at once, with the variable set to the
/// child's value; waits for all of them, at most timeoutMs in all.
std::vector<ChildRun> runChildTests(const QString& test, const char* variable, const QStringList& values,
                                    int timeoutMs);

/// The variable's value in a child; empty in a normal run (the child test then skips).
QString childValue(const char* variable);
