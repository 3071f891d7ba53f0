// The cancellation screen in its window: two pages, an application saved and shown again through the
// boxes, the registered right filled in, the approval buttons' refusals and the withdrawal.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/StatusPanels.h"
#include "tests/support/TestConstants.h"
#include "veltrane/printing/documents/ApprovalFills.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/finish/FinishFields.h"
#include "veltrane/registration/finish/FinishRecord.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

namespace {

namespace approvalbox = registration::approvalbox;
namespace finishbox = registration::finishbox;

// Runs the cancellation screen in its window over test tables. A cancellation refers to a
// registered right by its 原许可证号, so most tests add a right, a cancellation or both before opening
// the screen. They then fill boxes, choose entries or call button handlers, and compare the boxes
// with the stored row. The path followed most closely is that of the validity dates, from the
// right into month boxes and back into full dates. Other tests change the register while a case is
// open or open the screen on selected rows.
class FinishScreenTest : public RegFixture {
 protected:
  void addCancellation(qint32 serial, const QString& mine, const QString& licence) {
    // The number 90 ends up in 项目类型, the type that marks a cancellation still pending.
    addCase(schema::kCancellationTable, serial, 90, mine, {{QStringLiteral("原许可证号"), licence}});
  }
  void addRight() {
    // The right carries values of several kinds, dates, decimals, numbers and text, so that the
    // checks cover how each is shown and stored.
    addApplication(4, QStringLiteral("金山金矿"), 1010,
                   {{QStringLiteral("许可证号"), testworld::kScreenRight},
                    {QStringLiteral("项目档案号"), QStringLiteral("档001")},
                    {QStringLiteral("申请人"), QStringLiteral("华北矿业公司")},
                    {QStringLiteral("有效期起"), QDate(2003, 5, 1)},
                    {QStringLiteral("有效期止"), QDate(2013, 5, 1)},
                    {QStringLiteral("矿区面积"), 1.5},
                    {QStringLiteral("采深上限"), 850},
                    {QStringLiteral("设计利用储量"), QStringLiteral("一百万吨")},
                    {QStringLiteral("所在行政区"), 420100},
                    {QStringLiteral("有效期限"), QStringLiteral("10")}});
  }
};

}  // namespace

TEST_F(FinishScreenTest, OpensOnTwoPagesWithoutTheLicenceButtons) {
  registration::Finish* screen = openCase<registration::Finish>();
  EXPECT_EQ(tabKeys(screen), (QStringList{"First", "Approval"}));
  EXPECT_EQ(screen->windowTitle(), schema::kCancellationTable);  // the caption set on loading
  registration::FinishControls& c = screen->controls();
  // isHidden() tells whether the button itself was hidden. isVisible() would not do here, since it
  // is also false for a button on a page that is not in front.
  EXPECT_TRUE(c.Command1[1]->isHidden());
  EXPECT_TRUE(c.Command1[2]->isHidden());
  EXPECT_FALSE(c.Command1[3]->isHidden());
}

TEST_F(FinishScreenTest, TheRegisteredRightFillsTheApplicationWhichSavesAndShowsAgain) {
  addRight();
  registration::Finish* screen = openCase<registration::Finish>();
  registration::FinishControls& c = screen->controls();
  const auto zx = [&c](int i) { return c.zxDATA[size_t(i)]; };
  const auto sp = [&c](int i) { return c.SPdata[size_t(i)]; };

  // Later checks read boxes that only a successful lookup fills, so a failure ends the test here.
  ASSERT_TRUE(screen->Find_XKZ(testworld::kScreenRight, true));
  EXPECT_EQ(forms::boxText(zx(finishbox::kApplicant)), QStringLiteral("华北矿业公司"));
  // Validity dates are cut to year and month for display: 2003-05-01 is shown as 2003/05. The day
  // has to be kept elsewhere.
  EXPECT_EQ(forms::boxText(zx(finishbox::kValidFrom)), QStringLiteral("2003/05"));
  EXPECT_EQ(forms::boxText(zx(finishbox::kReserves)), QStringLiteral("一百万吨"));
  EXPECT_EQ(forms::boxText(zx(finishbox::kDistrict)), QStringLiteral("420100"));
  EXPECT_EQ(forms::boxText(sp(approvalbox::kArea)), QStringLiteral("1.5000"));
  EXPECT_EQ(forms::boxText(sp(approvalbox::kLicenceNo)), testworld::kScreenRight);
  EXPECT_EQ(forms::boxText(sp(approvalbox::kValidTo)), QStringLiteral("2013/05"));
  EXPECT_EQ(forms::boxText(sp(approvalbox::kValidPeriod)), QStringLiteral("10"));
  // A right without an economic type shows none (code 0 names the glossary's category itself).
  EXPECT_EQ(forms::boxText(sp(approvalbox::kEconomicType)), QString());
  EXPECT_TRUE(screen->isModified());  // a filled application must be saved first

  forms::setBoxText(zx(finishbox::kReason), QStringLiteral("资源枯竭"));
  // Forty characters are too many for the column. The save does not refuse them but stores a
  // shorter text, as the size check below shows.
  forms::setBoxText(sp(approvalbox::kReviewer), QString(40, QChar(u'审')));  // longer than its column
  // Year, month and day have separate boxes and are joined on saving: 2008, 5 and 1 become the
  // single date 2008-05-01.
  forms::setBoxText(sp(approvalbox::kIssueYear), QStringLiteral("2008"));
  forms::setBoxText(sp(approvalbox::kIssueMonth), QStringLiteral("5"));
  forms::setBoxText(sp(approvalbox::kIssueDay),
                    QStringLiteral("1"));                          // the shared issue-date check wants the day as well
  // With the acceptance box empty, the save goes through despite the issue date of 2008, and the
  // row still receives today's date.
  forms::setBoxText(sp(approvalbox::kAcceptanceDate), QString());  // a new application takes today
  screen->runCommand(QStringLiteral("SAVE"));
  ASSERT_FALSE(screen->isModified()) << messages.texts().join('\n').toStdString();
  const db::Record row = caseRow(QStringLiteral("采矿注销登记"), 1);
  // The right's number is stored twice, as the former licence and as the licence of the
  // application itself.
  EXPECT_EQ(FieldText(row, QStringLiteral("原许可证号")), testworld::kScreenRight);
  EXPECT_EQ(FieldText(row, QStringLiteral("许可证号")), testworld::kScreenRight);
  EXPECT_EQ(FieldText(row, QStringLiteral("项目档案号")), QStringLiteral("档001"));
  EXPECT_EQ(row.date(QStringLiteral("原有效期起")), QDate(2003, 5, 1));
  EXPECT_EQ(row.date(QStringLiteral("签发时间")), QDate(2008, 5, 1));
  EXPECT_EQ(row.date(QStringLiteral("受理日期")), QDate::currentDate());
  EXPECT_EQ(row.number(QStringLiteral("矿区面积")), 1.5);
  EXPECT_EQ(row.number(QStringLiteral("所在行政区")), 420100);
  EXPECT_EQ(row.number(QStringLiteral("项目类型")), 90);
  EXPECT_LT(db::FieldText(row, QStringLiteral("审查人")).size(), 40);

  // Shown again: the issue date in its three boxes, the validity from the application's own columns.
  screen->Load_List(QStringLiteral("矿山名称"), true);
  // Rebuilding the list and choosing the entry loads the boxes from the row; otherwise the checks
  // would only see the text typed above.
  chooseEntry(screen, QStringLiteral("金山金矿"));
  EXPECT_EQ(forms::boxText(sp(approvalbox::kIssueYear)), QStringLiteral("2008"));
  // The day comes back without a leading zero, although it now comes from a date and not from the
  // typed text.
  EXPECT_EQ(forms::boxText(sp(approvalbox::kIssueDay)), QStringLiteral("1"));
  EXPECT_EQ(forms::boxText(sp(approvalbox::kValidFrom)), QStringLiteral("2003/05"));
  EXPECT_EQ(forms::boxText(zx(finishbox::kReason)), QStringLiteral("资源枯竭"));
  // Loading fills many boxes, yet none of that may count as an edit.
  EXPECT_FALSE(screen->isModified());
}

// The validity shows as year and month (page 1 and the approval page) but is the licence's to the day:
// saved whole, printed whole on the approval table, and typed over only where the clerk types.
TEST_F(FinishScreenTest, TheLicencesValidityIsKeptToTheDayThroughItsMonthBoxes) {
  // The day is the 16th so that a loss would show: a date rebuilt from the box text 2026/12 alone
  // would be stored as 2026-12-01.
  addApplication(4, QStringLiteral("金山金矿"), 1010,
                 {{QStringLiteral("许可证号"), testworld::kScreenRight},
                  {QStringLiteral("有效期起"), QDate(2026, 12, 16)},
                  {QStringLiteral("有效期止"), QDate(2031, 12, 16)},
                  {QStringLiteral("有效期限"), QStringLiteral("5")}});
  registration::Finish* screen = openCase<registration::Finish>();
  registration::FinishControls& c = screen->controls();
  const auto zx = [&c](int i) { return c.zxDATA[size_t(i)]; };
  const auto sp = [&c](int i) { return c.SPdata[size_t(i)]; };
  ASSERT_TRUE(screen->Find_XKZ(testworld::kScreenRight, true));
  EXPECT_EQ(forms::boxText(zx(finishbox::kValidFrom)), QStringLiteral("2026/12"));
  EXPECT_EQ(forms::boxText(sp(approvalbox::kValidTo)), QStringLiteral("2031/12"));
  // Issued today: an issue date before the case's acceptance (today) is refused.
  const QDate today = QDate::currentDate();
  forms::setBoxText(sp(approvalbox::kIssueYear), QString::number(today.year()));
  forms::setBoxText(sp(approvalbox::kIssueMonth), QString::number(today.month()));
  forms::setBoxText(sp(approvalbox::kIssueDay), QString::number(today.day()));
  screen->runCommand(QStringLiteral("SAVE"));
  ASSERT_FALSE(screen->isModified()) << messages.texts().join('\n').toStdString();
  // Reads the row afresh at every call, so it can be used after each save. The order is former
  // start, former end, start, end, and the indexes further down rely on it.
  const auto storedDates = [this] {
    const db::Record row = caseRow(schema::kCancellationTable, 1);
    return QList<QDate>{row.date(QStringLiteral("原有效期起")), row.date(QStringLiteral("原有效期止")),
                        row.date(QStringLiteral("有效期起")), row.date(QStringLiteral("有效期止"))};
  };
  const QList<QDate> whole{QDate(2026, 12, 16), QDate(2031, 12, 16), QDate(2026, 12, 16), QDate(2031, 12, 16)};
  EXPECT_EQ(storedDates(), whole);
  // The printed period joins the length and both full dates: 有效期限 5 becomes 伍年, followed by the
  // days that the boxes do not show.
  EXPECT_EQ(documents::ApprovalPeriodText(caseRow(schema::kCancellationTable, 1)),
            QStringLiteral("伍年(2026.12.16～2031.12.16)"));

  // Shown again and saved over another edit: still whole.
  screen->Load_List(QStringLiteral("矿山名称"), true);
  chooseEntry(screen, QStringLiteral("金山金矿"));
  EXPECT_EQ(forms::boxText(sp(approvalbox::kValidFrom)), QStringLiteral("2026/12"));
  // An unrelated edit gives the second save something to store. The validity boxes were only
  // loaded, not typed in, so their dates must keep the 16th.
  forms::setBoxText(zx(finishbox::kPhone), QStringLiteral("010-1234"));
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_EQ(storedDates(), whole);

  // A month the clerk types is that month's first day.
  forms::setBoxText(zx(finishbox::kValidFrom), QStringLiteral("2027/01"));
  screen->runCommand(QStringLiteral("SAVE"));
  // Page 1 feeds the former start only. Its typed 2027/01 is stored as 2027-01-01, while the start
  // at index 2 keeps 2026-12-16.
  EXPECT_EQ(storedDates().value(0), QDate(2027, 1, 1));
  EXPECT_EQ(storedDates().value(2), QDate(2026, 12, 16));
}

// The approval page's validity and period are the licence's: locked in look and in fact.
TEST_F(FinishScreenTest, TheValidityAndItsPeriodTakeNoTypingOnTheApprovalPage) {
  registration::Finish* screen = openCase<registration::Finish>();
  screen->selectTab(QStringLiteral("Approval"));
  // Lets pending events run after the page change, before keys are sent to its boxes.
  settle();
  for (const int index : {approvalbox::kValidFrom, approvalbox::kValidTo, approvalbox::kValidPeriod}) {
    auto* box = qobject_cast<QLineEdit*>(screen->controls().SPdata[size_t(index)]);
    ASSERT_TRUE(box);
    SCOPED_TRACE(box->objectName().toStdString());
    // Text set by the program still gets into a read-only box, so the screen can go on filling it;
    // only typing has to be blocked.
    forms::setBoxText(box, QStringLiteral("2026/12"));
    // QTest sends the keys to the widget directly, whether or not it accepts focus. The unchanged
    // text therefore shows that being read-only is enough, independently of the focus policy
    // checked below.
    QTest::keyClicks(box, QStringLiteral("129"));
    EXPECT_EQ(box->text(), QStringLiteral("2026/12"));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    // An entry box with the window's own background looks like a label, which shows the clerk that
    // it is not for typing.
    EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window));
  }
}

TEST_F(FinishScreenTest, ALicenceThatIsNotRegisteredIsNeitherSavedNorPrinted) {
  // The register must contain a right for this test to mean anything: a lookup that wrongly
  // matched any row would then find this one.
  addRight();
  addCancellation(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  // The quotes must be compared as plain characters. Pasted into a condition between quotes, this
  // text would read as 'x' or '1'='1', which is true for every row, and the number would seem to
  // be registered.
  addCancellation(2, QStringLiteral("乙矿"), QStringLiteral("x' or '1'='1"));
  registration::Finish* screen = openCase<registration::Finish>();

  chooseEntry(screen, QStringLiteral("乙矿"));
  messages.shown.clear();
  screen->Command1_Click(3);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("原许可证号x' or '1'='1在登记库中不存在!")});
  // Gives the save something to store; the phone number is then looked for in the row to show that
  // nothing was written.
  forms::setBoxText(screen->controls().zxDATA[finishbox::kPhone], QStringLiteral("010"));
  messages.shown.clear();
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("[原许可证号]在登记库内不存在!")});
  EXPECT_TRUE(caseRow(schema::kCancellationTable, 2).isNull(QStringLiteral("电话")));
  // Clears the flag, so that the refused edit plays no part in the change to 甲矿.
  screen->setModified(false);

  chooseEntry(screen, QStringLiteral("甲矿"));
  screen->setModified(true);
  messages.shown.clear();
  screen->Command1_Click(3);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请保存当前编辑内容后再打印!")});
  // The refused printing has left the right in the register.
  EXPECT_EQ(rowCount(schema::kRegisterTable), 1);
}

TEST_F(FinishScreenTest, ARightAnotherClerkEndedSinceTheCaseWasOpenedIsHandledMeanwhile) {
  addRight();
  addCancellation(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  // Both cancellations refer to the same right: 甲矿 is open while it ends, and 乙矿 is opened only
  // afterwards.
  addCancellation(2, QStringLiteral("乙矿"), testworld::kScreenRight);
  registration::Finish* screen = openCase<registration::Finish>();
  chooseEntry(screen, QStringLiteral("甲矿"));
  // Another clerk cancels the right while the case stands open on the screen.
  ASSERT_TRUE(conn.execute(QStringLiteral("insert into 项目档案 select * from 采矿申请登记 where 许可证号=?"),
                           {testworld::kScreenRight})
                  .ok);
  ASSERT_TRUE(conn.execute(QStringLiteral("delete from 采矿申请登记 where 许可证号=?"), {testworld::kScreenRight}).ok);
  // The answer has to be the same whether the case was opened before or after the right ended.
  for (const QString& mine : {QStringLiteral("甲矿"), QStringLiteral("乙矿")}) {
    SCOPED_TRACE(mine.toStdString());
    chooseEntry(screen, mine);  // opening a case of the ended right again changes nothing
    messages.shown.clear();
    screen->Command1_Click(3);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该项目在此期间已由其他用户办理，本次办理未作任何修改！")});
  }
  // The case keeps its type 90, so the refused action has not marked it as finished.
  EXPECT_EQ(caseRow(schema::kCancellationTable, 1).value(QStringLiteral("项目类型")).toInt(), 90);
}

// Opened on five cases picked by the query, the screen lists those five and nothing else: no pending
// case beside them and no "..." entry. Rows picked from another table leave it in pending mode.
TEST_F(FinishScreenTest, OpenedOnAQuerySelectionItListsTheSelectedCasesOnly) {
  // Serials 1 to 5 get the type 1090 and serials 6 and 7 the pending type 90. The two groups do
  // not overlap, so the list shows at once which mode the screen is in.
  for (qint32 serial = 1; serial <= 7; ++serial)
    addCase(schema::kCancellationTable, serial, serial <= 5 ? 1090 : 90, QStringLiteral("矿%1").arg(serial),
            {{QStringLiteral("原许可证号"), testworld::kScreenRight}});
  // The selection is read when the screen opens, so it has to be set before openCase.
  shell->state.querySelection = forms::RecordSelection::bySerials({1, 2, 3, 4, 5}, schema::kCancellationTable);
  registration::Finish* screen = openCase<registration::Finish>();
  EXPECT_TRUE(screen->isSelectionMode());
  EXPECT_EQ(entries(screen->list()), (QStringList{"矿1", "矿2", "矿3", "矿4", "矿5"}));
  // The position panel counts within the selection: the first of five entries, not of the seven
  // rows in the table.
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("1/5"));
  // The first window must be gone before the screen is opened again with another selection. The
  // old pointer is not used after this; it is reassigned below.
  shell->area->closeAllSubWindows();
  settle();

  // The serials 1 and 2 exist in the cancellation table too, but the selection names the register
  // table, so it must not be applied here.
  shell->state.querySelection = forms::RecordSelection::bySerials({1, 2}, schema::kRegisterTable);
  screen = openCase<registration::Finish>();
  EXPECT_TRUE(screen->isPending());
  EXPECT_EQ(screen->list()->count(), 3);  // the two pending cases and "..."
}

TEST_F(FinishScreenTest, AWithdrawnCancellationLeavesTheListAndTheLogSaysSo) {
  addCancellation(1, QStringLiteral("甲矿"), testworld::kScreenRight);
  addCancellation(2, QStringLiteral("乙矿"), testworld::kScreenRight);
  registration::Finish* screen = openCase<registration::Finish>();
  chooseEntry(screen, QStringLiteral("乙矿"));
  messages.shown.clear();
  // The queued Yes confirms the withdrawal; the question itself is checked as the first message.
  messages.answers = {ui::MsgAnswer::Yes};
  screen->runCommand(QStringLiteral("Delete"));
  EXPECT_EQ(messages.texts().value(0), QStringLiteral("确实要撤销\r\n    乙矿   ?"));
  EXPECT_EQ(rowCount(schema::kCancellationTable), 1);
  // An empty log would make last() invalid, so the test stops here in that case.
  ASSERT_FALSE(logLines().isEmpty());
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("【乙矿】注销申请被撤单!")));
}
