// Dial-up on a fake backend (states, errors, the immediate failures, hang-up and its bounded wait,
// the dialog) and the PPP backend's phonebook, command line and exit codes.
#include "veltrane/serverlink/DialBackendInUse.h"
#include "veltrane/serverlink/DialModule.h"
#include "veltrane/serverlink/DialTexts.h"
#include "veltrane/serverlink/PppDialBackend.h"
#include "veltrane/serverlink/Set_Dial.h"

#include "tests/support/ScriptedMessages.h"
#include "veltrane/session/RemoteLink.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace serverlink;

namespace {

// Drives the dialling functions, the dial dialog and the PPP backend without a modem. The
// in-memory backend here answers from public fields: a test sets dialResult, now or neverGone,
// runs the code, then reads hungUp and the link's gRasConn. FakeInstalled makes it the installed
// backend and has to exist before anything dials. The handle travels from dial() through gRasConn
// to requestHangUp(), and that path is what the dial tests follow. The PPP tests do without the
// fake and run a shell script in place of pon.
class FakeDialBackend : public DialBackend {
 public:
  QStringList names{"省局专线", "备用"};
  quint32 dialResult = 0;
  DialProgress now;
  // True makes isGone() answer false for good, which lets a hang-up run into its time limit.
  bool neverGone = false;
  QList<qint32> hungUp;
  int dials = 0;

  bool entries(QStringList* out, quint32*) override {
    *out = names;
    return true;
  }
  quint32 dial(const QString&, const QString&, const QString&, qint32* handle) override {
    ++dials;
    *handle = dialResult == 0 ? 42 : 0;
    return dialResult;
  }
  DialProgress progress(qint32) override { return now; }
  bool requestHangUp(qint32 handle) override {
    hungUp << handle;
    return true;
  }
  bool isGone(qint32) override { return !neverGone; }
};

struct FakeInstalled {
  // Ownership passes to the unique_ptr in the next initialiser; this raw copy just lets tests set
  // fields. It must stay declared before previous, which uses it.
  FakeDialBackend* fake = new FakeDialBackend;
  std::unique_ptr<DialBackend> previous = installDialBackend(std::unique_ptr<DialBackend>(fake));
  ~FakeInstalled() { installDialBackend(std::move(previous)); }
};

}  // namespace

// A missing text and an empty one are different results: state 7 gives none, while 8192, the
// connected state, gives an empty one. Error 631, the RAS code for a disconnection by the user,
// does not count as a failure.
TEST(DialTest, StatusLineOfStatesAndErrors) {
  const struct {
    DialProgress progress;
    std::optional<QString> text;
    bool connected, failed;
  } cases[] = {
      {{0, 0}, "正在打开端口...", false, false},
      {{4, 0}, "设备已经连接！", false, false},
      {{14, 0}, "用户权限检测通过。", false, false},
      {{7, 0}, std::nullopt, false, false},
      {{8192, 0}, "", true, false},
      {{2, 619}, "连接失败，端口已经断开。 ", false, true},
      {{2, 628}, "连接失败，端口已经断开。 ", false, true},
      {{2, 750}, "连接失败，", false, true},
      {{2, 631}, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    // One number carries both values: error 619 in state 2 traces as 6190002. State 8192 still
    // fits below the factor 10000.
    SCOPED_TRACE(c.progress.error * 10000 + c.progress.state);
    const DialStatusLine line = Dial_Status(c.progress);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.connected, c.connected);
    EXPECT_EQ(line.failed, c.failed);
  }
  EXPECT_EQ(rasErrorText(601), "端口句柄无效。 ");
  EXPECT_EQ(rasErrorText(721), "ERROR_PPP_NO_RESPONSE ");
}

// The four calls share one link, so each step starts from what the one before left, and gRasConn
// has to agree with the returned handle.
TEST(DialTest, ImmediateFailuresOfADial) {
  FakeInstalled installed;
  ScriptedMessages::Guard guard;
  session::RemoteLink link;
  link.gRasConn = 7;  // a connection is open
  installed.fake->dialResult = 602;
  // Yes hangs up handle 7 and clears the link, but the call still returns 0, so no new connection
  // comes out of it.
  guard.messages.answers = {ui::MsgAnswer::Yes};
  EXPECT_EQ(Dial_Connect(nullptr, link, "省局专线", "u", "p"), 0);
  EXPECT_EQ(guard.messages.texts(), QStringList{"端口已打开。是否挂断当前连接？"});
  EXPECT_EQ(installed.fake->hungUp, QList<qint32>{7});
  EXPECT_EQ(link.gRasConn, 0);

  guard.messages.shown.clear();
  installed.fake->dialResult = 680;
  EXPECT_EQ(Dial_Connect(nullptr, link, "省局专线", "u", "p"), 0);
  installed.fake->dialResult = 691;
  EXPECT_EQ(Dial_Connect(nullptr, link, "省局专线", "u", "p"), 0);
  EXPECT_EQ(guard.messages.texts(),
            (QStringList{"没有拨号音，请检查 Modem 的连接。", "因为该域的用户名与 (或) 密码无效，所以拒绝访问。 "}));
  EXPECT_EQ(guard.messages.shown.last().title, "拨号错误提示");
  EXPECT_EQ(link.gRasConn, 0);

  installed.fake->dialResult = 0;
  EXPECT_EQ(Dial_Connect(nullptr, link, "省局专线", "u", "p"), 42);
  EXPECT_EQ(link.gRasConn, 42);
}

TEST(DialTest, HangUpWaitsABoundedTimeAndTheClosingQuestion) {
  FakeInstalled installed;
  installed.fake->neverGone = true;
  // The connection never reports itself gone, so the wait runs to its limit and ends in false
  // instead of blocking the caller.
  EXPECT_FALSE(Dial_HangUp(42, 50));
  installed.fake->neverGone = false;
  EXPECT_TRUE(Dial_HangUp(42, 50));

  ScriptedMessages::Guard guard;
  session::RemoteLink link;
  offerHangUp(nullptr, link);  // nothing open: nothing asked
  EXPECT_TRUE(guard.messages.texts().isEmpty());
  link.gRasConn = 42;
  // Answers are used in order: No keeps handle 42, Yes to the second question hangs it up.
  guard.messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::Yes};
  offerHangUp(nullptr, link);
  EXPECT_EQ(link.gRasConn, 42);
  offerHangUp(nullptr, link);
  EXPECT_EQ(link.gRasConn, 0);
  EXPECT_EQ(guard.messages.texts().value(0), "拨号端口已被打开，是否关闭？（Yes/No）");
}

TEST(DialTest, DialogFollowsTheDialUntilConnected) {
  FakeInstalled installed;
  ScriptedMessages::Guard guard;
  session::RemoteLink link;
  {
    Set_Dial dialog(link);
    EXPECT_EQ(dialog.Combo1()->count(), 2);
    EXPECT_EQ(dialog.Combo1()->currentText(), "省局专线");
    dialog.show();
    dialog.Combo1()->setFocus();
    QTest::keyClick(dialog.Combo1(), Qt::Key_Down);
    EXPECT_EQ(dialog.focusWidget(), dialog.Text1(1));

    // The click starts the timer as well. The test calls tick() itself after changing now, so each
    // state is read at a known moment.
    dialog.Command1()->click();
    EXPECT_TRUE(dialog.Timer1()->isActive());
    installed.fake->now = {14, 0};
    dialog.tick();
    EXPECT_EQ(dialog.Label2()->text(), "用户权限检测通过。");
    installed.fake->now = {8192, 0};
    dialog.tick();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Timer1()->isActive());
    EXPECT_EQ(dialog.shownPicture(), 0);
    EXPECT_EQ(guard.messages.texts(), QStringList{"拨号连接成功!"});
  }
  // The connection outlives the dialog.
  EXPECT_EQ(link.gRasConn, 42);
}

TEST(DialTest, DialogClosedWhileDiallingLeavesTheDial) {
  FakeInstalled installed;
  ScriptedMessages::Guard guard;
  session::RemoteLink link;
  {
    Set_Dial dialog(link);
    dialog.Command1()->click();
    installed.fake->now = {2, 0};
    dialog.tick();
    // Closing stops the timer but requests no hang-up. The handle has to stay in the link, since
    // offerHangUp() finds the open connection by it.
    dialog.reject();
    EXPECT_FALSE(dialog.Timer1()->isActive());
  }
  EXPECT_EQ(link.gRasConn, 42);
  EXPECT_TRUE(installed.fake->hungUp.isEmpty());
}

// Status 8, a failed connect script, is split further by the output, so BUSY gives 676 and NO
// DIALTONE 680. Status 0 maps to 629 rather than 0, which keeps an ended process from passing for
// a live connection.
TEST(PppDialTest, ExitStatusesAndAbortsMapToDialCodes) {
  const struct {
    int exit;
    const char* output;
    quint32 code;
  } cases[] = {{19, "", 691},
               {8, "ABORT on (BUSY)", 676},
               {8, "NO DIALTONE", 680},
               {8, "NO ANSWER", 678},
               {8, "NO CARRIER", 678},
               {6, "", 602},
               {5, "", 631},
               {16, "", 619},
               {0, "", 629},
               {10, "", 651}};
  for (const auto& c : cases) EXPECT_EQ(rasCodeOfPppExit(c.exit, c.output), c.code) << c.exit << c.output;
  EXPECT_EQ(pppStateOfLine("Serial connection established."), 3u);
  EXPECT_EQ(pppStateOfLine("CHAP authentication succeeded"), 14u);
  EXPECT_EQ(pppStateOfLine("remote IP address 10.0.0.1"), kNoState);
  // Inside the quoted word a quote or backslash needs a backslash before it; a bare quote would
  // end the user name early.
  EXPECT_EQ(pppOptionsText("u\"1", "p\\w"), QByteArray("user \"u\\\"1\"\npassword \"p\\\\w\"\n"));
}

TEST(PppDialTest, PeersFolderIsThePhonebookAndThePasswordStaysOffTheCommandLine) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("peers");
  for (const char* name : {"province", "backup"}) {
    QFile f(dir.filePath(QStringLiteral("peers/%1").arg(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A pon that records its arguments and the options file's mode and content, and fails as an
  // authentication failure does.
  const QString pon = dir.filePath("pon");
  {
    // The block closes the script before dial() runs it, because Linux refuses to execute a file
    // still open for writing.
    QFile script(pon);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // $4 is the options file, as the arguments are the entry, nodetach, file and the path. Copying
    // it while pon runs means the test does not need it to remain afterwards.
    script.write(
        QStringLiteral("#!/bin/sh\necho \"$@\" > %1/args\nstat -c %a \"$4\" > %1/mode\ncat \"$4\" > %1/options\n"
                       "exit 19\n")
            .arg(dir.path())
            .toUtf8());
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  PppDialBackend backend(dir.filePath("peers"), pon, "/bin/true");
  QStringList names;
  quint32 error = 0;
  ASSERT_TRUE(backend.entries(&names, &error));
  EXPECT_EQ(names, (QStringList{"backup", "province"}));
  qint32 handle = 0;
  EXPECT_EQ(backend.dial("nosuch", "u", "secret", &handle), 623u);
  // Zero says only that the process was started; its exit status 19 arrives later through
  // progress().
  ASSERT_EQ(backend.dial("province", "clerk", "secret", &handle), 0u);
  // Waits about two seconds at most, 200 times 10 ms, and qWait() keeps the event loop running
  // meanwhile.
  for (int i = 0; i < 200 && backend.progress(handle).error == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(backend.progress(handle).error, 691u);
  // A missing file reads as an empty text. That would pass the check for the secret, so the
  // startsWith() check is what proves the script ran.
  const auto read = [&dir](const char* name) {
    QFile f(dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
  };
  EXPECT_TRUE(read("args").startsWith("province nodetach file "));
  EXPECT_FALSE(read("args").contains("secret"));
  EXPECT_EQ(read("mode"), "600");
  EXPECT_EQ(read("options"), "user \"clerk\"\npassword \"secret\"");
  EXPECT_TRUE(backend.isGone(handle));

  PppDialBackend missing(dir.filePath("none"), pon, "/bin/true");
  EXPECT_FALSE(missing.entries(&names, &error));
  // 621 is the RAS code for a phonebook that cannot be opened, here a folder that does not exist.
  EXPECT_EQ(error, 621u);
}
