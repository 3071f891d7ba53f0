// No clerk's session holds the office. A clerk's psql session (a login role of the clerks' group, with
// nothing but a clerk's rights) takes each lock a clerk can take and then idles inside its transaction,
// or sleeps in a statement; another clerk, logged in by the program's login, completes a new case
// meanwhile. That completion gives up within the office's lock timeout with the message that another
// clerk's work holds the register and keeps nothing; the office's idle-in-transaction and statement
// timeouts end the holding session, and the same completion then goes through. The office is set up by
// its script with its bounds lowered (psql variables), so that the test runs in seconds. The figures
// printed are the seconds the other clerk waited, how its wait ended and when the lock was let go.
// Skipped without the test server.
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/ClerkDesk.h"

#include "support/OfficeServer.h"
#include "support/RegisterDatabase.h"
#include "support/ScriptedMessages.h"
#include "tests/support/TestConstants.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>

namespace {

const QStringList kBounds{QStringLiteral("lock_timeout=1s"), QStringLiteral("idle_timeout=2s"),
                          QStringLiteral("statement_timeout=4s")};

// A clerk's own psql session on the office's database, fed statements one line at a time.
class ClerkPsql {
 public:
  ClerkPsql(const OfficeServer& server, const QString& database, const QString& role) : mRole(role) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), officeClerkPassword(role));
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    mProcess.setProcessEnvironment(environment);
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
    mProcess.start(QStringLiteral("psql"),
                   {"-X", "-q", "-h", "127.0.0.1", "-p", server.port, "-U", role, "-d", database});
    mProcess.waitForStarted();
  }
  ~ClerkPsql() {
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(5000)) mProcess.kill();
  }
  /// Sends the lines, then waits until psql has run them (its echo of a mark after them). False when
  /// it did not within the bound (its output then says why).
  bool run(const QString& lines) {
    mProcess.write((lines + QStringLiteral("\n\\echo held-now\n")).toUtf8());
    QDeadlineTimer deadline(20000);
    while (!mOutput.contains("held-now") && !deadline.hasExpired() && mProcess.state() == QProcess::Running) {
      mProcess.waitForReadyRead(100);
      mOutput += mProcess.readAll();
    }
    return mOutput.contains("held-now");
  }
  /// Sends the lines without waiting for them to run (a statement that runs on).
  void send(const QString& lines) {
    mProcess.write((lines + u'\n').toUtf8());
    mProcess.waitForBytesWritten(5000);
  }
  QString output() { return QString::fromUtf8(mOutput + mProcess.readAll()); }

 private:
  QString mRole;
  QProcess mProcess;
  QByteArray mOutput;
};

struct HeldLock {
  const char* what;
  QString taken;       // the lines that take it (%1: the case's 申请序号)
  QString after = {};  // sent after the lock is held, not waited for (a statement that runs on)
};

class OfficeLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
    data.addClerks(2);
    ASSERT_TRUE(stores.openJoined(data.joinText(), 1)) << stores.failure().toStdString();
    holder = officeClerkRole(data.schema(), 2);
  }
  // Whether the holding clerk's session runs a statement.
  bool holderRunning() const {
    return server
               .sql(QStringLiteral("postgres"),
                    QStringLiteral("select count(*) from pg_stat_activity where usename = '%1' and state = 'active'")
                        .arg(holder))
               .second.trimmed() != u"0";
  }
  // Whether the holding clerk still has a session on the server.
  bool holderConnected() const {
    return server
               .sql(QStringLiteral("postgres"),
                    QStringLiteral("select count(*) from pg_stat_activity where usename = '%1'").arg(holder))
               .second.trimmed() != u"0";
  }

  NewRegDatabase data{TestEngine::Office, kBounds};
  ChildStores stores;
  OfficeServer server;
  QString holder;
};

TEST_F(OfficeLocks, AHeldLockMakesAnotherClerkGiveUpCleanlyAndTheOfficeFreesIt) {
  const HeldLock locks[] = {
      {"the register's writers' lock", "begin;\nlock table 采矿申请登记 in share row exclusive mode;"},
      {"the register against its readers", "begin;\nlock table 采矿申请登记 in access exclusive mode;"},
      {"the case's row", "begin;\nselect 1 from 采矿申请登记 where 申请序号 = %1 for update;"},
      {"the library's write lock", "begin;\nselect maplib.mapengine_lock_write(1000);"},
      {"the library's change counter",
       "begin;\nselect 1 from maplib.mapengine_library where key = 'change_count' for update;"},
      {"the register's writers' lock in a statement that runs on",
       "begin;\nlock table 采矿申请登记 in share row exclusive mode;", "select pg_sleep(3600);"},
  };
  ClerkDesk desk(stores.conn(), stores.context(), 1, stores.logPath(), testworld::kOfficeCode);
  for (const HeldLock& lock : locks) {
    SCOPED_TRACE(lock.what);
    const std::optional<DeskCase> prepared = desk.prepare(ClerkWork::NewRegistration);
    ASSERT_TRUE(prepared) << desk.failure().toStdString();

    ClerkPsql psql(server, data.schema(), holder);
    QElapsedTimer held;
    ASSERT_TRUE(psql.run(lock.taken.contains(u"%1") ? lock.taken.arg(prepared->serial) : lock.taken))
        << psql.output().toStdString();
    held.start();
    if (!lock.after.isEmpty()) {
      psql.send(lock.after);
      QDeadlineTimer running(10000);
      while (!holderRunning() && !running.hasExpired()) QThread::msleep(20);
      ASSERT_TRUE(holderRunning()) << psql.output().toStdString();
    }

    // The other clerk gives up within the lock timeout, told why, and nothing of the case is kept.
    QElapsedTimer waited;
    waited.start();
    QString said;
    {
      ScriptedMessages::Guard scripted;
      EXPECT_FALSE(desk.complete(*prepared));
      // What the clerk is told (or, where the test's own read of the case met the lock, that read's failure).
      said = (scripted.messages.texts() << desk.failure()).join(u'\n');
    }
    const double waitedSeconds = waited.elapsed() / 1000.0;
    EXPECT_TRUE(said.contains(QStringLiteral("其他办事员的办理占用，等待已超时，本次操作未作任何修改")))
        << said.toStdString();

    // The office's bounds end the holding session; the case is as it was, and its completion then goes
    // through.
    QDeadlineTimer deadline(60000);
    while (holderConnected() && !deadline.hasExpired()) QThread::msleep(50);
    const double freedSeconds = held.elapsed() / 1000.0;
    EXPECT_FALSE(holderConnected()) << psql.output().toStdString();
    EXPECT_EQ(desk.isDone(*prepared), std::optional<bool>(false));
    EXPECT_TRUE(desk.complete(*prepared)) << desk.failure().toStdString();
    EXPECT_EQ(desk.isDone(*prepared), std::optional<bool>(true));
    std::printf("[ figures  ] %s: the other clerk gave up after %.1f s (%s); the session let go after %.1f s\n",
                lock.what, waitedSeconds, qPrintable(said.section(u'\n', 0, 0)), freedSeconds);
  }
}

}  // namespace
