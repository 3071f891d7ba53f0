// The registration-screen frame on a small test screen: the list and its new-application entry, the
// save question when leaving an edited record and when closing, the list reselected after a save, the
// toolbar's enable rules, the selection and browse modes, the open flags and the cascade.

#include "tests/support/forms/FrameTestScreen.h"
#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/Gbk.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/AppList.h"
#include "forms/frame/PageHost.h"
#include "forms/frame/RegToolbar.h"
#include "forms/frame/StatusPanels.h"
#include "support/Reads.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Exercises the registration frame through a small test screen, opened as a child window of the
// fixture's shell. Loading takes the selection waiting in the shell's state, or the pending
// applications when there is none, and shows the first entry. The tests then act through the list,
// the toolbar commands or the window's close and compare the boxes, the edited flag, the status
// panels and the database. Whatever steers the opening, such as rows, selection and browse flag,
// has to be set before open(), and answers before the step that asks.
class FrameScreenTest : public RegFixture {
 protected:
  // The screen gets its sub-window before load() runs and is shown last. The flag is the window's
  // index in shell->openForms.
  FrameTestScreen* open(int flag = 0) {
    auto* screen = new FrameTestScreen(*shell, flag);
    QMdiSubWindow* sub = shell->area->addSubWindow(screen);
    // Closing deletes the sub-window together with the screen inside it, so the returned pointer
    // must not be used after a successful close.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    screen->load();
    sub->show();
    return screen;
  }
  // Reads the database and not the box, so a test can tell a stored name from one that is merely
  // typed.
  QString storedName(qint32 serial) {
    return readValue(conn.scalar(QStringLiteral("select 矿山名称 from ") + schema::kRegisterTable +
                                     QStringLiteral(" where 申请序号=?"),
                                 {serial}))
        .toString();
  }
  // The serials run against the order of pronunciation: the list shows bing, jia, yi, so rows 0, 1
  // and 2 hold the serials 3, 2 and 1.
  void addThree() {
    addApplication(1, QStringLiteral("乙矿"));
    addApplication(2, QStringLiteral("甲矿"));
    addApplication(3, QStringLiteral("丙矿"));
  }
};

}  // namespace

TEST_F(FrameScreenTest, PendingListSortsByPronunciationAndKeepsTheNewEntryLast) {
  addThree();
  addApplication(4, QStringLiteral("丁矿"), 1010);  // registered: not pending
  FrameTestScreen* screen = open();
  EXPECT_EQ(entries(screen->list()), (QStringList{QStringLiteral("丙矿"), QStringLiteral("甲矿"),
                                                  QStringLiteral("乙矿"), forms::newEntryText()}));
  // The new-application entry reads as dots, with no Latin letter before them.
  EXPECT_EQ(screen->list()->item(3)->text(), QStringLiteral("..."));
  // The first application is shown; panel 3 counts applications only.
  EXPECT_EQ(screen->name->text(), QStringLiteral("丙矿"));
  // The serial belongs to the record and not to its place in the list: row 0 holds serial 3.
  EXPECT_EQ(screen->currentSerial().value(), 3);
  EXPECT_EQ(screen->statusPanels()->panel(1), QStringLiteral("新立申请"));
  EXPECT_EQ(screen->statusPanels()->panel(2), QStringLiteral("丙矿"));
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("1/3"));
  // Filling the boxes from the record must not count as an edit.
  EXPECT_FALSE(screen->isModified());
  EXPECT_FALSE(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled());
  screen->list()->setCurrentRow(2);
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("3/3"));
}

TEST_F(FrameScreenTest, EmptyPendingListOpensOnANewApplication) {
  FrameTestScreen* screen = open();
  EXPECT_EQ(entries(screen->list()), QStringList{forms::newEntryText()});
  EXPECT_EQ(screen->list()->currentRow(), 0);
  // Opening on an empty list leaves the serial at 0, unlike the -1 that results from choosing the
  // new-application entry in a filled list.
  EXPECT_EQ(screen->currentSerial().value(), 0);
  EXPECT_EQ(screen->statusPanels()->panel(1), QStringLiteral("新立申请"));
  EXPECT_EQ(screen->statusPanels()->panel(2), QString());
  // The new-application entry is selected but not counted, neither as position nor in the total.
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("0/0"));
  EXPECT_EQ(screen->pages()->currentKey(), QStringLiteral("First"));
  EXPECT_FALSE(screen->isModified());
}

namespace {
// One way through the save question: the answer and two switches of the test screen, then the
// three outcomes. In each case movesOn and stayModified are opposites, as the frame either leaves
// the record or keeps it with its edits.
struct LeaveCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* label;
  ui::MsgAnswer answer;
  bool checkPasses;
  bool saveFails;
  bool movesOn;  // the clicked entry is shown
  bool stored;   // the edit reached the database
  bool stayModified;
};
}  // namespace

class FrameSaveQuestionTest : public FrameScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(FrameSaveQuestionTest, LeavingAnEditedRecord) {
  const LeaveCase& c = GetParam();
  addThree();
  FrameTestScreen* screen = open();
  screen->name->setText(QStringLiteral("丙矿（改）"));
  ASSERT_TRUE(screen->isModified());
  ASSERT_TRUE(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled());
  screen->checkPasses = c.checkPasses;
  screen->saveFails = c.saveFails;
  // Queued before the row changes, because the question is asked and answered inside
  // setCurrentRow().
  messages.answers.push_back(c.answer);

  screen->list()->setCurrentRow(1);  // 甲矿

  // The lines below read the first message, so an empty list has to end the test here.
  ASSERT_FALSE(messages.shown.isEmpty());
  EXPECT_EQ(messages.shown.front().text, QStringLiteral("此次修改需保存吗?"));
  EXPECT_EQ(messages.shown.front().title, QStringLiteral("提示"));
  EXPECT_EQ(messages.shown.front().buttons, ui::MsgButtons::YesNoCancel);
  EXPECT_EQ(storedName(3), c.stored ? QStringLiteral("丙矿（改）") : QStringLiteral("丙矿"));
  if (c.movesOn) {
    EXPECT_EQ(screen->name->text(), QStringLiteral("甲矿"));
    // Compared by text at the current row, so the check holds wherever the entry stands after a
    // save.
    EXPECT_EQ(screen->list()->item(screen->list()->currentRow())->text(), QStringLiteral("甲矿"));
  } else {
    EXPECT_EQ(screen->name->text(), QStringLiteral("丙矿（改）"));
    // The list had already been moved to row 1. Staying on the record means that the frame puts
    // the selection back on row 0 and leaves the typed text alone.
    EXPECT_EQ(screen->list()->currentRow(), 0);
    EXPECT_EQ(screen->currentSerial().value(), 3);
  }
  EXPECT_EQ(screen->isModified(), c.stayModified);
  EXPECT_EQ(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled(), c.stayModified);
}

// After the answer come checkPasses and saveFails, then movesOn, stored and stayModified. Only
// YesSaved reaches the database; No moves on and drops the edit; the other three stay on the
// edited record.
INSTANTIATE_TEST_SUITE_P(
    Answers, FrameSaveQuestionTest,
    ::testing::Values(LeaveCase{"Cancel", ui::MsgAnswer::Cancel, true, false, false, false, true},
                      LeaveCase{"No", ui::MsgAnswer::No, true, false, true, false, false},
                      LeaveCase{"YesCheckFails", ui::MsgAnswer::Yes, false, false, false, false, true},
                      LeaveCase{"YesSaved", ui::MsgAnswer::Yes, true, false, true, true, false},
                      LeaveCase{"YesSaveFails", ui::MsgAnswer::Yes, true, true, false, false, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.label); });

TEST_F(FrameScreenTest, AFailedSaveKeepsTheWindowAndTheQuestionOnClosing) {
  addThree();
  FrameTestScreen* screen = open();
  // The guarded pointer becomes null once the closed window is deleted, where a plain one would
  // dangle.
  QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  screen->amount->setText(QStringLiteral("12.5"));
  screen->saveFails = true;
  messages.answers.push_back(ui::MsgAnswer::Yes);
  // The Yes leads to a save that fails, so the close is refused and the window still counts as
  // open.
  EXPECT_FALSE(sub->close());
  EXPECT_TRUE(screen->isModified());
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled());
  EXPECT_TRUE(shell->openForms[0]);

  // The save would still fail, but No skips it, so the window can close.
  messages.answers.push_back(ui::MsgAnswer::No);
  EXPECT_TRUE(sub->close());
  // One question for each attempt to close. Counting this text leaves other messages out of
  // account.
  EXPECT_EQ(messages.texts().count(QStringLiteral("此次修改需保存吗?")), 2);
  EXPECT_FALSE(shell->openForms[0]);
  // Closing the last window brings the main status bar back and resets the entity to -1.
  EXPECT_TRUE(shell->mainStatusBarVisible);
  EXPECT_EQ(shell->entityOid, -1);
}

TEST_F(FrameScreenTest, SavingANewApplicationNumbersItAndSelectsItAgain) {
  addThree();
  FrameTestScreen* screen = open();
  screen->list()->setCurrentRow(3);  // the new-application entry
  // The -1 marks a record without a serial; the save below replaces it with 4, the next after 3.
  EXPECT_EQ(screen->currentSerial().value(), -1);
  EXPECT_TRUE(screen->name->text().isEmpty());
  // 阿 is read a and sorts before bing, so the saved application moves to the top and panel 3 reads
  // 1/4.
  screen->name->setText(QStringLiteral("阿矿"));
  screen->amount->setText(QStringLiteral("88"));
  screen->runCommand(QStringLiteral("SAVE"));

  EXPECT_EQ(screen->currentSerial().value(), 4);
  EXPECT_EQ(storedName(4), QStringLiteral("阿矿"));
  // The test enters no project type: the save supplies the 10, and the application then stands in
  // the pending list.
  EXPECT_EQ(readValue(conn.scalar(QStringLiteral("select 项目类型 from ") + schema::kRegisterTable +
                                  QStringLiteral(" where 申请序号=4")))
                .toInt(),
            10);
  EXPECT_EQ(screen->list()->item(screen->list()->currentRow())->text(), QStringLiteral("阿矿"));
  // The serial shows that the saved record itself is selected again, which the name alone would
  // not prove if two were alike.
  EXPECT_EQ(screen->list()->serialAt(screen->list()->currentRow()), 4);
  EXPECT_FALSE(screen->isModified());
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("1/4"));
}

TEST_F(FrameScreenTest, AFailedSaveCommandLeavesTheRecordEdited) {
  addThree();
  FrameTestScreen* screen = open();
  screen->name->setText(QStringLiteral("丙矿二"));
  screen->saveFails = true;
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_TRUE(screen->isModified());
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled());
  // The typed text has to survive, so a failed save must not fill the boxes from the stored row.
  EXPECT_EQ(screen->name->text(), QStringLiteral("丙矿二"));
}

TEST_F(FrameScreenTest, ToolbarEnableRules) {
  addThree();
  FrameTestScreen* screen = open();
  // Collects the enabled keys in the toolbar's order at each call, so the comparisons below check
  // the order as well.
  auto enabled = [&] {
    QStringList keys;
    for (const QString& key : screen->toolbar()->keys())
      if (screen->toolbar()->button(key)->isEnabled()) keys << key;
    return keys;
  };
  // Commands whose window belongs to a subsystem not built are shown disabled.
  EXPECT_EQ(enabled(), (QStringList{QStringLiteral("Delete"), QStringLiteral("Exit"), QStringLiteral("Help")}));

  // The screen's own flag and the functions registered here together enable the remaining
  // commands; without them only Delete, Exit and Help were available.
  screen->reads = true;
  shell->registry.pickRecords = [](QWidget*, const QString&) { return forms::RecordSelection::bySerials({1, 3}); };
  shell->registry.showMap = [](QWidget*) {};
  shell->registry.checkDistrict = [](const QString&, qint32) { return forms::SpatialVerdict{}; };
  shell->registry.showOverlapWindow = [](QWidget*, const coords::CurrentProject&) {};
  shell->registry.printCase = [](QWidget*, forms::PrintPage, const coords::CurrentProject&) {};
  shell->registry.findProject = [](QWidget*, const QListWidget*) { return 2; };
  // The buttons are set again from the conditions as they now stand.
  screen->refreshToolbar();
  // SAVE is not among them, because nothing has been edited yet.
  const QStringList all{QStringLiteral("ReadDisk"), QStringLiteral("OPEN"),  QStringLiteral("Delete"),
                        QStringLiteral("Map"),      QStringLiteral("Check"), QStringLiteral("Print"),
                        QStringLiteral("Find"),     QStringLiteral("Exit"),  QStringLiteral("Help")};
  EXPECT_EQ(enabled(), all);

  screen->name->setText(QStringLiteral("改"));  // an edit enables SAVE
  EXPECT_TRUE(enabled().contains(QStringLiteral("SAVE")));
  // OPEN leaves the edited record and so asks the save question. No drops the edit, which is why
  // SAVE is off again in selection mode.
  messages.answers.push_back(ui::MsgAnswer::No);

  screen->runCommand(QStringLiteral("OPEN"));  // selection mode: ReadDisk disabled
  EXPECT_TRUE(screen->isSelectionMode());
  QStringList selection = all;
  selection.removeOne(QStringLiteral("ReadDisk"));
  EXPECT_EQ(enabled(), selection);

  screen->returnToPending();
  EXPECT_EQ(enabled(), all);

  // The finder returns row 2, which exists only now: the selection of serials 1 and 3 had just the
  // rows 0 and 1, while the pending list has four entries.
  screen->runCommand(QStringLiteral("Find"));  // the finder's position is selected
  EXPECT_EQ(screen->list()->currentRow(), 2);
  screen->runCommand(QStringLiteral("Help"));
  EXPECT_EQ(shell->helpContexts, QList<int>{4130});
}

TEST_F(FrameScreenTest, SelectionModeListsTheChosenRowsUntilReturn) {
  addThree();
  shell->registry.pickRecords = [](QWidget*, const QString& table) {
    // Checked inside the callback, since only there can the table handed to the picker be seen.
    EXPECT_EQ(table, schema::kRegisterTable);
    return forms::RecordSelection::bySerials({1, 3});
  };
  FrameTestScreen* screen = open();
  screen->runCommand(QStringLiteral("OPEN"));
  EXPECT_EQ(shell->table, schema::kRegisterTable);
  // The chosen rows are sorted by pronunciation like the pending ones, whatever the order of their
  // serials, but get no new-application entry.
  EXPECT_EQ(entries(screen->list()), (QStringList{QStringLiteral("丙矿"), QStringLiteral("乙矿")}));
  // isHidden() tells the button's own state even while the window around it is not on screen,
  // where isVisible() would be false in either case.
  EXPECT_FALSE(screen->returnButton()->isHidden());
  EXPECT_EQ(screen->statusPanels()->panel(1), QStringLiteral("已登记项目编辑/浏览"));
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("1/2"));

  screen->returnButton()->click();
  EXPECT_TRUE(screen->isPending());
  EXPECT_TRUE(screen->returnButton()->isHidden());
  // The three applications and the new-application entry.
  EXPECT_EQ(screen->list()->count(), 4);
  EXPECT_TRUE(shell->state.querySelection.isEmpty());
}

TEST_F(FrameScreenTest, ReturnToPendingAsksBeforeDroppingEdits) {
  addThree();
  // A selection waiting in the state makes the screen open in selection mode, without the OPEN
  // command.
  shell->state.querySelection = forms::RecordSelection::bySerials({2});
  FrameTestScreen* screen = open();
  ASSERT_TRUE(screen->isSelectionMode());
  screen->name->setText(QStringLiteral("甲矿二"));
  messages.answers.push_back(ui::MsgAnswer::Cancel);
  screen->returnButton()->click();
  EXPECT_TRUE(screen->isSelectionMode());
  EXPECT_EQ(screen->name->text(), QStringLiteral("甲矿二"));
  // The same click again, now answered with Yes: the edit is saved first, and then the pending
  // list comes back.
  messages.answers.push_back(ui::MsgAnswer::Yes);
  screen->returnButton()->click();
  EXPECT_TRUE(screen->isPending());
  EXPECT_EQ(storedName(2), QStringLiteral("甲矿二"));
}

TEST_F(FrameScreenTest, AHandedOverLicenceIsBoundNotPastedIntoTheQuery) {
  addApplication(1, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), QStringLiteral("4200000110001")}});
  addApplication(2, QStringLiteral("乙矿"), 1010, {{QStringLiteral("许可证号"), QStringLiteral("4200000110002")}});
  // Pasted between quotes, this text would make the condition true for each row and list both
  // mines. As a bound value it is just a licence number that no row has.
  shell->state.querySelection = forms::RecordSelection::byLicence(QStringLiteral("x' or '1'='1"));
  FrameTestScreen* screen = open();
  // No new-application entry either: that belongs to the pending list.
  EXPECT_EQ(screen->list()->count(), 0);
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("0/0"));
  // Loading uses the selection up, even when it finds nothing, so the next window does not start
  // with it.
  EXPECT_TRUE(shell->state.querySelection.isEmpty());
  EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FrameScreenTest, ArchivedRowsOfALicenceShowTheChosenEntry) {
  const QString licence = QStringLiteral("4200000110001");
  // The rows go straight into the archive table and the register table gets none with this
  // licence, so what is listed can only come from the archive.
  for (const auto& [serial, name] : {std::pair{7, QStringLiteral("旧甲矿")}, std::pair{8, QStringLiteral("旧乙矿")}})
    ASSERT_TRUE(conn.insertRow(schema::kArchiveTable,
                               {QStringLiteral("申请序号"), QStringLiteral("矿山名称"), QStringLiteral("许可证号"),
                                QStringLiteral("项目类型")},
                               {serial, name, licence, 1020})
                    .ok);
  shell->state.querySelection = forms::RecordSelection::byLicence(licence);
  FrameTestScreen* screen = open();
  ASSERT_EQ(entries(screen->list()), (QStringList{QStringLiteral("旧甲矿"), QStringLiteral("旧乙矿")}));
  EXPECT_EQ(screen->name->text(), QStringLiteral("旧甲矿"));
  // Both rows carry the same licence, so showing the second one needs more than a look-up by
  // licence, which would give the first again.
  screen->list()->setCurrentRow(1);
  EXPECT_EQ(screen->name->text(), QStringLiteral("旧乙矿"));
}

TEST_F(FrameScreenTest, BrowseModeIsAReadOnlyViewerThatNeverAsks) {
  addApplication(5, QStringLiteral("登记矿"), 1010, {{QStringLiteral("许可证号"), QStringLiteral("4200000110005")}});
  // The main window has to be on screen: inside a hidden window isVisible() is false for each
  // child, and the checks below would prove nothing.
  mainWindow->show();
  // Set before the screen is opened, which takes on the viewer's mode then.
  shell->browse = true;
  shell->menuEnabled = false;  // the case screen that opened the viewer
  shell->state.querySelection = forms::RecordSelection::byLicence(QStringLiteral("4200000110005"));
  FrameTestScreen* screen = open();
  settle();
  QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  EXPECT_TRUE(screen->isBrowse());
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("Veltrane项目浏览"));
  EXPECT_EQ(screen->name->text(), QStringLiteral("登记矿"));
  EXPECT_FALSE(screen->toolbar()->isVisible());
  EXPECT_FALSE(screen->listPanel()->isVisible());
  EXPECT_FALSE(screen->columnChooser()->isVisible());
  EXPECT_FALSE(screen->statusPanels()->isVisible());
  // The selection stays in place while the viewer is open.
  EXPECT_FALSE(shell->state.querySelection.isEmpty());

  screen->name->setText(QStringLiteral("改动"));
  // In the viewer a changed box does not mark the record as edited, so closing has nothing to ask.
  EXPECT_FALSE(screen->isModified());
  EXPECT_TRUE(sub->close());
  EXPECT_TRUE(messages.shown.isEmpty());
  // Closing clears the browse flag and the selection, so that the next screen opens in the normal
  // way.
  EXPECT_FALSE(shell->browse);
  EXPECT_TRUE(shell->state.querySelection.isEmpty());
}

TEST_F(FrameScreenTest, CascadePlacementAndTheMainStatusBar) {
  FrameTestScreen* first = open(0);
  FrameTestScreen* second = open(1);
  auto* firstSub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
  auto* secondSub = qobject_cast<QMdiSubWindow*>(second->parentWidget());
  EXPECT_EQ(firstSub->pos(), QPoint(0, 0));
  // Each flag has its own place, and flag 1 stands 450 twips to the right and 250 down. At 96 dots
  // an inch, 15 twips make a pixel, so 450 twips are 30 pixels.
  EXPECT_EQ(secondSub->pos(), QPoint(ui::twipsToPixels(450), ui::twipsToPixels(250)));
  // The designed size at the least; the test screen's 审批表 page needs more height.
  EXPECT_GE(firstSub->width(), ui::twipsToPixels(10400));
  EXPECT_GE(firstSub->height(), ui::twipsToPixels(8600));
  EXPECT_TRUE(shell->openForms[0] && shell->openForms[1]);

  EXPECT_TRUE(secondSub->close());
  EXPECT_FALSE(shell->mainStatusBarVisible);  // another child is still open
  // Only the close of the last child brings the main status bar back.
  EXPECT_TRUE(firstSub->close());
  EXPECT_TRUE(shell->mainStatusBarVisible);
  EXPECT_FALSE(shell->openForms[0] || shell->openForms[1]);
}

TEST_F(FrameScreenTest, ChangingTheColumnListsDatesAndStartsAgain) {
  addApplication(1, QStringLiteral("乙矿"), 10, {{QStringLiteral("受理日期"), QStringLiteral("2004/03/05")}});
  addApplication(2, QStringLiteral("甲矿"));
  FrameTestScreen* screen = open();
  // Moves off the first entry, so that starting again at row 0 can be seen.
  screen->list()->setCurrentRow(1);
  screen->columnChooser()->setCurrentIndex(2);
  // Setting the index from code does not emit activated(), which Qt sends only for a user's
  // choice, so the test emits it.
  emit screen->columnChooser()->activated(2);
  // 甲矿 has no date, and its empty text sorts before 2004/03/05. Row 0 is therefore 甲矿 again,
  // though the list shows nothing there.
  EXPECT_EQ(entries(screen->list()), (QStringList{QString(), QStringLiteral("2004/03/05"), forms::newEntryText()}));
  EXPECT_EQ(screen->list()->currentRow(), 0);
  EXPECT_EQ(screen->name->text(), QStringLiteral("甲矿"));
}

TEST_F(FrameScreenTest, TheReviewDateIsShownInItsFormatAndNoCaseLeaksIntoTheNext) {
  addApplication(1, QStringLiteral("甲矿"), 10, {{QStringLiteral("受理日期"), QStringLiteral("2004/03/05")}});
  addApplication(2, QStringLiteral("乙矿"));
  FrameTestScreen* screen = open();
  EXPECT_EQ(screen->accepted->text(), QStringLiteral("2004年03月05日"));
  // Values one case leaves in the shared state; choosing another case has to clear them, or they
  // would pass for data of the new one.
  shell->state.checkCood = QStringLiteral("1,4,...");
  shell->state.print.holder = QStringLiteral("甲");
  screen->list()->setCurrentRow(1);
  // 乙矿 has no such date, so the box must become empty and not keep the date of 甲矿.
  EXPECT_EQ(screen->accepted->text(), QString());
  EXPECT_TRUE(shell->state.checkCood.isEmpty());
  EXPECT_TRUE(shell->state.print.holder.isEmpty());
}

TEST_F(FrameScreenTest, ReadDiskCopiesTheChosenFileAndHandsOverTheWorkingCopy) {
  const QString source = folder.filePath(QStringLiteral("申请.txt"));
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The submission file is written in GBK with CR LF line ends, not in UTF-8.
  file.write(*gbk::encode(QStringLiteral("[登记项目]\r\n***Veltrane项目内容***\r\n矿山名称=新矿\r\n")));
  file.close();
  FrameTestScreen* screen = open();
  screen->reads = true;
  shell->registry.chooseSubmitFile = [&](QWidget*) { return source; };
  screen->refreshToolbar();
  screen->runCommand(QStringLiteral("ReadDisk"));
  // The screen is handed the working copy in the fixture's folder, under its fixed name, and never
  // the path the user chose.
  EXPECT_EQ(screen->readPaths, QStringList{folder.filePath(QStringLiteral("zTempz.txt"))});

  shell->registry.chooseSubmitFile = [](QWidget*) { return QString(); };  // cancelled
  screen->runCommand(QStringLiteral("ReadDisk"));
  // An empty path means that the choice was cancelled: nothing is handed over and no message
  // appears.
  EXPECT_EQ(screen->readPaths.size(), 1);
  EXPECT_TRUE(messages.shown.isEmpty());
}

// A window whose designed size is too small for its largest page opens as large as the page needs,
// where the main window's area of windows has the room; a smaller area keeps it inside the area
// and no smaller than designed (the page then scrolls).
TEST_F(FrameScreenTest, AWindowOpensLargeEnoughToShowEachPageWhole) {
  mainWindow->show();  // the area of windows laid out at the main window's size
  FrameTestScreen* screen = open();
  auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  for (const char* key : {"First", "Approval"}) {
    screen->selectTab(QString::fromLatin1(key));
    // Meaningful only because the main window is shown; otherwise the scroll bars would count as
    // invisible in any case.
    EXPECT_FALSE(screen->pages()->hScroll()->isVisible()) << key;
    EXPECT_FALSE(screen->pages()->vScroll()->isVisible()) << key;
  }
  EXPECT_TRUE(shell->area->viewport()->rect().contains(sub->geometry()));
  // The size is worked out on opening, so this window is closed and a new one opened for the
  // smaller area.
  EXPECT_TRUE(sub->close());

  // At 96 dots an inch the designed size is about 693 by 573 pixels, higher than the whole main
  // window at 560. There is no room to grow for the larger page, so the window opens at exactly
  // the designed size.
  mainWindow->resize(720, 560);
  // The area has to take on its new size before the next window is opened and measured against it.
  settle();
  screen = open();
  sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  EXPECT_EQ(sub->size(), QSize(ui::twipsToPixels(10400), ui::twipsToPixels(8600)));
}
