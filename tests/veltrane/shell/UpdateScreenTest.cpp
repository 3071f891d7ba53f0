// The change screen in its window: three pages and the change's commands, the approval buttons'
// refusals, the withdrawal of a change and the validity kept in step on the approval page.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegToolbar.h"
#include "tests/support/TestConstants.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/casescreen/RewriteScreen.h"
#include "veltrane/registration/update/ChangeKind.h"

#include <QComboBox>
#include <QPushButton>

namespace {

namespace approvalbox = registration::approvalbox;

// Drives the change screen as a clerk would. The tests put rows into the change table first, then
// open the screen, pick an entry by its mine name and call button handlers or commands directly.
// Results are read from the recorded messages, the row count, the log and the boxes.
// messages.shown is emptied just before the action under test, so that texts from opening or
// choosing do not count.
class UpdateScreenTest : public RegFixture {
 protected:
  // The former licence goes into 原许可证号, the number looked up in the register. No register row is
  // made here, so a test that needs the lookup to succeed adds the right itself.
  void addChange(qint32 serial, const QString& mine, const QString& former) {
    addCase(schema::kChangeTable, serial, 20, mine, {{QStringLiteral("原许可证号"), former}});
  }
};

}  // namespace

TEST_F(UpdateScreenTest, OpensOnThreePagesWithTheChangeCommands) {
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::changeScreenKind());
  EXPECT_EQ(tabKeys(screen), (QStringList{"First", "Area_Range", "Approval"}));
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("Check")) != nullptr);
  // 配许可证号 and 办理完成 are offered; the print buttons wait for the print dialog.
  registration::RewriteControls& c = screen->controls();
  EXPECT_TRUE(c.Command1[1]->isEnabled());
  EXPECT_TRUE(c.Command1[3]->isEnabled());
  EXPECT_FALSE(c.Command1[0]->isEnabled());
  EXPECT_EQ(c.AREACOM->count(), 2);
  EXPECT_FALSE(c.CALCOM->isEnabled());
}

TEST_F(UpdateScreenTest, ApprovalButtonsNeedARegisteredRightAndSavedEdits) {
  // Only the licence of 甲矿 is registered. 乙矿 names 4200000110009, which no register row carries,
  // so the two entries reach different refusals.
  addApplication(1, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), testworld::kScreenRight}});
  addChange(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  addChange(2, QStringLiteral("乙矿"), QStringLiteral("4200000110009"));
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::changeScreenKind());

  chooseEntry(screen, QStringLiteral("乙矿"));
  messages.shown.clear();
  screen->Command1_Click(3);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("原许可证号4200000110009在登记库中不存在!")});

  chooseEntry(screen, QStringLiteral("甲矿"));
  screen->setModified(true);
  messages.shown.clear();
  // Calling the handler directly bypasses the enabled state of the button, which the opening test
  // expects to be off for index 0.
  screen->Command1_Click(0);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请保存当前编辑内容后再操作!")});
  // 配许可证号 goes on with unsaved edits, to the sign-off test.
  messages.shown.clear();
  screen->Command1_Click(1);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未输入采矿许可证的有效期！")});
}

TEST_F(UpdateScreenTest, AWithdrawnChangeLeavesTheListAndTheLogSaysSo) {
  addChange(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  addChange(2, QStringLiteral("乙矿"), testworld::kScreenRight);
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::changeScreenKind());
  chooseEntry(screen, QStringLiteral("乙矿"));
  messages.shown.clear();
  // The answer must be scripted before the command runs, because the confirmation is asked inside
  // it.
  messages.answers = {ui::MsgAnswer::Yes};
  screen->runCommand(QStringLiteral("Delete"));
  EXPECT_EQ(messages.texts().value(0), QStringLiteral("确实要撤销\r\n    乙矿   ?"));
  EXPECT_EQ(rowCount(schema::kChangeTable), 1);
  // Stops here on an empty log, since last() needs at least one line.
  ASSERT_FALSE(logLines().isEmpty());
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("【乙矿】变更申请被撤单!")));
}

TEST_F(UpdateScreenTest, TheValidityEndFollowsItsPeriod) {
  addChange(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::changeScreenKind());
  chooseEntry(screen, QStringLiteral("甲矿"));
  registration::RewriteControls& c = screen->controls();
  forms::setBoxText(c.SPdata[approvalbox::kValidFrom], QStringLiteral("2005/06/01"));
  forms::setBoxText(c.SPdata[approvalbox::kValidPeriod], QStringLiteral("5"));
  // The end falls on the same day of the year: 2005/06/01 plus 5 years gives 2010/06/01, not the
  // day before.
  EXPECT_EQ(forms::boxText(c.SPdata[approvalbox::kValidTo]), QStringLiteral("2010/06/01"));
  EXPECT_TRUE(screen->isModified());
}
