#pragma once
// The throwaway PostgreSQL server of the tests stopped and started again in the middle of a test, as
// an office's server restarts (scripts/pg-test-cluster.sh stop-server and start-server on the
// cluster MRR_TEST_CLUSTER names). Every other test shares that server: only the tests that ctest
// runs alone (area_tests SERIAL, suites named *ServerRestart*) may stop it.

#include <QString>

/// Non-empty when there is no test server this test may stop and start.
QString serverRestartSkipReason();

/// The server stopped for the life of the object (its sessions ended as by an administrator's
/// stop); started again by start() or at the latest when the object goes.
class ServerOutage {
 public:
  ServerOutage();
  ~ServerOutage();
  ServerOutage(const ServerOutage&) = delete;
  ServerOutage& operator=(const ServerOutage&) = delete;

  /// True while the server is down (the stop succeeded and start() has not run).
  bool stopped() const { return mStopped; }
  /// Starts the server again and waits until it takes connections; false (a test failure) when not.
  bool start();

 private:
  bool mStopped = false;
};

/// Stops the server and starts it again at once: the sessions of every connection end.
bool restartTestServer();

/// A backup of the whole server taken now (stopped, its files copied, started again), which
/// restore() puts back: the server goes back to that state of itself, as after a restore from a
/// backup or the promotion of a standby that missed the later commits (same system, same tables).
class ServerBackup {
 public:
  ServerBackup();
  ServerBackup(const ServerBackup&) = delete;
  ServerBackup& operator=(const ServerBackup&) = delete;

  /// True when the backup was taken.
  bool taken() const { return mTaken; }
  /// The server stopped, its files replaced by the backup's, started again; false (a test failure)
  /// when any of it failed.
  bool restore();

 private:
  bool mTaken = false;
};
