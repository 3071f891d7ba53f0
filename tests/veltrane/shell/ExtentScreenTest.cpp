// The extension screen in its window: two pages and the standard commands, 调库 filling the form from
// the registered right and opening the viewer, a save that keeps the whole row, the approval buttons'
// refusals, the withdrawal, the validity kept in step, and a submission file read while another
// application holds unsaved edits.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegToolbar.h"
#include "tests/support/TestConstants.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/casescreen/RewriteRecord.h"
#include "veltrane/registration/casescreen/RewriteScreen.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/extent/ExtentFields.h"
#include "veltrane/registration/register/OpenRegister.h"

#include <QComboBox>
#include <QPushButton>

namespace {

namespace approvalbox = registration::approvalbox;
namespace extentbox = registration::extentbox;

// Runs the extension screen in a real window over a test register. The tests first put registered
// rights and extension applications into the tables, then open the screen, choose an entry or fill
// boxes, and call the commands or button handlers directly. Results are read from the boxes, from
// the recorded messages and from the stored rows, so a value on the form is told apart from a
// value in the database. The messages are cleared just before a tested action, so that earlier
// ones do not count.
class ExtentScreenTest : public RegFixture {
 protected:
  void addExtension(qint32 serial, const QString& mine, const QString& former, const QVariantMap& more = {}) {
    QVariantMap columns = more;
    // Inserted after the copy, so the former licence number given as an argument replaces one that
    // the extra columns might contain.
    columns.insert(QStringLiteral("原许可证号"), former);
    addCase(registration::extentFields().table(), serial, 30, mine, columns);
  }
};

}  // namespace

TEST_F(ExtentScreenTest, OpensOnTwoPagesWithTheStandardCommands) {
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::extensionScreenKind());
  QStringList captions;
  // One call yields both the keys and the captions, the latter through the pointer argument.
  EXPECT_EQ(tabKeys(screen, &captions), (QStringList{"First", "Approval"}));
  EXPECT_EQ(captions, (QStringList{"第一页", "审批表"}));
  EXPECT_EQ(screen->windowTitle(), schema::kExtensionTable);
  for (const char* key : {"ReadDisk", "OPEN", "SAVE", "Delete", "Map", "Print", "Find", "Exit", "Help"})
    EXPECT_TRUE(screen->toolbar()->button(QString::fromUtf8(key)) != nullptr) << key;
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("Check")) == nullptr);
  EXPECT_TRUE(shell->openForms[forms::kExtentFlag]);
  // Nothing has been added to the tables here, so the fourth button is enabled without any
  // application to work on.
  EXPECT_TRUE(screen->controls().Command1[3]->isEnabled());
}

TEST_F(ExtentScreenTest, FetchingTheRightFillsTheFormAndOpensTheViewer) {
  // The registered right is the source of the fetch. Its values land on both pages: applicant and
  // reserves on the first, area and mining method on the approval page.
  addApplication(3, QStringLiteral("甲矿"), 1010,
                 {{QStringLiteral("许可证号"), testworld::kScreenRight},
                  {QStringLiteral("申请人"), QStringLiteral("华北矿业公司")},
                  {QStringLiteral("项目档案号"), QStringLiteral("档001")},
                  {QStringLiteral("有效期起"), QDate(2000, 1, 1)},
                  {QStringLiteral("矿区面积"), 1.5},
                  {QStringLiteral("设计利用储量"), QStringLiteral("80万吨")},
                  {QStringLiteral("开采方式"), QStringLiteral("露天")}});
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::extensionScreenKind());
  registration::RewriteControls& c = screen->controls();
  forms::setBoxText(c.p1DATA[extentbox::kFormerLicence], testworld::kScreenRight);
  // Drops whatever opening the screen and filling the box may have reported, so that value(0)
  // below is the first message of the fetch itself.
  messages.shown.clear();
  screen->Command3_Click();
  EXPECT_EQ(forms::boxText(c.p1DATA[extentbox::kApplicant]), QStringLiteral("华北矿业公司"));
  EXPECT_EQ(forms::boxText(c.p1DATA[extentbox::kMineName]), QStringLiteral("甲矿"));
  EXPECT_EQ(forms::boxText(c.p1DATA[extentbox::kValidFrom]), QStringLiteral("2000/01/01"));
  EXPECT_EQ(forms::boxText(c.p1DATA[extentbox::kReserves]), QStringLiteral("80万吨"));
  // The area is shown with four decimals, so the stored 1.5 becomes 1.5000; the save further down
  // must turn it back into 1.5.
  EXPECT_EQ(forms::boxText(c.SPdata[approvalbox::kArea]), QStringLiteral("1.5000"));
  EXPECT_EQ(forms::boxText(c.SPdata[approvalbox::kMiningMethod]), QStringLiteral("露天"));
  // The acceptance date is not taken from the right: a new application is accepted today.
  EXPECT_EQ(forms::boxText(c.SPdata[approvalbox::kAcceptanceDate]),
            QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  // The archive number is checked on the record, not in a box; the save must still carry it into
  // the row.
  EXPECT_EQ(screen->record().archiveNo(), QStringLiteral("档001"));
  EXPECT_TRUE(screen->isModified());
  EXPECT_EQ(messages.texts().value(0),
            QStringLiteral("请检查许可证【") + testworld::kScreenRight + QStringLiteral("】的使用费缴纳情况。"));
  // The fetch also opens the register viewer, which is looked up in the shell's window area.
  EXPECT_TRUE(registration::findRegister(shell->area) != nullptr);
  EXPECT_FALSE(shell->menuEnabled);

  // Saved, the whole row is stored with the fetched values; the list now holds it.
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_FALSE(screen->isModified());
  // The table was empty before the save, so the new application has serial 1.
  const db::Record row = caseRow(schema::kExtensionTable, 1);
  EXPECT_EQ(db::FieldText(row, "申请人"), QStringLiteral("华北矿业公司"));
  EXPECT_EQ(db::FieldText(row, "项目档案号"), QStringLiteral("档001"));
  EXPECT_EQ(row.number("矿区面积"), 1.5);
  // The project type comes from neither the box entries nor the fetched right, which has 1010; the
  // screen gives the extension its own 30.
  EXPECT_EQ(row.number("项目类型"), 30);

  // An unknown licence is said so and changes nothing.
  forms::setBoxText(c.p1DATA[extentbox::kFormerLicence], QStringLiteral("4200000119999"));
  messages.shown.clear();
  screen->Command3_Click();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("许可证号4200000119999在登记库中不存在!")});
  // The failed lookup leaves the form as it was: the applicant fetched earlier is still there
  // beside the unknown number.
  EXPECT_EQ(forms::boxText(c.p1DATA[extentbox::kApplicant]), QStringLiteral("华北矿业公司"));
}

TEST_F(ExtentScreenTest, ApprovalButtonsNeedARegisteredRightAndSavedEdits) {
  addApplication(1, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), testworld::kScreenRight}});
  addExtension(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  // This former licence has no row in the register, whereas that of 甲矿 was added above.
  addExtension(2, QStringLiteral("乙矿"), QStringLiteral("4200000110009"));
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::extensionScreenKind());

  chooseEntry(screen, QStringLiteral("乙矿"));
  // The three buttons give the same refusal, so the register lookup comes before their own checks.
  for (int index : {0, 1, 3}) {
    messages.shown.clear();
    screen->Command1_Click(index);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("原许可证号4200000110009在登记库中不存在!")});
  }
  chooseEntry(screen, QStringLiteral("甲矿"));
  // Sets the flag without touching a box; the buttons look at the flag and not at what differs.
  screen->setModified(true);
  messages.shown.clear();
  screen->Command1_Click(0);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请保存当前编辑内容后再打印!")});
  messages.shown.clear();
  // The wording depends on the button: index 0 prints and asks to save before printing, index 3
  // asks to save before going on.
  screen->Command1_Click(3);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请保存当前编辑内容后再操作!")});
  // 配许可证号 goes on with unsaved edits, to the sign-off test.
  messages.shown.clear();
  // Getting the message about the missing validity proves that the unsaved edits did not stop this
  // button. The application was added without validity dates, so the sign-off test fails there.
  screen->Command1_Click(1);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未输入采矿许可证的有效期！")});
}

TEST_F(ExtentScreenTest, AFailedSaveKeepsTheEditsAndStoresNothing) {
  addApplication(1, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), testworld::kScreenRight}});
  addExtension(1, QStringLiteral("甲矿"), testworld::kScreenRight, {{QStringLiteral("电话"), QStringLiteral("123")}});
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::extensionScreenKind());
  chooseEntry(screen, QStringLiteral("甲矿"));
  registration::RewriteControls& c = screen->controls();
  // A valid edit is paired with an invalid one on purpose: if the save wrote column by column, the
  // new phone number could be stored although the postcode is refused.
  forms::setBoxText(c.p1DATA[extentbox::kPhone], QStringLiteral("456"));
  forms::setBoxText(c.p1DATA[extentbox::kPostcode], QStringLiteral("1234567890"));  // longer than 邮编 takes
  messages.shown.clear();
  screen->runCommand(QStringLiteral("SAVE"));
  // The screen stays modified and keeps the typed 456, so the clerk can correct the postcode and
  // save again, while the row still has 123.
  EXPECT_TRUE(screen->isModified());
  EXPECT_EQ(forms::boxText(c.p1DATA[extentbox::kPhone]), QStringLiteral("456"));
  EXPECT_EQ(db::FieldText(caseRow(schema::kExtensionTable, 1), "电话"), QStringLiteral("123"));
  ASSERT_FALSE(messages.texts().isEmpty());
  // The message has to name the column at fault, so that the clerk can find the box.
  EXPECT_TRUE(messages.texts().last().contains(QStringLiteral("邮编")));
}

TEST_F(ExtentScreenTest, AWithdrawnExtensionLeavesTheListAndTheLogSaysSo) {
  addExtension(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  addExtension(2, QStringLiteral("乙矿"), testworld::kScreenRight);
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::extensionScreenKind());
  chooseEntry(screen, QStringLiteral("乙矿"));
  messages.shown.clear();
  // The withdrawal asks for confirmation; the answer must be queued before the command runs.
  messages.answers = {ui::MsgAnswer::Yes};
  screen->runCommand(QStringLiteral("Delete"));
  EXPECT_EQ(messages.texts().value(0), QStringLiteral("确实要撤销\r\n    乙矿   ?"));
  // One of the two applications is left, so only the chosen one was removed.
  EXPECT_EQ(rowCount(registration::extentFields().table()), 1);
  ASSERT_FALSE(logLines().isEmpty());
  // Only the end of the log line is compared, which leaves its beginning open.
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("【乙矿】延续申请被撤单!")));
}

TEST_F(ExtentScreenTest, TheValidityEndFollowsItsPeriodAndSwitchingPagesIsNoEdit) {
  addExtension(1, QStringLiteral("甲矿"), testworld::kScreenRight,
               {{QStringLiteral("申请人"), QStringLiteral("华北矿业公司")}});
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::extensionScreenKind());
  chooseEntry(screen, QStringLiteral("甲矿"));
  registration::RewriteControls& c = screen->controls();
  // Switching pages carries the applicant from the first page into the holder box of the approval
  // page. That copying must not count as an edit, or merely looking at the page would call for a
  // save.
  screen->selectTab(QStringLiteral("Approval"));
  EXPECT_EQ(forms::boxText(c.SPdata[approvalbox::kHolder]), QStringLiteral("华北矿业公司"));
  EXPECT_FALSE(screen->isModified());
  forms::setBoxText(c.SPdata[approvalbox::kValidFrom], QStringLiteral("2005/06/01"));
  // The period reads as years and months, not as a decimal fraction: 5.6 is five years and six
  // months. From 2005/06/01 five years lead to 2010/06/01 and six months more to 2010/12/01.
  forms::setBoxText(c.SPdata[approvalbox::kValidPeriod], QStringLiteral("5.6"));
  EXPECT_EQ(forms::boxText(c.SPdata[approvalbox::kValidTo]), QStringLiteral("2010/12/01"));
  EXPECT_TRUE(screen->isModified());
}

TEST_F(ExtentScreenTest, ReadingAFileWithUnsavedEditsSavesThemToTheirOwnApplication) {
  addApplication(1, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), testworld::kScreenRight}});
  addExtension(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  const QString path = folder.path() + QStringLiteral("/ext.txt");
  // The file has a section line, a heading line and then name=value lines. It names no phone
  // number, which the check on the imported row relies on.
  ASSERT_TRUE(TextFile::writeLines(path, {"[登记项目]", "***采矿延续登记项目内容***", "采矿权人=乙公司",
                                          "矿山名称=乙矿", "原采矿许可证证号=" + testworld::kScreenRight})
                  .ok());
  // Stands in for the file dialog and returns the prepared path, captured by value.
  shell->registry.chooseSubmitFile = [path](QWidget*) { return path; };
  registration::RewriteScreen* screen = openCase<registration::RewriteScreen>(registration::extensionScreenKind());
  chooseEntry(screen, QStringLiteral("甲矿"));
  forms::setBoxText(screen->controls().p1DATA[extentbox::kPhone], QStringLiteral("010-1"));
  messages.shown.clear();
  // Yes answers the question about the unsaved edits, so they are saved before the file is read.
  messages.answers = {ui::MsgAnswer::Yes};
  screen->runCommand(QStringLiteral("ReadDisk"));
  // The edit belongs to the application that was open, serial 1; the file becomes a new one,
  // serial 2.
  EXPECT_EQ(db::FieldText(caseRow(schema::kExtensionTable, 1), "电话"), QStringLiteral("010-1"));
  const db::Record imported = caseRow(schema::kExtensionTable, 2);
  EXPECT_EQ(db::FieldText(imported, "申请人"), QStringLiteral("乙公司"));
  // The phone typed for 甲矿 must not leak into the imported row, as it would if the boxes were not
  // refreshed between the two.
  EXPECT_TRUE(imported.isNull("电话"));
  EXPECT_EQ(forms::boxText(screen->controls().p1DATA[extentbox::kMineName]), QStringLiteral("乙矿"));
}
