// The main window: its menu, background picture choice, status bar, table probe, log item and exit
// path (the open case screens asked first).
#include "common/gui/ui/ImageList.h"
#include "tests/support/forms/FrameTestScreen.h"
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"

#include "common/core/helpers/OperationLog.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/shell/LoginService.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>

using namespace veltrane;

namespace {

// Builds a MAINMENU window on the fixture's shared state and compares what it shows and leaves
// behind with fixed expectations. The window takes its data from that state, so tests prepare the
// state, the files in the program folder or the databases first and act on the window afterwards.
// Tests that follow the exit path call login() beforehand, because they check that open
// connections get closed and that the log names the user. Message boxes are collected in messages,
// where a test counts them or lays out the answers in advance.
class MainMenu : public ShellFixture {
 protected:
  // Writes the parameter row and the ini file before the service reads and connects. The user name
  // is set by hand, and the exit tests look for it in the last log line. A failed assertion here
  // ends only login(), not the test that called it.
  void login() {
    addParameterRow();
    writeCompleteIni();
    LoginService service(*state, nullptr);
    service.Readini(iniPath());
    ASSERT_EQ(service.Connect_DB("CLERK", ""), forms::LoginOutcome::Connected);
    state->gUserName = "CLERK";
  }
};

TEST_F(MainMenu, ItemsCaptionsShortcutsAndWhatIsAvailable) {
  MAINMENU window(*state);
  EXPECT_EQ(window.windowTitle(), "Quarvex-Tessary");
  QStringList menus;
  for (QAction* top : window.menuBar()->actions()) menus << top->text();
  // The whole list is compared, so an added, missing or moved menu fails. The & that marks the
  // access key is part of text().
  EXPECT_EQ(menus, (QStringList{"日常业务(&D)", "查询浏览(&O)", "工具(&T)", "系统维护(&M)", "帮助(&H)"}));

  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool enabled;
  };
  const Item items[] = {
      {"MENU_RCITEM(0)", "规划矿区(&G)", "", true},
      {"MENU_RCITEM(3)", "采矿权新立申请(&R)", "", true},
      {"MENU_RCITEM(6)", "采矿权转让申请(&C)", "", true},
      {"MENU_RCITEM(11)", "采矿权使用费(&K)", "", true},
      {"MENU_RCITEM(12)", "采矿权价款(&J)", "", true},
      {"MENU_RCITEM(14)", "退出(&X)", "Ctrl+Q", true},
      {"Map_Query", "图形查询浏览(&G)", "", true},
      {"Licence_Query", "许可证号查询(&Q)", "F9", true},
      {"QY_STAT", "采矿价款统计(&C)", "", true},
      {"Total_sta1_SUB(2)", "按发证机关(&F)", "", true},
      {"TJ_FZSUB(2)", "按发证机关(&Q)", "", true},
      {"CK_STAT", "标准统计(&S)", "", true},
      {"Coor_Tans", "坐标转换(&T)", "", true},
      {"SET_PARM", "参数设置(&U)", "", true},
      {"dic", "数据词表(&D)", "", true},
      {"DBASE_DIVI", "数据库拆分(按省)(&V)", "", true},
      {"mnu_transmapgis", "转换通用GIS明码格式", "", true},
      {"mnu_FourPnts", "出图控制点转MAPGIS明码", "", true},
      {"WINP", "窗口层叠(&W)", "", true},
      {"DB_Check", "Veridane(&C)", "", true},
      {"Trans_To_Layer", "导入矿权数据到图层(&T)", "", true},
      {"SET_LAYER", "图层显示配置(&Y)", "", true},
      {"mnu_ManageMap", "图层管理器", "", true},
      {"LOG", "系统操作日志(&L)", "", true},
      {"SSS", "登记至远程服务器", "F8", true},
      {"MENU_HPITEM(0)", "目录和索引(&C)", "F1", true},
      {"MENU_About(2)", "关于Quarvex(&A)...", "", true},
  };
  // Items are looked up by name, not by position, so moving one between menus does not fail here;
  // the order is checked separately below for the first menu.
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    const QAction* action = window.menu().item(item.name);
    // Must be fatal, since the next checks dereference the action. The trace above tells which
    // item is missing.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
    EXPECT_EQ(action->isEnabled(), item.enabled);
  }
  // The daily-work menu keeps the order of its items.
  QStringList daily;
  // Relies on the daily-work menu being the first in the bar. Separators are left out, so
  // regrouping the items passes while reordering them fails.
  for (QAction* a : window.menuBar()->actions().first()->menu()->actions())
    if (!a->isSeparator()) daily << a->objectName();
  EXPECT_EQ(daily, (QStringList{"MENU_RCITEM(0)", "MENU_RCITEM(2)", "MENU_RCITEM(3)", "MENU_RCITEM(4)",
                                "MENU_RCITEM(5)", "MENU_RCITEM(6)", "MENU_RCITEM(7)", "MENU_RCITEM(9)",
                                "MENU_RCITEM(10)", "MENU_RCITEM(11)", "MENU_RCITEM(12)", "MENU_RCITEM(14)"}));
}

TEST_F(MainMenu, BackgroundPictureByScreenWidth) {
  // Each pair of widths sits on both sides of a limit, and the limit itself belongs to the smaller
  // picture: 1000 still gives 0 and 1001 gives 1, likewise 1200/1201 and 1600/1601.
  const std::pair<int, int> cases[] = {{800, 0},  {1000, 0}, {1001, 1}, {1200, 1},
                                       {1201, 2}, {1600, 2}, {1601, 3}, {2560, 3}};
  for (const auto& [width, picture] : cases) EXPECT_EQ(MAINMENU::backgroundPictureIndex(width), picture) << width;
  EXPECT_FALSE(ui::ImageList2("ZoomIn").isNull());
  // An unknown name gives a null image, which a caller can test for.
  EXPECT_TRUE(ui::ImageList2("nothing").isNull());
}

TEST_F(MainMenu, BackgroundFitsTheClientAreaAndKeepsItsFoot) {
  // A picture whose bottom-left corner (where the program's name stands) is red.
  QImage image(200, 100, QImage::Format_RGB32);
  // A QImage made from a size has undefined pixels, so it is filled before the corner is painted.
  image.fill(Qt::white);
  for (int x = 0; x < 20; ++x)
    for (int y = 90; y < 100; ++y) image.setPixelColor(x, y, Qt::red);
  const QPixmap picture = QPixmap::fromImage(image);
  // The picture is 2:1. The areas are narrower (400x400) and wider (1024x400, 300x100) than that.
  // Scaled in proportion to a width of 1024 it would be 512 high, so 112 rows would have to go,
  // and they must not come from the foot.
  for (const QSize area : {QSize(400, 400), QSize(1024, 400), QSize(300, 100)}) {
    const QImage fitted = MAINMENU::backgroundFor(picture, area).toImage();
    EXPECT_EQ(fitted.size(), area);
    // Looks one pixel in from the left and bottom edges, for example at (1, 398) in an area 400
    // high, well inside the scaled red corner.
    EXPECT_EQ(fitted.pixelColor(1, area.height() - 2), QColor(Qt::red)) << area.width() << "x" << area.height();
  }

  ASSERT_TRUE(QDir().mkpath(folder.filePath("pictures")));
  // All four pictures are copied because backgroundPictureIndex() can choose any index from 0 to
  // 3, depending on the screen the test runs on.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(folder.copyStaged(QStringLiteral("pictures/background%1.jpg").arg(i)));
  MAINMENU window(*state);
  // Clears a maximized or full-screen state so that resize() decides the size.
  window.setWindowState(Qt::WindowNoState);
  window.resize(1024, 768);
  window.show();
  QApplication::processEvents();
  window.showStatusPanels();  // the client area gets lower
  // Lets the layout change from the status bar reach the client area before it is measured.
  QApplication::processEvents();
  // The background brush must have been made anew for the lower viewport; a picture still fitted
  // to the earlier height would differ in size.
  EXPECT_EQ(window.mdiArea()->background().texture().size(), window.mdiArea()->viewport()->size());
}

TEST_F(MainMenu, AMissingPinyinTableIsReported) {
  // Removed before the window is built, because the message is expected from the constructor
  // alone.
  ASSERT_TRUE(QFile::remove(folder.filePath("ABIT.SYS")));
  MAINMENU window(*state);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown.first().title, "提示");
}

TEST_F(MainMenu, StatusBarAfterLogin) {
  MAINMENU window(*state);
  EXPECT_TRUE(window.statusBar()->isHidden());
  // Set after the window exists, so the panels have to pick the values up when showStatusPanels()
  // is called, not at construction.
  state->gUnitCode = "110000 北京市";
  state->gUserName = "CLERK";
  state->gDSN = "/data/登记.mdb";
  window.showStatusPanels();
  // The window itself is never shown, so isVisible() would be false either way; isHidden() tells
  // whether the bar itself is switched off.
  EXPECT_FALSE(window.statusBar()->isHidden());
  EXPECT_EQ(window.panel(0)->text(), "110000 北京市");
  EXPECT_EQ(window.panel(1)->text(), "CLERK");
  EXPECT_EQ(window.panel(2)->text(), "/data/登记.mdb");
  EXPECT_EQ(window.panel(3)->text(), QDate::currentDate().toString("yyyy-MM-dd"));
}

TEST_F(MainMenu, TableProbe) {
  db::Connection& conn = registerDb();
  EXPECT_TRUE(MAINMENU::Confirm_Table(&conn, "采矿转让登记", nullptr));
  EXPECT_TRUE(messages.shown.isEmpty());

  // A table that does not exist is reported with the same text as a locked one, so the message
  // alone does not tell the two cases apart.
  EXPECT_FALSE(MAINMENU::Confirm_Table(&conn, "没有的表", nullptr));
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown.first().text, "[没有的表]库表已被其它任务锁定打开!\n\r");
  EXPECT_EQ(messages.shown.first().title, "错误");

  db::Connection closed;
  EXPECT_FALSE(MAINMENU::Confirm_Table(&closed, "采矿转让登记", nullptr));
  // A closed connection also gives false but adds no message: the count stays at the one from the
  // missing table.
  EXPECT_EQ(messages.shown.size(), 1);

  // Another task holds the database exclusively: the probe reports the table locked.
  db::Connection other;
  ASSERT_TRUE(other.openFile(registerPath()).ok);
  ASSERT_TRUE(other.execute("begin exclusive").ok);
  // The same table passed at the start of the test, so the other connection's exclusive
  // transaction is what makes the probe fail now.
  EXPECT_FALSE(MAINMENU::Confirm_Table(&conn, "采矿转让登记", nullptr));
  ASSERT_EQ(messages.shown.size(), 2);
  EXPECT_EQ(messages.shown.last().text, "[采矿转让登记]库表已被其它任务锁定打开!\n\r");
  other.execute("rollback");
}

TEST_F(MainMenu, LogItemOnAnEmptyLogShowsNoWindow) {
  MAINMENU window(*state);
  window.openLogViewer();
  // Compares the full list of messages, so building the window must not have shown one either.
  EXPECT_EQ(messages.texts(), QStringList{"系统日志文件中无内容..."});
  EXPECT_EQ(messages.shown.first().title, "提示");
}

TEST_F(MainMenu, ClosingRunsTheExitPath) {
  login();
  {
    MAINMENU window(*state);
    window.showStatusPanels();
    // Without a map window before the close, finding none afterwards would prove nothing.
    ASSERT_TRUE(state->mapWindow);
    window.close();
  }
  // Checked after the inner block, when the window has been both closed and destroyed. The
  // connection objects outlive it: they are closed but can still be asked for their state.
  EXPECT_FALSE(state->mapWindow);
  EXPECT_FALSE(state->oSpaDB.isOpen());
  EXPECT_FALSE(state->gMainConn->isOpen());
  EXPECT_FALSE(state->gMapDB->isOpen());
  EXPECT_TRUE(fileLines("VOR.LOG").last().endsWith("：用户【CLERK】退出"));
}

TEST_F(MainMenu, LeavingAsksEveryEditedCaseScreenFirstAndCancelKeepsTheProgramRunning) {
  login();
  MAINMENU window(*state);
  window.showStatusPanels();
  window.show();  // a case screen loads when it is shown
  // A QPointer turns null when its screen is deleted, which is how the test sees later whether a
  // screen is still there.
  QList<QPointer<FrameTestScreen>> screens;
  for (const QString& name : {QStringLiteral("甲矿"), QStringLiteral("乙矿")}) {
    window.openCaseScreen(schema::kRegisterTable, [&] {
      // The size is read before the new screen is appended, so the two screens get the numbers 0
      // and 1.
      screens << new FrameTestScreen(window.regShell(), int(screens.size()));
      return screens.last().data();
    });
    ASSERT_TRUE(screens.last());
    // Makes the screen modified; the save question is expected for edited screens.
    screens.last()->name->setText(name);
    ASSERT_TRUE(screens.last()->isModified());
  }
  // Counts over the whole test, since messages is not cleared between the two attempts to leave.
  const auto questions = [&] { return messages.texts().count(QStringLiteral("此次修改需保存吗?")); };

  // 退出 (Ctrl+Q): 取消 on the first question keeps every screen, its edits and the program.
  messages.answers = {ui::MsgAnswer::Cancel};
  // Only one answer is laid out, and one question is expected: after Cancel the second screen must
  // not be asked.
  window.commands().run(QStringLiteral("MENU_RCITEM(14)"));
  EXPECT_EQ(questions(), 1);
  for (const QPointer<FrameTestScreen>& screen : screens) {
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isModified());
  }
  EXPECT_TRUE(state->gMainConn->isOpen());
  EXPECT_FALSE(fileLines("VOR.LOG").last().contains("退出"));

  // The window's close: 否 on each question closes the screens without saving, then the program ends.
  messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::No};
  // close() returns true only if the window accepted the close, so both No answers let it go on.
  EXPECT_TRUE(window.close());
  // Objects given to deleteLater() go away only when this event is delivered. No event loop runs
  // here, so it is sent by hand before the pointers are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // One question from the cancelled exit plus two from this close.
  EXPECT_EQ(questions(), 3);
  for (const QPointer<FrameTestScreen>& screen : screens) EXPECT_FALSE(screen);
  EXPECT_FALSE(state->gMainConn->isOpen());
  EXPECT_TRUE(fileLines("VOR.LOG").last().endsWith("：用户【CLERK】退出"));
  // The test stores no case itself, so any row here would be an edit saved in spite of the No.
  EXPECT_EQ(readValue(registerDb().scalar(QStringLiteral("select count(*) from ") + schema::kRegisterTable)).toInt(),
            0);
}

}  // namespace

// Veridane's help tells where the main program starts it: the menu and item as the menu bar has them.
TEST_F(MainMenu, VeridanesHelpNamesTheItemThatStartsIt) {
  MAINMENU window(*state);
  QAction* item = window.findChild<QAction*>(QStringLiteral("DB_Check"));
  ASSERT_NE(item, nullptr);
  QString menu;
  // Finds the menu that holds the item directly. An item in a submenu would leave the name empty
  // and fail the path check.
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() && top->menu()->actions().contains(item)) menu = top->text();
  // Strips the access key from a caption: 系统维护(&M) becomes 系统维护. The caption is taken by value, so
  // the menu's own text stays as it is.
  const auto plain = [](QString caption) { return caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))); };
  const QString path = plain(menu) + QStringLiteral(" → ") + plain(item->text());
  EXPECT_EQ(path, QStringLiteral("系统维护 → Veridane"));
  QFile page(TempProgramFolder::stagedFolder() + QStringLiteral("/help/1001.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString help = QString::fromUtf8(page.readAll());
  // The page must contain the path inside Chinese quotation marks exactly as built here, so
  // renaming the menu or the item also means changing the help page.
  EXPECT_TRUE(help.contains(QStringLiteral("“") + path + QStringLiteral("”"))) << help.toStdString();
}
