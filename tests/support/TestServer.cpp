/*
 * Stops, starts, saves and restores the test server by running the cluster script as a child
 * process, one command a call. ServerOutage and ServerBackup each keep a flag for whether their
 * first command succeeded, and their later steps depend on it. A failed command is recorded as a
 * test failure where it happens.
 */
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace {

QString clusterFolder() {
  return qEnvironmentVariable("MRR_TEST_CLUSTER");
}

// Runs the cluster script's command on the test cluster; false (with a test failure) when it fails.
bool runClusterScript(const QString& command) {
  QProcess script;
  script.setProcessChannelMode(QProcess::MergedChannels);
  script.start(QStringLiteral(MRR_SOURCE_DIR "/scripts/pg-test-cluster.sh"), {command, clusterFolder()});
  const bool done =
      script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
  EXPECT_TRUE(done) << command.toStdString() << ": " << script.readAll().toStdString();
  return done;
}

}  // namespace

QString serverRestartSkipReason() {
  if (qEnvironmentVariable("MRR_TEST_DSN").isEmpty()) return QStringLiteral("MRR_TEST_DSN not set (no test server)");
  if (clusterFolder().isEmpty()) return QStringLiteral("MRR_TEST_CLUSTER not set (the server cannot be restarted)");
  return {};
}

ServerOutage::ServerOutage() : mStopped(runClusterScript(QStringLiteral("stop-server"))) {}

ServerOutage::~ServerOutage() {
  // After a successful start() the flag is down, so the server is not started twice.
  if (mStopped) start();
}

bool ServerOutage::start() {
  if (!mStopped) return true;
  // A failed start leaves the flag up, so that the destructor tries once more.
  mStopped = !runClusterScript(QStringLiteral("start-server"));
  return !mStopped;
}

ServerBackup::ServerBackup() : mTaken(runClusterScript(QStringLiteral("save-data"))) {}

bool ServerBackup::restore() {
  if (!mTaken) return false;
  // Cleared before the script runs: a backup is put back at most once, even if that fails.
  mTaken = false;
  return runClusterScript(QStringLiteral("restore-data"));
}

bool restartTestServer() {
  ServerOutage outage;
  return outage.stopped() && outage.start();
}
