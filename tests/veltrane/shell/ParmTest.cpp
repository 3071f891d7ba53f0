// The system parameters dialog: its checks in their order and what it writes into 参数表.
#include "tests/veltrane/shell/ShellFixture.h"

#include "support/Reads.h"
#include "veltrane/shell/PARM.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace veltrane;

namespace {

// The variables in state fill the dialog's boxes, and what it saves is read back through the
// fixture's registerDb(). SetUp adds the parameter row before gMainConn opens the register; if
// that open fails, the fatal failure in SetUp makes gtest skip the test body.
class Parm : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    addParameterRow("110000 北京市", "1000");
    state->gMainConn = std::make_unique<db::Connection>();
    ASSERT_TRUE(state->gMainConn->openFile(registerPath()).ok);
    state->gUnitCode = "110000 北京市";
    state->gUseFeeRate = "1000";
    state->gRemindExpiry = true;
    state->gAheadDays = "60";
    state->gAcceptDays = "30";
    state->gDocNo1 = "京国土";
  }
  // No where clause: row 0 stands for the whole table, so a test that adds a second row could read
  // the wrong one.
  db::Record storedRow() { return readRows(registerDb().query("select * from 参数表")).at(0); }
};

TEST_F(Parm, LoadsTheVariablesIntoItsBoxes) {
  PARM dialog(*state);
  EXPECT_EQ(dialog.windowTitle(), "参数设置");
  // The unit is one variable shown in two boxes, cut at the space: "110000 北京市" gives "110000" and
  // "北京市".
  EXPECT_EQ(dialog.text1(0)->text(), "110000");
  EXPECT_EQ(dialog.text1(1)->text(), "北京市");
  EXPECT_EQ(dialog.text1(2)->text(), "1000");
  EXPECT_TRUE(dialog.check1(0)->isChecked());
  EXPECT_FALSE(dialog.text2()->isHidden());
  EXPECT_TRUE(dialog.text3()->isHidden());  // 受理超期提示 is off
  dialog.check1(1)->setChecked(true);
  EXPECT_FALSE(dialog.text3()->isHidden());
  EXPECT_EQ(dialog.tabs()->tabText(1), "信息提示");
}

TEST_F(Parm, ChecksReportOnlyTheFirstFailure) {
  struct Case {
    bool expiry, overdue;
    const char *ahead, *accept, *fee;
    QString message;
    int tab;
  };
  // The bad values stay while the switches go off, which shows the order: with both on, 提前提示天数
  // answers for all three; with the first off, 受理期限 does; with both off, only the fee is left. An
  // empty day count fails just as a letter does.
  const Case cases[] = {
      {true, true, "x", "y", "z", "【提前提示天数】必须输入数字！", 1},
      {false, true, "x", "y", "z", "【受理期限】必须输入数字！", 1},
      {false, false, "x", "y", "z", "【采矿权使用费】必须输入数字！", 0},
      {true, false, "", "y", "1000", "【提前提示天数】必须输入数字！", 1},
      {false, false, "x", "y", "1000", {}, 0},  // a day count whose switch is off is not checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    messages.shown.clear();
    PARM dialog(*state);
    // Starts on a tab that no case expects, so a match below means the failed check itself
    // switched to the page of its box.
    dialog.tabs()->setCurrentIndex(2);
    dialog.check1(0)->setChecked(c.expiry);
    dialog.check1(1)->setChecked(c.overdue);
    dialog.text2()->setText(c.ahead);
    dialog.text3()->setText(c.accept);
    dialog.text1(2)->setText(c.fee);
    EXPECT_EQ(dialog.Check_Parm(), c.message.isEmpty());
    if (c.message.isEmpty()) continue;
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, c.message);
    EXPECT_EQ(messages.shown.first().title, "输入错误");
    EXPECT_EQ(dialog.tabs()->currentIndex(), c.tab);
  }
}

TEST_F(Parm, SavesTheVariablesAndTheRowByPosition) {
  PARM dialog(*state);
  dialog.text1(0)->setText("120000");
  dialog.text1(1)->setText("天津市");
  dialog.text1(2)->setText("1200");
  dialog.check1(0)->setChecked(false);
  dialog.text2()->setText("abc");  // not checked while its switch is off, written as typed
  dialog.text1(3)->clear();        // an emptied prefix stays stored
  dialog.text1(4)->setText("津划");
  dialog.confirm();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  EXPECT_EQ(state->gUnitCode, "120000 天津市");
  EXPECT_EQ(state->gUseFeeRate, "1200");
  EXPECT_FALSE(state->gRemindExpiry);
  EXPECT_EQ(state->gAheadDays, "abc");
  // Variable and row part here: gDocNo1 takes the emptied box, while 文号1 keeps 京国土.
  EXPECT_EQ(state->gDocNo1, "");
  const db::Record row = storedRow();
  EXPECT_EQ(row.text("发证机关"), "120000 天津市");
  EXPECT_EQ(row.text("使用费"), "1200");
  EXPECT_FALSE(row.value("许可证到期提示").toBool());
  EXPECT_EQ(row.text("提前提示"), "abc");
  EXPECT_EQ(row.text("文号1"), "京国土");
  EXPECT_EQ(row.text("文号2"), "津划");
}

}  // namespace
