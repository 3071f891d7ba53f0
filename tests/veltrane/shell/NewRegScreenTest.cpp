// The case logic on the new-registration screen: a save refused as a whole, a failed check showing
// its page, a submission file read by 读盘, the licence number from the review page, the completion,
// and the licence query opening the screen on a registered right.
#include "tests/support/veltrane/NewRegFixture.h"
#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/PageHost.h"
#include "forms/frame/StatusPanels.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/licence/XKZ_Query.h"
#include "veltrane/registration/licence/xkz_no.h"
#include "veltrane/registration/register/LicenceQueryWindow.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/shell/PendingLayer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

using namespace veltrane;

namespace {

namespace appbox = registration::appbox;
namespace approvalbox = registration::approvalbox;

// The test shell with a map library.
class MapRegShell : public TestRegShell {
 public:
  using TestRegShell::TestRegShell;
  // Returns null until the fixture sets map, which it does at the end of SetUp.
  forms::MapContext* mapContext() override { return map; }
  forms::MapContext* map = nullptr;
};

// Swaps the base fixture's shell for one with a map library, and opens a second connection on the
// library's attribute database so that tests can count the rows of its layers.
class NewRegScreenTest : public RegFixture {
 protected:
  void SetUp() override {
    RegFixture::SetUp();
    auto mapShell = std::make_unique<MapRegShell>(conn);
    mapShell->area = shell->area;
    mapShell->minerals = shell->minerals;
    // The assignment releases the base fixture's shell, so its area and minerals are carried over
    // before it.
    shell = std::move(mapShell);
    const QString path = folder.filePath("map.gpkg");
    ASSERT_EQ(mapengine::MapLibrary::createEmpty(path), mapengine::MapError::None);
    ASSERT_EQ(library.open(path), mapengine::MapError::None);
    ASSERT_TRUE(mapDb.openFile(library.attributeDatabasePath()).ok);
    map.library = &library;
    map.mapDb = &mapDb;
    map.mainConn = &conn;
    // The cast holds because shell was replaced by a MapRegShell above; its declared type has no
    // map member.
    static_cast<MapRegShell&>(*shell).map = &map;
  }
  // A pending application ready for its licence number and completion.
  void addReadyApplication(qint32 serial, const QString& mine) {
    // The dates hang together and move with the day of the run: accepted ten days ago, issued
    // today, valid from today for the five years named in 有效期限. Issuing today also makes today's
    // year the one expected in the licence number.
    addApplication(serial, mine, 10,
                   {{"申请人", "华北矿业公司"},
                    {"开采主矿种", 10101},
                    {"区域坐标", testworld::kRightBlock},
                    {"采深上限", 850},
                    {"采深下限", 600},
                    {"矿区面积", 2.6},
                    {"采矿权使用费", 3},
                    {"签发", "张局长"},
                    {"签发时间", QDate::currentDate()},
                    {"受理日期", QDate::currentDate().addDays(-10)},
                    {"有效期限", "5"},
                    {"有效期起", QDate::currentDate()},
                    {"有效期止", QDate::currentDate().addYears(5)}});
  }
  // Reads one column of a register row as text, so a number compares as a string, such as "1010".
  // A column name can't be a bound value and is put into the statement; the serial is bound.
  QString column(const QString& name, qint32 serial) {
    return readValue(conn.scalar((QStringLiteral("select %1 from ") + schema::kRegisterTable +
                                  QStringLiteral(" where 申请序号=?"))
                                     .arg(name),
                                 {serial}))
        .toString();
  }

  mapengine::MapLibrary library;
  db::Connection mapDb;
  // Holds the addresses of library and mapDb, so the three belong together and map stays declared
  // after them.
  forms::MapContext map;
};

// Two refusals of different kinds, a text too long for its column and a number out of range, and
// then the same edits saved once both are mended.
TEST_F(NewRegScreenTest, ASaveIsRefusedWholeAndAFailedCheckShowsItsPage) {
  addApplication(1, "金山金矿", 10, {{"采矿方法", "浅孔留矿法"}});
  registration::Register* screen = registration::showRegister(*shell);
  registration::RegisterControls& c = screen->controls();
  forms::setBoxText(c.p1DATA[appbox::kMineName], "银山矿");
  forms::setBoxText(c.p1DATA[appbox::kMiningProcess], QString(101, u'法'));  // 采矿方法 holds 100 characters
  ASSERT_TRUE(screen->isModified());
  screen->runCommand("SAVE");
  ASSERT_FALSE(messages.shown.isEmpty());
  EXPECT_EQ(messages.texts().last(), "存记录时发现有非法数据。[采矿方法]");
  EXPECT_TRUE(screen->isModified());
  // The new mine name was valid, yet the row keeps the old one: a single bad box holds back every
  // other edit, and the edits stay on the screen for the clerk to mend.
  EXPECT_EQ(column("矿山名称", 1), "金山金矿");

  // The text that fits is put back first, so that the next refusal can only come from the recovery
  // rate.
  forms::setBoxText(c.p1DATA[appbox::kMiningProcess], "浅孔留矿法");
  forms::setBoxText(c.p1DATA[appbox::kRecoveryRate], "101");
  screen->runCommand("SAVE");
  EXPECT_EQ(messages.texts().last(), "[采矿回采率]'栏数字超范围!");
  // The failed check also turns to the page that holds the box.
  EXPECT_EQ(screen->pages()->currentKey(), "Second");
  EXPECT_EQ(column("矿山名称", 1), "金山金矿");
  forms::setBoxText(c.p1DATA[appbox::kRecoveryRate], "95");
  screen->runCommand("SAVE");
  EXPECT_FALSE(screen->isModified());
  // The mine name typed before the first refusal is stored only now, so neither refusal lost it.
  EXPECT_EQ(column("矿山名称", 1), "银山矿");
}

TEST_F(NewRegScreenTest, ReadDiskAddsTheFileAsANewApplication) {
  const QString file = folder.filePath("apply.txt");
  ASSERT_TRUE(TextFile::writeLines(file, {"[登记项目]", "***Veltrane项目内容***", "采矿权人=华北矿业公司",
                                          "矿山名称=中江铜矿", "开户银行=工商银行", "帐号=888"})
                  .ok());
  // Answers the choice of a file without a dialog. The function refers to the local file, so it
  // may only be called while this test runs.
  shell->registry.chooseSubmitFile = [&](QWidget*) { return file; };
  registration::Register* screen = registration::showRegister(*shell);
  screen->runCommand("ReadDisk");
  ASSERT_EQ(rowCount("采矿申请登记"), 1);
  EXPECT_EQ(screen->controls().p1(appbox::kMineName), "中江铜矿");
  // The bank and the account number are two lines of the file but share one box, joined by a
  // space.
  EXPECT_EQ(screen->controls().p1(appbox::kBank), "工商银行 888");
  // The register was empty before, so the new application gets serial 1, and the screen has moved
  // to it.
  EXPECT_EQ(screen->currentSerial().value(), 1);
  EXPECT_EQ(screen->projectType(), 10);
}

TEST_F(NewRegScreenTest, LicenceNumberThenCompletionMoveTheCaseToTheRegister) {
  addApplication(1, "银河铁矿", 1010, {{"许可证号", "4200000010001"}});
  addReadyApplication(2, "中江铜矿");
  ASSERT_TRUE(Map_CN_Database_SL(map, "采矿申请受理").ok);
  registration::Register* screen = registration::showRegister(*shell);
  registration::RegisterControls& c = screen->controls();
  // Row 1 is already registered, so the screen opens on the only pending application.
  ASSERT_EQ(screen->currentSerial().value(), 2);

  QString offered;
  // The click below returns only when the modal dialog has closed. The timer is set beforehand and
  // fires inside the dialog's own event loop, where the dialog is the active modal widget and can
  // be answered.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<registration::xkz_no*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    offered = dialog->Text3()->text();
    dialog->Command1(0)->click();
  });
  c.Command1[1]->click();  // 配许可证号
  const QString year = QDate::currentDate().toString("yy");
  // The serial is taken from the dialog instead of being fixed here. In 2025 an offered 0001 would
  // give 4200002510001.
  EXPECT_EQ(column("许可证号", 2), "420000" + year + "1" + offered);
  EXPECT_EQ(column("项目档案号", 2), column("许可证号", 2));
  EXPECT_EQ(c.sp(approvalbox::kLicenceNo), column("许可证号", 2));
  // The number went straight to the row, so showing it in the box doesn't count as an edit still
  // to be saved.
  EXPECT_FALSE(screen->isModified());

  c.Command1[3]->click();  // 办理完成
  EXPECT_EQ(column("项目类型", 2), "1010") << messages.texts().join('|').toStdString();
  EXPECT_EQ(readValue(mapDb.scalar("select count(*) from 采矿申请登记 where 申请序号='2'")).toInt(), 1);
  // With the count above, this shows that the figure was moved from the pending layer and not
  // copied.
  EXPECT_EQ(readValue(mapDb.scalar("select count(*) from 采矿申请受理")).toInt(), 0);
  EXPECT_EQ(TextFile::readLines(folder.filePath("VOR.LOG")).lines.filter("【中江铜矿】新立登记办理完成!").size(), 1);
  EXPECT_EQ(screen->list()->applicationCount(), 0);  // no pending application is left
}

// Stages the race inside the timer: the dialog has already offered its serial when the other row
// is added, and only then is it accepted.
TEST_F(NewRegScreenTest, ANumberAnotherClerkTookWhileTheDialogWasOpenMovesOnAndTheClerkIsTold) {
  addReadyApplication(1, "中江铜矿");
  registration::Register* screen = registration::showRegister(*shell);
  registration::RegisterControls& c = screen->controls();
  const QString prefix = "420000" + QDate::currentDate().toString("yy") + "1";
  QString offered;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<registration::xkz_no*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    offered = dialog->Text3()->text();
    // Must come after the offered serial is read and before the click. Added earlier, the number
    // would be known before the dialog made its offer, and there would be no clash.
    addApplication(2, "银河铁矿", 1010, {{"许可证号", prefix + offered}});  // another clerk, a moment earlier
    dialog->Command1(0)->click();
  });
  c.Command1[1]->click();  // 配许可证号
  // Pads to four digits again after the sum: an offered 0001 becomes 2 and then 0002.
  const QString next = QStringLiteral("%1").arg(offered.toInt() + 1, 4, 10, QLatin1Char('0'));
  EXPECT_EQ(column("许可证号", 1), prefix + next) << messages.texts().join('|').toStdString();
  EXPECT_EQ(c.sp(approvalbox::kLicenceNo), prefix + next);
  EXPECT_EQ(messages.texts().filter("该许可证号在系统中已被使用").size(), 0);
  // The message names both numbers, the one taken and the one given in its place. The check before
  // it makes sure that the clerk wasn't also told of a plain refusal.
  EXPECT_EQ(messages.texts().filter(prefix + offered + "已被其他用户使用，已改配为下一个空号" + prefix + next).size(),
            1)
      << messages.texts().join('|').toStdString();
}

TEST_F(NewRegScreenTest, ACompletionRefusedForAnEmptyDepthShowsTheDepthBox) {
  addReadyApplication(1, "中江铜矿");
  registration::Register* screen = registration::showRegister(*shell);
  // A window so low that the depth frame lies below the fold of the coordinates page.
  screen->parentWidget()->resize(ui::twipsToPixels(10400), ui::twipsToPixels(7000));
  settle();
  registration::RegisterControls& c = screen->controls();
  // The application is otherwise ready for completion, so the emptied depths are what stops it.
  forms::setBoxText(c.p1DATA[appbox::kUpperDepth], QString());
  forms::setBoxText(c.p1DATA[appbox::kLowerDepth], QString());
  c.Command1[3]->click();  // 办理完成
  ASSERT_FALSE(messages.shown.isEmpty());
  EXPECT_EQ(messages.texts().first(), "[开采深度]栏必须填写!") << messages.texts().join('|').toStdString();
  EXPECT_EQ(screen->pages()->currentKey(), "Area_Range");
  QWidget* viewport = screen->pages()->viewport();
  const QRect box(c.p1DATA[appbox::kUpperDepth]->mapTo(viewport, QPoint(0, 0)), c.p1DATA[appbox::kUpperDepth]->size());
  // Measured in the viewport's coordinates, so the page must have been scrolled until the whole
  // box shows, not just its upper edge.
  EXPECT_TRUE(viewport->rect().contains(box)) << box.y() << " in " << viewport->height();
  // Not clipped on the way: the box lies inside its frame, the frame inside its page.
  for (QWidget* w = c.p1DATA[appbox::kUpperDepth]; w->parentWidget() != viewport; w = w->parentWidget())
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
  // Asks whether the box or a parent of it below the screen is hidden, whatever the state of the
  // windows above.
  EXPECT_TRUE(c.p1DATA[appbox::kUpperDepth]->isVisibleTo(screen));
}

TEST_F(NewRegScreenTest, LicenceQueryStandsAboveTheStatusBarOfAnOpenCaseScreen) {
  const QRect screenArea = mainWindow->screen()->availableGeometry();
  // Keeps the main window inside the usable part of the display, so that its edges don't cut off
  // the status bar.
  mainWindow->setGeometry(screenArea.adjusted(20, 40, -20, -20));
  mainWindow->show();
  registration::Register* screen = registration::showRegister(*shell);
  screen->parentWidget()->showMaximized();
  settle();
  const QStatusBar* bar = screen->statusPanels();
  ASSERT_TRUE(bar->isVisible());
  const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  // The part of the shell's area that is really on the display. The query window is measured
  // against this and not against the whole area.
  const QRect visible = QRect(shell->area->mapToGlobal(QPoint(0, 0)), shell->area->size()) & screenArea;
  ASSERT_TRUE(visible.contains(barRect));

  registration::XKZ_Query* query = registration::showLicenceQuery(*shell, mainWindow.get());
  settle();
  const QRect frame = query->frameGeometry();
  EXPECT_FALSE(frame.intersects(barRect));
  // QRect::bottom() is the last row inside the rectangle, so the window touches the bar without
  // covering it: a bar starting at 700 means a bottom of 699.
  EXPECT_EQ(frame.bottom(), barRect.top() - 1);
  EXPECT_EQ(frame.right(), visible.right());
  EXPECT_TRUE(visible.contains(frame));
  query->close();
}

TEST_F(NewRegScreenTest, LicenceQueryOpensTheScreenOnTheRegisteredRight) {
  addApplication(1, "银河铁矿", 1010, {{"许可证号", "4200000510001"}});
  addApplication(2, "待办矿", 10);
  registration::XKZ_Query* query = registration::showLicenceQuery(*shell, mainWindow.get());
  query->Text1()->setText("4200000510001");
  query->Command1(0)->click();
  // Looks for a screen instead of opening one, so null here means that the query didn't open it.
  registration::Register* screen = registration::findRegister(shell->area);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isSelectionMode());
  // The pending application isn't in the list: it holds only the right that was asked for.
  EXPECT_EQ(screen->list()->count(), 1);
  EXPECT_EQ(screen->controls().p1(appbox::kMineName), "银河铁矿");
}

}  // namespace
