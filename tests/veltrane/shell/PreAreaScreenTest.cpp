// The delineation screen in its window: three pages, an application typed, saved and shown again,
// the reservation end following the period and the issue date, 调库 taking the licence as a value,
// the approval buttons' refusal of unsaved edits, and the withdrawal of a completed delineation.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/text/Gbk.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/PageHost.h"
#include "forms/frame/RegServices.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/prearea/PreAreaFields.h"
#include "veltrane/registration/prearea/PreAreaLetter.h"
#include "veltrane/registration/prearea/Pre_Area.h"

#include <QComboBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

namespace preareabox = registration::preareabox;

// Types the text as keys (key clicks take only Latin-1 characters).
void typeText(QWidget* box, const QString& text) {
  // Each character travels as the text of an event with an unknown key code, so the box inserts it
  // as typed input at its cursor, unlike setBoxText, which sets the content from code.
  for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Tests put their rows into the table first, then open() the screen, pick a case by its list text
// with choose() and drive it by command names. Results are read from the table with stored(), from
// the recorded messages and from the operation log.
class PreAreaScreenTest : public RegFixture {
 protected:
  // The sub-window takes the screen over and is deleted on closing, so the returned pointer is
  // only borrowed and must not be deleted by a test.
  registration::Pre_Area* open() {
    auto* screen = new registration::Pre_Area(*shell);
    QMdiSubWindow* sub = shell->area->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    screen->load();
    sub->show();
    settle();
    return screen;
  }
  // The default type 10 is that of a saved case not yet completed. An ASSERT in a helper leaves
  // only the helper: after a failed insert the calling test still runs on.
  void addDelineation(qint32 serial, const QString& name, const QVariant& type = 10) {
    ASSERT_TRUE(conn.insertRow(schema::kDelineationTable,
                               {QStringLiteral("申请序号"), QStringLiteral("项目类型"), QStringLiteral("矿区名称"),
                                QStringLiteral("区域坐标")},
                               {serial, type, name, testworld::kRightBlock})
                    .ok);
  }
  // Without a matching entry the selection stays where it was and nothing is reported, so a
  // misspelt name shows up only in later expectations. If two entries have the same text, the last
  // one ends up current.
  void choose(registration::Pre_Area* screen, const QString& name) {
    for (int i = 0; i < screen->list()->count(); ++i)
      if (screen->list()->item(i)->text() == name) screen->list()->setCurrentRow(i);
    settle();
  }
  // Gives an empty record when the serial has no row.
  db::Record stored(qint32 serial) {
    const db::Recordset rows = readRows(conn.query(
        QStringLiteral("select * from ") + schema::kDelineationTable + QStringLiteral(" where 申请序号=?"), {serial}));
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
  QStringList logLines() {
    QFile file(files::OperationLog::defaultPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Decoded before the split, since the log is GBK. Dropping empty parts removes the one after
    // the final line break, so last() is the newest entry.
    return gbk::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
};

}  // namespace

TEST_F(PreAreaScreenTest, OpensOnThreePagesWithTheDelineationCommands) {
  registration::Pre_Area* screen = open();
  QTabBar* tabs = screen->pages()->tabBar();
  QStringList keys;
  // The pages are known by the keys in the tabs' data, the same keys selectTab takes, not by their
  // visible titles.
  for (int i = 0; i < tabs->count(); ++i) keys << tabs->tabData(i).toString();
  EXPECT_EQ(keys, (QStringList{"First", "Area_Range", "Approval"}));
  EXPECT_EQ(screen->windowTitle(), schema::kDelineationTable);
  registration::PreAreaControls& c = screen->controls();
  EXPECT_EQ(c.KnCOM->count(), 4);
  EXPECT_FALSE(c.p1DATA[preareabox::kArchiveNo]->isVisible());
  // isHidden() and not isVisible(): the button sits on the approval page, and a widget on a page
  // that is not showing is never visible, whatever its own state.
  EXPECT_FALSE(c.Command1[2]->isHidden());
}

TEST_F(PreAreaScreenTest, ADelineationTypedIsSavedAndShownAgain) {
  ASSERT_TRUE(conn.insertRow(schema::kDelineationTable, {QStringLiteral("申请序号"), QStringLiteral("矿区名称")},
                             {41, QStringLiteral("旧矿区")})
                  .ok);
  registration::Pre_Area* screen = open();
  choose(screen, screen->list()->item(screen->list()->count() - 1)->text());  // the new application
  registration::PreAreaControls& c = screen->controls();
  const auto p1 = [&c](int i) { return c.p1DATA[size_t(i)]; };
  const auto sp = [&c](int i) { return c.SPdata[size_t(i)]; };
  forms::setBoxText(p1(preareabox::kApplicant), QStringLiteral("华北矿业公司"));
  forms::setBoxText(p1(preareabox::kZoneName), QStringLiteral("金山矿区"));
  forms::setBoxText(p1(preareabox::kValidFrom), QStringLiteral("2004/03/15"));
  forms::setBoxText(p1(preareabox::kPeriod), QStringLiteral("2.6"));
  // The period reads as years and months: 2.6 from 2004/03/15 is 2 years and 6 months, hence
  // 2006/09/15. As a decimal it would be 31.2 months and end in October.
  EXPECT_EQ(forms::boxText(p1(preareabox::kValidTo)), QStringLiteral("2006/09/15"));  // the end follows the period
  c.KnCOM->setCurrentIndex(0);
  // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user, so
  // the test emits it to set off the screen's reaction.
  emit c.KnCOM->activated(0);
  EXPECT_TRUE(c.p1DATA[preareabox::kExplorationLicence]->isEnabled());
  c.Grid_Graph1->setZB_String(testworld::kRightBlock);
  c.Grid_Graph1->init_grid_graph();
  EXPECT_TRUE(screen->isModified());
  screen->runCommand(QStringLiteral("SAVE"));
  // A cleared modified mark is the sign that the save went through; if it was refused, the
  // messages shown explain why.
  ASSERT_FALSE(screen->isModified()) << messages.texts().join('\n').toStdString();
  // The new case takes the serial after the highest one stored, 41, hence 42.
  const db::Record row = stored(42);
  EXPECT_EQ(db::FieldText(row, QStringLiteral("矿区名称")), QStringLiteral("金山矿区"));
  EXPECT_EQ(row.date(QStringLiteral("有效期止")), QDate(2006, 9, 15));
  // Nobody typed this date: the save fills in today's.
  EXPECT_EQ(row.date(QStringLiteral("受理日期")), QDate::currentDate());
  EXPECT_EQ(row.number(QStringLiteral("项目类型")), 10);
  // The first entry of the combo box, index 0, is stored as code 1.
  EXPECT_EQ(row.number(QStringLiteral("取得方式代码")), 1);
  EXPECT_EQ(FieldText(row, QStringLiteral("区域坐标")), testworld::kRightBlock);

  // Going to another case and back makes the screen fill its boxes from the stored row, so the
  // checks below do not just see what was typed. Filling them must not count as an edit.
  choose(screen, QStringLiteral("旧矿区"));
  choose(screen, QStringLiteral("金山矿区"));
  EXPECT_EQ(forms::boxText(p1(preareabox::kValidTo)), QStringLiteral("2006/09/15"));
  EXPECT_EQ(forms::boxText(sp(preareabox::kReviewZoneName)), QStringLiteral("金山矿区"));
  EXPECT_FALSE(screen->isModified());

  // A second delineation of the same name is refused.
  choose(screen, screen->list()->item(screen->list()->count() - 1)->text());
  forms::setBoxText(p1(preareabox::kZoneName), QStringLiteral("金山矿区"));
  messages.shown.clear();
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("矿区《金山矿区》在库内已存在！请修改[矿区名称]后再保存。")});
  // Still only 旧矿区 and the first 金山矿区: the refusal comes before anything is written.
  EXPECT_EQ(rowCount(schema::kDelineationTable), 2);
}

TEST_F(PreAreaScreenTest, TheLinkedLicenceIsLookedUpAsAValue) {
  addApplication(4, QStringLiteral("金山金矿"), 1010,
                 {{QStringLiteral("许可证号"), QStringLiteral("4200000110001")},
                  {QStringLiteral("项目档案号"), QStringLiteral("档001")}});
  registration::Pre_Area* screen = open();
  EXPECT_TRUE(screen->Get_DAH(QStringLiteral("4200000110001")));
  EXPECT_EQ(forms::boxText(screen->controls().p1DATA[preareabox::kArchiveNo]), QStringLiteral("档001"));
  // Pasted into the SQL text, these quotes would make the condition true for every row. As a bound
  // value they match no licence, so the call returns false and empties the box that still held
  // 档001.
  EXPECT_FALSE(screen->Get_DAH(QStringLiteral("x' or '1'='1")));
  EXPECT_EQ(forms::boxText(screen->controls().p1DATA[preareabox::kArchiveNo]), QString());
}

TEST_F(PreAreaScreenTest, UnsavedEditsAreRefusedByTheApprovalButtons) {
  addDelineation(1, QStringLiteral("甲矿区"));
  registration::Pre_Area* screen = open();
  choose(screen, QStringLiteral("甲矿区"));
  forms::setBoxText(screen->controls().p1DATA[preareabox::kPhone], QStringLiteral("010"));
  messages.shown.clear();
  screen->Command1_Click(2);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请保存当前编辑内容后再操作!")});
  // Button 2 is 办理完成, which would have changed the type; the 10 shows that the refusal came before
  // the completion.
  EXPECT_EQ(stored(1).number(QStringLiteral("项目类型")), 10);
}

// With the new entry shown no case stands behind the prints: the toolbar's 打印 and the approval page's
// 打 印 refuse, and no print is handed over.
TEST_F(PreAreaScreenTest, ThePrintsRefuseTheNewEntry) {
  addDelineation(1, QStringLiteral("甲矿区"));
  int printed = 0;
  // Stands in for the real print and only counts the calls. It holds the local counter by
  // reference, so it must not be called after this test has ended.
  shell->services().printZone = [&printed](QWidget*, const coords::CurrentProject&, const QString&, bool,
                                           const QStringList&) { ++printed; };
  registration::Pre_Area* screen = open();
  screen->refreshToolbar();
  screen->selectListEntry(screen->list()->count() - 1);  // the new entry "..."
  ASSERT_TRUE(screen->list()->isNewEntry(screen->list()->count() - 1));
  // The new entry has no serial of its own yet; zero or below means that no stored case is
  // selected.
  ASSERT_LE(screen->currentSerial().value(), 0);
  messages.shown.clear();
  screen->runCommand(QStringLiteral("Print"));
  screen->Command1_Click(0);
  EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("请保存当前编辑内容后再打印!"),
                                           QStringLiteral("请保存当前编辑内容后再操作!")}));
  EXPECT_EQ(printed, 0);
  // The stored case prints.
  choose(screen, QStringLiteral("甲矿区"));
  screen->runCommand(QStringLiteral("Print"));
  EXPECT_EQ(printed, 1);
}

TEST_F(PreAreaScreenTest, AWithdrawnDelineationLeavesTheListAndTheLogSaysSo) {
  addDelineation(1, QStringLiteral("甲矿区"));
  addDelineation(2, QStringLiteral("乙矿区"));
  registration::Pre_Area* screen = open();
  choose(screen, QStringLiteral("乙矿区"));
  messages.shown.clear();
  // The answer has to be in place before the command runs, because the question is asked within
  // it.
  messages.answers = {ui::MsgAnswer::Yes};
  screen->runCommand(QStringLiteral("Delete"));
  EXPECT_EQ(messages.texts().value(0), QStringLiteral("确实要撤销\r\n    乙矿区   ?"));
  EXPECT_EQ(rowCount(schema::kDelineationTable), 1);
  ASSERT_FALSE(logLines().isEmpty());
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("【乙矿区】划定矿区申请被撤单!")));
}

TEST_F(PreAreaScreenTest, ValuesOnSeveralLinesStandOnOneLineOfTheDefaultLetter) {
  addDelineation(1, QStringLiteral("甲矿区"));
  // Written straight into the table, so this value reaches the letter with the \r\n of the
  // database, while the typed one below starts from a bare \n.
  ASSERT_TRUE(conn.execute(
      QStringLiteral("update ") + schema::kDelineationTable + QStringLiteral(" set 可采储量=? where 申请序号=1"),
      {QStringLiteral("8万吨\r\n(露天)")}));
  QStringList letter;
  shell->services().printZone = [&letter](QWidget*, const coords::CurrentProject&, const QString&, bool,
                                          const QStringList& values) { letter = values; };
  registration::Pre_Area* screen = open();
  choose(screen, QStringLiteral("甲矿区"));
  registration::PreAreaControls& c = screen->controls();
  // 地质储量 typed on two lines; 规划生产能力 begins with a line break, which keeps its lines.
  QWidget* reserves = c.p1DATA[preareabox::kGeologicalReserves];
  reserves->setFocus();
  typeText(reserves, QStringLiteral("10万吨"));
  QTest::keyClick(reserves, Qt::Key_Return);
  typeText(reserves, QStringLiteral("20万吨"));
  ASSERT_EQ(forms::boxText(reserves), QStringLiteral("10万吨\n20万吨"));
  forms::setBoxText(c.p1DATA[preareabox::kPlannedCapacity], QStringLiteral("\n5万吨/年\n(一期)"));
  screen->runCommand(QStringLiteral("SAVE"));
  ASSERT_FALSE(screen->isModified()) << messages.texts().join('\n').toStdString();
  screen->runCommand(QStringLiteral("Print"));
  // Asserted before the copy below, as std::copy does not check whether the target has room.
  ASSERT_EQ(letter.size(), 10);

  registration::ZoneLetterData data;
  std::copy(letter.begin(), letter.end(), data.begin());
  const QString body = registration::zoneLetterBody(data);
  const QString third = body.split(QStringLiteral("\r\n")).value(2);
  // The break vanishes without a space in its place: 10万吨 and 20万吨 run together. A value that
  // starts with a break keeps its lines, each \n turned into \r\n.
  EXPECT_TRUE(third.contains(QStringLiteral("地质储量10万吨20万吨，"))) << third.toStdString();
  EXPECT_TRUE(third.contains(QStringLiteral("可采储量8万吨(露天)，"))) << third.toStdString();
  EXPECT_TRUE(body.contains(QStringLiteral("规划生产能力为\r\n5万吨/年\r\n(一期)，"))) << body.toStdString();
}

// A screen that goes back to its first page after 办理完成 stays in front. Its pages are
// swapped with the focus on 办理完成, which the page being hidden takes along; the focus stays in the
// screen instead of moving on to the next case screen, which would come to the front.
TEST_F(PreAreaScreenTest, BackOnTheFirstPageItStaysInFront) {
  // Opened first so that a second case screen stands in the area; without it there would be
  // nothing for the focus to move on to.
  openCase<registration::Finish>();
  registration::Pre_Area* screen = open();
  mainWindow->show();
  mainWindow->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
  QMdiSubWindow* own = shell->area->activeSubWindow();
  ASSERT_TRUE(own && own->widget() == screen);
  const QStringList keys = tabKeys(screen);
  ASSERT_EQ(keys.size(), 3);
  screen->selectTab(keys.at(2));
  settle();
  QPushButton* done = screen->controls().Command1[2];
  ASSERT_TRUE(done->isVisible());
  done->setFocus();
  settle();
  // The button must really hold the focus before the page change, or hiding its page would take no
  // focus along and the test would prove nothing.
  ASSERT_EQ(QApplication::focusWidget(), done);
  screen->selectTab(keys.at(0));
  settle();
  EXPECT_EQ(shell->area->activeSubWindow(), own);
  EXPECT_TRUE(screen->isAncestorOf(mainWindow->focusWidget()));  // the box that takes the focus on activation
}
