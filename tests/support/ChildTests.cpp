/*
 * Starts this same executable once per value, with a gtest filter and the value in the
 * environment. The children are all started before the first is waited for, so their runs overlap,
 * and the results come back in the order of the values.
 */
#include "support/ChildTests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <memory>

std::vector<ChildRun> runChildTests(const QString& test, const char* variable, const QStringList& values,
                                    int timeoutMs) {
  std::vector<std::unique_ptr<QProcess>> children;
  for (const QString& value : values) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), value);
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    children.push_back(std::move(child));
  }
  // One deadline is shared by all children: with 1000 ms in all and 700 spent on the first, the
  // second wait gets 300 at most.
  const QDeadlineTimer deadline(timeoutMs);
  std::vector<ChildRun> runs;
  for (const auto& child : children) {
    ChildRun run;
    run.finished = child->waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)));
    if (!run.finished) {
      child->kill();
      child->waitForFinished();
    }
    // A crashed or killed child has no meaningful exit code, hence -1.
    run.exitCode = child->exitStatus() == QProcess::NormalExit ? child->exitCode() : -1;
    run.output = child->readAll();
    runs.push_back(run);
  }
  return runs;
}

QString childValue(const char* variable) {
  return qEnvironmentVariable(variable);
}
