/*
 * Runs one test of this same executable in a child and collects its output until the ready line
 * appears, the child ends or the minute is over. holdUntilKilled is the child's side: it prints
 * that line and sleeps.
 */
#include "support/HeldChild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>

namespace {

constexpr char kReadyLine[] = "held-and-waiting";

}  // namespace

HeldChild::HeldChild(const QString& test, const char* variable, const QString& value) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(variable), value);
  mProcess.setProcessEnvironment(environment);
  mProcess.setProcessChannelMode(QProcess::MergedChannels);
  mProcess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
  mPid = mProcess.processId();
  const QDeadlineTimer deadline(60000);
  // The collected output is searched as a whole, since the line may arrive split over two reads.
  while (!mOutput.contains(kReadyLine) && mProcess.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
    mOutput += mProcess.readAll();
  mHeld = mOutput.contains(kReadyLine);
}

HeldChild::~HeldChild() {
  kill();
}

void HeldChild::kill() {
  if (mProcess.state() == QProcess::NotRunning) return;
  mProcess.kill();
  mProcess.waitForFinished();
}

QByteArray HeldChild::output() {
  mOutput += mProcess.readAll();
  return mOutput;
}

void holdUntilKilled() {
  std::fputs(kReadyLine, stdout);
  std::fputs("\n", stdout);
  // Standard output is a pipe here and so fully buffered: without the flush the parent would not
  // see the line and would wait out its minute.
  std::fflush(stdout);
  for (;;) QThread::sleep(60);
}
