// The new-registration screen opened as the main menu opens it: its pages, list and toolbar; its
// withdrawal, print hand-over, fee buttons, coded lists, review summary and its three modes.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/text/Gbk.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/RegToolbar.h"
#include "forms/frame/StatusPanels.h"
#include "forms/pickers/CodedCombo.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

namespace appbox = registration::appbox;
namespace approvalbox = registration::approvalbox;

// Drives the registration screen through its toolbar keys, list rows, combo boxes and buttons,
// then checks the controls, the shell state, the database rows and the operation log. Stored
// cases, and the query selection where a test uses one, are put in place before the window opens,
// because they decide what its list holds. Services such as printing and the map are replaced by
// callbacks in shell->registry that record how they were called. Message boxes take their replies
// from messages.answers and leave their texts in messages.shown, so a test that asks twice has to
// clear or index that list.
class RegRegisterTest : public RegFixture {
 protected:
  // The browse flag has to be cleared before showRegister, which decides between the working
  // screen and the read-only one by it. If the window is already open the same pointer comes back,
  // so a second call within one test gives no fresh screen.
  registration::Register* openFromMenu() {
    shell->browse = false;  // 采矿权新立申请 opens it for work
    return registration::showRegister(*shell);
  }
  /// The record lines of the operation log.
  QStringList logLines() {
    // A log that cannot be opened gives an empty list, so isEmpty() holds both when no file was
    // written and when the file has no records. The bytes are GBK and must be decoded before the
    // search for the full-width colon, which is what marks a record line; lines without it are
    // dropped.
    QFile file(files::OperationLog::defaultPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : gbk::decode(file.readAll()).split(QStringLiteral("\r\n")))
      if (line.contains(QStringLiteral("："))) lines << line;
    return lines;
  }
  // Passes 1010 where the pending cases of these tests pass 10. Such a row stays out of the
  // pending list and is reached here through a selection by licence number, so the licence is a
  // required argument.
  void addRegistered(qint32 serial, const QString& mine, const QString& licence) {
    addApplication(serial, mine, 1010, {{QStringLiteral("许可证号"), licence}});
  }
};

}  // namespace

TEST_F(RegRegisterTest, OpensFromTheMenuWithItsPagesListAndToolbar) {
  // The serials run against the expected order on purpose: 甲矿 has serial 2 and must still come
  // first. In the withdrawal test 甲矿 has serial 1 and also comes first, so the two tests together
  // rule out ordering by serial. Code point order would fail as well, since 乙 precedes 甲 in
  // Unicode.
  addApplication(1, QStringLiteral("乙矿"), 10, {{QStringLiteral("申请人"), QStringLiteral("乙公司")}});
  addApplication(2, QStringLiteral("甲矿"), 10, {{QStringLiteral("申请人"), QStringLiteral("甲公司")}});
  registration::Register* screen = openFromMenu();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->windowTitle(), schema::kRegisterTable);
  EXPECT_TRUE(shell->openForms[forms::kRegisterFlag]);
  EXPECT_EQ(shell->table, schema::kRegisterTable);
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  EXPECT_EQ(sub->pos(), QPoint(0, 0));
  EXPECT_EQ(sub->size(), QSize(ui::twipsToPixels(10400), ui::twipsToPixels(8600)));

  QTabBar* tabs = screen->pages()->tabBar();
  QStringList captions, keys;
  for (int i = 0; i < tabs->count(); ++i) {
    captions << tabs->tabText(i);
    keys << tabs->tabData(i).toString();
  }
  EXPECT_EQ(captions, (QStringList{QStringLiteral("第一页"), QStringLiteral("第二页"), QStringLiteral("矿区范围"),
                                   QStringLiteral("审批表")}));
  EXPECT_EQ(keys, (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Area_Range"),
                               QStringLiteral("Approval")}));
  EXPECT_EQ(screen->pages()->currentKey(), QStringLiteral("First"));
  EXPECT_FALSE(screen->page(0)->isHidden());

  forms::RegToolbar* tool = screen->toolbar();
  EXPECT_EQ(tool->keys(), (QStringList{QStringLiteral("ReadDisk"), QStringLiteral("OPEN"), QStringLiteral("SAVE"),
                                       QStringLiteral("Delete"), QStringLiteral("Map"), QStringLiteral("Check"),
                                       QStringLiteral("Print"), QStringLiteral("Find"), QStringLiteral("Exit"),
                                       QStringLiteral("Help")}));
  EXPECT_EQ(tool->button(QStringLiteral("OPEN"))->text(), QStringLiteral("打开"));
  EXPECT_EQ(tool->button(QStringLiteral("OPEN"))->toolTip(), QStringLiteral("从数据库读取已登记的内容,供修改"));
  EXPECT_EQ(tool->button(QStringLiteral("Delete"))->toolTip(), QStringLiteral("撤销当前项目的受理申请"));
  EXPECT_FALSE(tool->button(QStringLiteral("SAVE"))->isEnabled());
  EXPECT_TRUE(tool->button(QStringLiteral("Delete"))->isEnabled());
  EXPECT_FALSE(tool->button(QStringLiteral("Print"))->isEnabled());  // the print dialog is not built yet

  // Two stored cases and the new-application entry make three rows, with the new entry last at row
  // 2. The status panel counts stored cases alone, hence 1/2 and not 1/3 for the first of them.
  EXPECT_EQ(screen->list()->count(), 3);
  EXPECT_TRUE(screen->list()->isNewEntry(2));
  EXPECT_EQ(screen->controls().p1(appbox::kMineName), QStringLiteral("甲矿"));
  EXPECT_EQ(screen->controls().p1(appbox::kApplicant), QStringLiteral("甲公司"));
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("1/2"));
  EXPECT_EQ(screen->statusPanels()->panel(4), vb::format(QDate::currentDate(), u"yyyy年mm月dd日"));
  EXPECT_EQ(screen->columnChooser()->count(), 5);
  EXPECT_EQ(screen->columnChooser()->currentText(), QStringLiteral("矿山名称"));

  registration::RegisterControls& c = screen->controls();
  EXPECT_EQ(c.Combo1[appbox::kEconomicType]->itemText(0), QStringLiteral("110. 国有企业"));
  EXPECT_EQ(c.Combo1[appbox::kMiningMethod]->itemText(0), QStringLiteral("露天开采"));
  EXPECT_EQ(c.Combo1[appbox::kAcquisition]->count(), 4);
  // Neither stored case has an acquisition mode, so the box must stay unselected at -1 although
  // its four choices are loaded. Falling back to the first choice would put a mode on the screen
  // that the case never had.
  EXPECT_EQ(c.Combo1[appbox::kAcquisition]->currentIndex(), -1);
  screen->list()->setCurrentRow(2);  // a new application starts with the units in 万元
  EXPECT_EQ(c.Combo1[appbox::kInvestmentUnit]->currentText(), QStringLiteral("万元"));
  EXPECT_EQ(c.Combo1[appbox::kCapitalUnit]->currentText(), QStringLiteral("万元"));
  EXPECT_TRUE(c.p1(appbox::kMineName).isEmpty());
  EXPECT_EQ(c.AREACOM->itemText(1), QStringLiteral("经纬坐标"));
  EXPECT_FALSE(c.CALCOM->isEnabled());
  EXPECT_GT(c.TreeView1->topLevelItemCount(), 0);
  EXPECT_GT(c.mineral->tree()->topLevelItemCount(), 0);

  // The menu brings an open window to the front unchanged.
  EXPECT_EQ(openFromMenu(), screen);
  EXPECT_EQ(shell->area->subWindowList().size(), 1);
}

TEST_F(RegRegisterTest, LongValuesShowTheirStartAfterALoad) {
  addApplication(1, QStringLiteral("湖北省大冶市铜绿山铜铁矿有限责任公司第二采区"), 10,
                 {{QStringLiteral("申请人"), QStringLiteral("湖北大冶有色金属集团控股有限责任公司铜绿山矿")},
                  {QStringLiteral("地址"), QStringLiteral("湖北省黄石市大冶市新冶大道一百八十八号铜绿山矿区办公楼")},
                  {QStringLiteral("经济类型"), QStringLiteral("143")}});
  registration::Register* screen = openFromMenu();
  ASSERT_NE(screen, nullptr);
  int filled = 0;
  // QLineEdit::setText leaves the cursor at the end, which scrolls a long value so that only its
  // tail is visible. A load therefore has to put the cursor back to 0 in each box. Counting the
  // filled boxes keeps the loop from passing when nothing was loaded.
  for (const QLineEdit* box : screen->pages()->viewport()->findChildren<QLineEdit*>()) {
    if (box->text().isEmpty()) continue;
    ++filled;
    EXPECT_EQ(box->cursorPosition(), 0) << box->text().toStdString();
  }
  EXPECT_GT(filled, 3);
}

TEST_F(RegRegisterTest, WithdrawingAnApplication) {
  addApplication(1, QStringLiteral("甲矿"));
  addApplication(2, QStringLiteral("乙矿"));
  ASSERT_TRUE(conn.execute(QStringLiteral("update ") + schema::kRegisterTable +
                           QStringLiteral(" set 许可证号='4200000110009' where 申请序号=2"))
                  .ok);
  // A price row with the same licence number gives the withdrawal something linked to ask about.
  // The second question and the second deletion checked below both depend on it.
  ASSERT_TRUE(conn.insertRow(schema::kPriceTable, {QStringLiteral("许可证号")}, {QStringLiteral("4200000110009")}).ok);
  registration::Register* screen = openFromMenu();
  screen->list()->setCurrentRow(1);  // 乙矿
  ASSERT_EQ(screen->controls().sp(approvalbox::kLicenceNo), QStringLiteral("4200000110009"));
  screen->runCommand(QStringLiteral("Delete"));

  // No answers are queued, and both questions still let the deletion go ahead. The order matters:
  // the withdrawal itself is confirmed first, and only then is the linked price data offered for
  // deletion.
  ASSERT_EQ(messages.shown.size(), 2);
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("确实要撤销\r\n    乙矿   ?"));
  EXPECT_EQ(messages.shown[1].text, QStringLiteral("是否一并删除采矿权价款中许可证号为[4200000110009]的数据?"));
  EXPECT_EQ(rowCount(schema::kRegisterTable), 1);
  EXPECT_EQ(rowCount(schema::kPriceTable), 0);
  ASSERT_FALSE(logLines().isEmpty());
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("【乙矿】采矿新立申请被撤单!")));
  // The entry before the new-application entry is chosen.
  EXPECT_EQ(screen->list()->item(screen->list()->currentRow())->text(), QStringLiteral("甲矿"));
  EXPECT_EQ(screen->controls().p1(appbox::kMineName), QStringLiteral("甲矿"));
}

TEST_F(RegRegisterTest, WithdrawalRefusalsLeaveEverythingAsItWas) {
  addRegistered(1, QStringLiteral("登记矿"), QStringLiteral("4200000110001"));
  shell->state.querySelection = forms::RecordSelection::byLicence(QStringLiteral("4200000110001"));
  registration::Register* screen = openFromMenu();
  ASSERT_TRUE(screen->isSelectionMode());
  // Yes passes the ordinary question and No declines the warning that the mine is already
  // registered. The refusal must come before both the delete and the log entry, so the row count
  // stays at 1 and the log stays empty.
  messages.answers = {ui::MsgAnswer::Yes, ui::MsgAnswer::No};
  screen->runCommand(QStringLiteral("Delete"));
  ASSERT_EQ(messages.shown.size(), 2);
  EXPECT_EQ(messages.shown[1].text, QStringLiteral("[登记矿]为已登记矿山，\r\n    撤单操作是非法的！还要继续吗？"));
  EXPECT_EQ(rowCount(schema::kRegisterTable), 1);
  EXPECT_TRUE(logLines().isEmpty());

  // Withdrawn in selection mode, the log calls it an illegal deletion.
  messages.shown.clear();
  // The first two answers pass the same two prompts as before, this time with Yes to the warning.
  // The last one, No, is there for a question that may follow them.
  messages.answers = {ui::MsgAnswer::Yes, ui::MsgAnswer::Yes, ui::MsgAnswer::No};
  screen->runCommand(QStringLiteral("Delete"));
  EXPECT_EQ(rowCount(schema::kRegisterTable), 0);
  EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("采矿申请登记库的【登记矿】项目被非法删除!")));
}

TEST_F(RegRegisterTest, NothingToWithdrawOnTheNewApplicationEntry) {
  registration::Register* screen = openFromMenu();
  // With an empty table the new-application entry is the only row and is current from the start.
  // It has no stored case behind it, so Delete has to return before its first question.
  ASSERT_TRUE(screen->list()->isNewEntry(screen->list()->currentRow()));
  screen->runCommand(QStringLiteral("Delete"));
  EXPECT_TRUE(messages.shown.isEmpty());
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(RegRegisterTest, PrintHandsOverTheCaseTexts) {
  addApplication(3, QStringLiteral("甲矿"));
  // Starts on a page other than the expected one, so the later check for ApprovalPage can hold
  // only if the callback really stored its argument.
  forms::PrintPage page = forms::PrintPage::Licence;
  int prints = 0;
  coords::CurrentProject printed;
  shell->registry.printCase = [&](QWidget*, forms::PrintPage chosen, const coords::CurrentProject& project) {
    page = chosen;
    printed = project;
    ++prints;
  };
  registration::Register* screen = openFromMenu();
  registration::RegisterControls& c = screen->controls();
  // Pairs of an SPdata index and the text to put there. The texts go straight into the boxes and
  // are never saved, which shows that the print texts are taken from the screen and not from the
  // stored row.
  const QList<std::pair<int, QString>> boxes{{5, QStringLiteral("甲公司")},
                                             {6, QStringLiteral("2004年03月05日")},
                                             {7, QStringLiteral("4200000410003")},
                                             {8, QStringLiteral("2004")},
                                             {9, QStringLiteral("5")},
                                             {10, QStringLiteral("6")},
                                             {14, QStringLiteral("煤")},
                                             {16, QStringLiteral("12.34567")},
                                             {17, QStringLiteral("2004/05/06")},
                                             {18, QStringLiteral("2009/05/06")}};
  for (const auto& [index, text] : boxes) forms::setBoxText(c.SPdata[size_t(index)], text);
  // With the flag set, Print must stop at the message and leave the print service uncalled. The
  // flag is later cleared by hand instead of saving, so the same box texts are still there for the
  // second attempt.
  screen->setModified(true);
  screen->runCommand(QStringLiteral("Print"));
  EXPECT_EQ(prints, 0);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请保存当前编辑内容后再打印!")});

  screen->setModified(false);
  screen->runCommand(QStringLiteral("Print"));
  ASSERT_EQ(prints, 1);
  EXPECT_EQ(page, forms::PrintPage::ApprovalPage);  // the toolbar opens page 0 with no option
  const forms::PrintTexts& print = shell->state.print;
  EXPECT_EQ(shell->project.printSqxh, db::CaseSerial(3));
  EXPECT_EQ(shell->project.table, schema::kRegisterTable);
  EXPECT_EQ(printed.printSqxh, db::CaseSerial(3));  // the service is handed the case it prints
  EXPECT_EQ(printed.table, schema::kRegisterTable);
  EXPECT_EQ(shell->state.newXkzh, QStringLiteral("4200000410003"));
  EXPECT_EQ(print.holder, QStringLiteral("甲公司"));
  // The area is rounded to four decimals, not cut: 12.34567 becomes 12.3457, where cutting would
  // give 12.3456.
  EXPECT_EQ(print.area, QStringLiteral("12.3457"));
  EXPECT_EQ(print.fee, QStringLiteral("12500.00"));  // 12 km² at 1000 yuan, half the rate for the rest
  // The validity text keeps year and month of the two dates and drops the day: 2004/05/06 and
  // 2009/05/06 become 2004年05月至2009年05月. The month keeps its leading zero here, while the issue
  // date below is written without one, as 2004-5-6.
  EXPECT_EQ(print.validity, QStringLiteral("2004年05月至2009年05月"));
  EXPECT_EQ(print.issueDate, QStringLiteral("2004-5-6"));
}

TEST_F(RegRegisterTest, FeeButtonsNeedALicenceAndAnUpgradedDatabase) {
  addApplication(1, QStringLiteral("甲矿"));
  int priceScreens = 0;
  QString pricedLicence;
  shell->registry.priceScreen = [&](QWidget*, const QString& licence) {
    pricedLicence = licence;
    ++priceScreens;
  };
  shell->registry.receiptScreen = [](QWidget*, const QString&) {};
  registration::Register* screen = openFromMenu();
  // The checks run in a fixed order, the licence number first and the database upgrade second.
  // Each click below removes one obstacle, so the message it brings shows which check stopped it.
  // The texts pile up over the clicks, which is why the second check looks at last().
  screen->Command_JKSJ_Click(0);
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未配许可证号!")});
  forms::setBoxText(screen->controls().SPdata[approvalbox::kLicenceNo], QStringLiteral("4200000110001"));
  shell->upgraded = false;
  screen->Command_JKSJ_Click(0);
  EXPECT_EQ(messages.texts().last(), QStringLiteral("数据库未升级，不能进行此操作!"));
  shell->upgraded = true;
  // With both conditions met, the price screen receives the number from the licence box. The shell
  // state must also carry that number and the mark that the call came from this screen.
  screen->Command_JKSJ_Click(0);
  EXPECT_EQ(priceScreens, 1);
  EXPECT_EQ(pricedLicence, QStringLiteral("4200000110001"));
  EXPECT_TRUE(shell->state.jkFromRegister);
  EXPECT_EQ(shell->state.curXkzh, QStringLiteral("4200000110001"));
}

TEST_F(RegRegisterTest, AcquisitionModeReloadsItsStoredDetails) {
  addApplication(1, QStringLiteral("甲矿"), 10,
                 {{QStringLiteral("采矿权取得方式"), QStringLiteral("竞争出让")},
                  {QStringLiteral("价款处置"), QStringLiteral("转增国家资本")},
                  {QStringLiteral("应缴纳采矿权价款"), 120},
                  {QStringLiteral("勘查许可证号"), QStringLiteral("T42000001")}});
  registration::Register* screen = openFromMenu();
  registration::RegisterControls& c = screen->controls();
  // The stored mode is 竞争出让, so choosing index 0 is a real change and the combo box signals it.
  // This mode takes the exploration licence from the record, sets the price due to 0 and locks the
  // price disposal.
  c.Combo1[appbox::kAcquisition]->setCurrentIndex(0);  // 探矿权转采矿权
  EXPECT_EQ(c.p1(appbox::kExplorationLicence), QStringLiteral("T42000001"));
  EXPECT_TRUE(c.line(appbox::kExplorationLicence)->isEnabled());
  EXPECT_EQ(c.p1(appbox::kPriceDue), QStringLiteral("0"));
  EXPECT_FALSE(c.Combo1[appbox::kPriceDisposal]->isEnabled());
  // The price box held 0 a moment ago, so 120 can only have come from the stored record. Going
  // from one mode to another and back therefore loses no stored price, while the exploration
  // licence is now emptied because this mode does not use it.
  c.Combo1[appbox::kAcquisition]->setCurrentIndex(1);  // 竞争出让
  EXPECT_EQ(c.Combo1[appbox::kPriceDisposal]->currentText(), QStringLiteral("转增国家资本"));
  EXPECT_EQ(c.p1(appbox::kPriceDue), QStringLiteral("120"));
  EXPECT_TRUE(c.line(appbox::kPriceDue)->isEnabled());
  EXPECT_TRUE(c.p1(appbox::kExplorationLicence).isEmpty());
  c.Combo1[appbox::kAcquisition]->setCurrentIndex(3);  // 无偿
  EXPECT_EQ(c.p1(appbox::kPriceDue), QStringLiteral("0"));
  EXPECT_EQ(c.Combo1[appbox::kPriceDisposal]->currentIndex(), -1);
  EXPECT_FALSE(c.Combo1[appbox::kPriceDisposal]->isEnabled());
  EXPECT_TRUE(screen->isModified());
}

TEST_F(RegRegisterTest, TheReviewPageSummaryIsNoEdit) {
  addApplication(
      1, QStringLiteral("甲矿"), 10,
      {{QStringLiteral("申请人"), QStringLiteral("甲公司")}, {QStringLiteral("其它主矿种"), QStringLiteral("铁")}});
  registration::Register* screen = openFromMenu();
  registration::RegisterControls& c = screen->controls();
  c.mineral->box()->setText(QStringLiteral("11001 煤"));
  c.Combo1[appbox::kEconomicType]->setCurrentIndex(0);
  // The two assignments above may count as edits, so the flag is cleared after them. What remains
  // to be tested is the page change alone: filling the summary boxes must not set it again.
  screen->setModified(false);
  screen->selectTab(QStringLiteral("Approval"));
  EXPECT_EQ(c.sp(approvalbox::kHolder), QStringLiteral("甲公司"));
  EXPECT_EQ(c.sp(approvalbox::kMineName), QStringLiteral("甲矿"));
  // The summary drops the code in front of a listed value and joins the minerals with 、. So "11001
  // 煤" together with the stored 铁 gives 煤、铁, and "110. 国有企业" gives 国有企业.
  EXPECT_EQ(c.sp(approvalbox::kMineral), QStringLiteral("煤、铁"));
  EXPECT_EQ(c.sp(approvalbox::kEconomicType), QStringLiteral("国有企业"));
  EXPECT_FALSE(screen->isModified());
  // page() does not count in tab order: 审批表 is the fourth tab, yet its page has index 2. Use the
  // page number from the configuration and not the tab position when adding checks like this.
  EXPECT_FALSE(screen->page(2)->isHidden());
  EXPECT_TRUE(screen->page(0)->isHidden());
}

TEST_F(RegRegisterTest, SelectionModeFromTheLicenceQuery) {
  addRegistered(1, QStringLiteral("登记矿"), QStringLiteral("4200000110001"));
  addApplication(2, QStringLiteral("待办矿"));
  shell->state.querySelection = forms::RecordSelection::byLicence(QStringLiteral("4200000110001"));
  registration::Register* screen = openFromMenu();
  EXPECT_TRUE(screen->isSelectionMode());
  EXPECT_EQ(screen->windowTitle(), schema::kRegisterTable);
  EXPECT_EQ(screen->list()->count(), 1);
  EXPECT_TRUE(screen->controls().Command1[3]->isHidden());
  EXPECT_FALSE(screen->returnButton()->isHidden());
  EXPECT_EQ(screen->controls().TreeView1->topLevelItemCount(), 0);  // filled in pending mode only
  EXPECT_FALSE(screen->isCommandEnabled(QStringLiteral("ReadDisk")));

  screen->returnButton()->click();
  // Return replaces the selection by the pending list: 待办矿 and the new-application entry make two
  // rows. The registered mine that was on show is no longer among them.
  EXPECT_EQ(screen->list()->count(), 2);
  EXPECT_FALSE(screen->controls().Command1[3]->isHidden());
  EXPECT_EQ(screen->controls().TreeView1->topLevelItemCount(), 0);
}

TEST_F(RegRegisterTest, BrowseModeForACaseScreen) {
  addRegistered(1, QStringLiteral("登记矿"), QStringLiteral("4200000110001"));
  shell->browse = true;
  // Set to false as the state a case screen leaves while its viewer is open. Closing the viewer
  // has to turn the menu on again and clear the browse flag, or the next opening from the shell
  // would still be read-only.
  shell->menuEnabled = false;
  shell->state.querySelection = forms::RecordSelection::byLicence(QStringLiteral("4200000110001"));
  registration::Register* screen = registration::showRegister(*shell);
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("Veltrane项目浏览"));
  EXPECT_TRUE(screen->isBrowse());
  EXPECT_FALSE(screen->page(0)->isEnabled());
  EXPECT_FALSE(screen->page(2)->isEnabled());
  EXPECT_FALSE(screen->page(3)->isEnabled());
  // Page 1 is the one page that stays enabled in browse mode, and ZFRAME2 is disabled separately.
  // Disabling a parent widget in Qt disables its children too, so the other three pages need no
  // such step.
  EXPECT_TRUE(screen->page(1)->isEnabled());
  EXPECT_FALSE(screen->controls().ZFRAME2->isEnabled());
  for (QPushButton* button : screen->controls().Command1) EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(screen->controls().p1(appbox::kMineName), QStringLiteral("登记矿"));
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  // Closes through the MDI sub-window so that the screen's own closing steps run. Browsing leaves
  // nothing to save, so no question may appear.
  EXPECT_TRUE(sub->close());
  EXPECT_TRUE(messages.shown.isEmpty());
  EXPECT_TRUE(shell->menuEnabled);
  EXPECT_FALSE(shell->browse);
  EXPECT_FALSE(shell->openForms[forms::kRegisterFlag]);
}

TEST_F(RegRegisterTest, MapAndCheckHandTheCurrentCaseOver) {
  const QString area = QStringLiteral(
      "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");
  addApplication(4, QStringLiteral("甲矿"), 10, {{QStringLiteral("区域坐标"), area}});
  QStringList calls;
  shell->registry.showMap = [&](QWidget*) { calls << QStringLiteral("map"); };
  // Returns a default verdict, after which the check still goes on to the overlap window. The
  // arguments are written into the call list so that the table and serial can be compared together
  // with the order.
  shell->registry.checkDistrict = [&](const QString& table, qint32 sqxh) {
    calls << QStringLiteral("district %1 %2").arg(table).arg(sqxh);
    return forms::SpatialVerdict{};
  };
  shell->registry.showOverlapWindow = [&](QWidget*, const coords::CurrentProject&) {
    calls << QStringLiteral("overlap");
  };
  shell->registry.closeMap = [&] { calls << QStringLiteral("close"); };
  registration::Register* screen = openFromMenu();
  screen->runCommand(QStringLiteral("Map"));
  EXPECT_EQ(shell->project.sqxh, db::CaseSerial(4));
  EXPECT_EQ(shell->project.table, schema::kRegisterTable);
  EXPECT_EQ(shell->state.checkCood, area);  // the grid's coordinates as they stand
  screen->runCommand(QStringLiteral("Check"));
  // The list is not cleared between the two commands, so its first entry belongs to Map and the
  // other three to Check. The order is part of the test: district first, then overlap, and the map
  // closed last.
  EXPECT_EQ(calls, (QStringList{QStringLiteral("map"), QStringLiteral("district 采矿申请登记 4"),
                                QStringLiteral("overlap"), QStringLiteral("close")}));
  EXPECT_EQ(shell->project.printSqxh, db::CaseSerial(4));
}

TEST_F(RegRegisterTest, EveryFieldStandsWhereItsRowOfTheFieldTableSays) {
  registration::Register* screen = openFromMenu();
  const registration::RegisterControls& c = screen->controls();
  // Finds the control for a row by its array name and index. A name that matches none of the four
  // tests ends at the coordinate grid, so a new control array needs its own line here, or its rows
  // would be compared with the grid.
  const auto boxOf = [&](const forms::FieldSpec& field) -> QWidget* {
    if (field.array == registration::kP1Array) return c.p1DATA[size_t(field.index)];
    if (field.array == registration::kSpArray) return c.SPdata[size_t(field.index)];
    if (field.array == registration::kComboArray) return c.Combo1[size_t(field.index)];
    if (field.array == registration::kMineralBox) return c.KCDM;
    return c.Grid_Graph1->widget();
  };
  for (const forms::FieldSpec& field : registration::registerFields().rows()) {
    const std::string name = QStringLiteral("%1(%2)").arg(field.array).arg(field.index).toStdString();
    QWidget* box = boxOf(field);
    ASSERT_NE(box, nullptr) << name;
    const QRectF& r = field.rect;
    // Left, top, width and height are converted one by one. Converting the right and bottom edges
    // and subtracting could round differently and miss the real geometry by a pixel.
    QRect expected(ui::twipsToPixels(r.left()), ui::twipsToPixels(r.top()), ui::twipsToPixels(r.width()),
                   ui::twipsToPixels(r.height()));
    // The coordinate control keeps its own designed height; the row's height says where the frame
    // under its coordinate grid begins.
    if (field.array == registration::kGridBox) expected.setHeight(box->height());
    EXPECT_EQ(box->geometry(), expected) << name;
    // field.page counts from 1, so 1 is taken off to index the configuration. The entry found
    // there then gives the index that page() expects, which can differ from the tab position.
    QWidget* page = screen->page(registration::Register::configuration().pages[size_t(field.page - 1)].page);
    EXPECT_TRUE(page->isAncestorOf(box)) << name;
    if (!field.toolTip.isEmpty() && field.array != registration::kGridBox) {
      EXPECT_EQ(box->toolTip(), field.toolTip) << name;
    }
  }
}
