// The small windows of the shell: loading box, about box, completion confirmation, the copying clip,
// the help window (a page for every help context, never an empty window) and the map window's load.
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/gui/ui/CAnimate32.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/shell/FirstUse.h"
#include "forms/shell/LOADMESS.h"
#include "forms/shell/LOADPROM.h"
#include "forms/shell/SetODBC.h"
#include "veltrane/coords/frmCord.h"
#include "veltrane/documents/CHECK_DATE.h"
#include "veltrane/documents/Document_print.h"
#include "veltrane/documents/GW_View.h"
#include "veltrane/documents/XMCF.h"
#include "veltrane/documents/gwEdit.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/licence/XKZ_Query.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/shell/About.h"
#include "veltrane/shell/Dict.h"
#include "veltrane/shell/LogON.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/PARM.h"
#include "veltrane/shell/TKQ_LOG.h"
#include "veltrane/shell/wkFin.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

using namespace veltrane;

namespace {

using ShellWindows = ShellFixture;

TEST_F(ShellWindows, LoadingBoxAnimatesAndLeavesTheDefaultPointer) {
  // Puts a pointer on Qt's override stack before the box adds its own. Restoring one level would
  // bring the cross back, so the null check after the block proves that the box clears the whole
  // stack when destroyed.
  QGuiApplication::setOverrideCursor(Qt::CrossCursor);
  {
    forms::LOADPROM box;
    EXPECT_EQ(box.windowTitle(), "加载...");
    EXPECT_TRUE(box.isVisible());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The list starts with the frame shown before any tick. The first tick shows frame 0 again,
    // the next three show 1 to 3 and the fifth wraps to 0, so there are four frames in the cycle.
    QList<int> shown{box.visibleFrame()};
    for (int i = 0; i < 5; ++i) {
      box.tick();
      shown << box.visibleFrame();
    }
    EXPECT_EQ(shown, (QList<int>{0, 0, 1, 2, 3, 0}));
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShellWindows, AboutBoxShowsTheAuthoritysName) {
  // The label takes what follows the code and its blank, plus a line break. "1100" is shorter than
  // a full code and has no name, so just the line break remains.
  const std::pair<const char*, const char*> cases[] = {{"110000 北京市国土资源局", "北京市国土资源局\r\n"},
                                                       {"1100", "\r\n"}};
  for (const auto& [unit, label] : cases) {
    // The unit is set before the box is built, and each case gets a new box, since the label is
    // checked straight after construction.
    state->gUnitCode = unit;
    About box(*state);
    EXPECT_EQ(box.authorityLabel()->text(), QString::fromUtf8(label));
  }
}

TEST_F(ShellWindows, CompletionConfirmation) {
  {
    wkFin box;
    EXPECT_EQ(box.windowTitle(), "提示");
    // The caption ends in a blank, which is part of the expected text.
    EXPECT_EQ(box.button(0)->text(), "完成 ");
    // The dialog is never run with exec; a click sets the result directly, so the test does not
    // block.
    box.button(0)->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
  }
  {
    wkFin box;
    box.button(1)->click();
    EXPECT_EQ(box.result(), QDialog::Rejected);
  }
  {
    // Closing the window by its frame must count like the second button, not as a confirmation.
    wkFin box;
    box.show();
    box.close();
    EXPECT_EQ(box.result(), QDialog::Rejected);
  }
}

TEST_F(ShellWindows, CopyingClipPlaysStopsAndPlaysAgain) {
  ASSERT_TRUE(folder.copyStaged("FILECOPY.AVI"));
  QWidget window;
  ui::CAnimate32 clip;
  clip.Create(&window, folder.filePath("FILECOPY.AVI"), 10, 7, 300, 50);
  EXPECT_EQ(clip.outer()->geometry(), QRect(10, 7, 300, 50));
  // Create starts the clip by itself; AnimatePlay is needed only after a stop.
  EXPECT_TRUE(clip.isPlaying());
  clip.AnimateStop();
  EXPECT_FALSE(clip.isPlaying());
  clip.AnimatePlay();
  EXPECT_TRUE(clip.isPlaying());
  clip.Destroy();
  // Destroy removes the clip's widget while the parent window lives on, and outer must then give
  // null, not a dangling pointer.
  EXPECT_EQ(clip.outer(), nullptr);

  ui::CAnimate32 missing;
  // A clip without its file can still be created and told to play; it just never reports playing,
  // so callers need no check of their own.
  missing.Create(&window, folder.filePath("none.avi"), 0, 0, 300, 50);
  missing.AnimatePlay();
  EXPECT_FALSE(missing.isPlaying());
}

TEST_F(ShellWindows, HelpOpensTheContextsPageOrTheIndex) {
  ASSERT_TRUE(QDir().mkpath(folder.filePath("help")));
  // Just one context page is written beside the index, so 4460 finds its own page and 9999 has to
  // fall back to index.html.
  for (const char* page : {"help/index.html", "help/4460.html"}) {
    QFile file(folder.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>page</body></html>");
  }
  ui::HelpWindow::showContext(4460);
  EXPECT_EQ(ui::HelpWindow::instance().currentPage(), folder.filePath("help/4460.html"));
  ui::HelpWindow::showContext(9999);
  EXPECT_EQ(ui::HelpWindow::instance().currentPage(), folder.filePath("help/index.html"));
  // The help window is a single shared instance that outlasts the test, so it is closed here to
  // keep it from staying visible in later ones.
  ui::HelpWindow::instance().close();
}

TEST_F(ShellWindows, EveryHelpContextOfAWindowHasItsPage) {
  // The list is kept by hand: a window with a new help context is covered only once its constant
  // is added here. Register has no constant of its own in the list and gives the number through
  // its configuration.
  const int contexts[] = {LogON::kHelpContext,
                          forms::SetODBC::kHelpContext,
                          forms::FirstUse::kHelpContext,
                          MAINMENU::kHelpContext,
                          TKQ_LOG::kHelpContext,
                          PARM::kHelpContext,
                          Dict::kHelpContext,
                          casecoords::frmCord::kHelpContext,
                          mapwindow::frmMap::kHelpContext,
                          registration::XKZ_Query::kHelpContext,
                          registration::ID_SELECT::kHelpContext,
                          registration::Register::configuration().helpContext,
                          documents::gwEdit::kHelpContext,
                          documents::Document_print::kHelpContext,
                          documents::GW_View::kHelpContext,
                          documents::CHECK_DATE::kHelpContext,
                          documents::XMCF::kHelpContext};
  // Looks in the staged folder, not in the test's temporary one, because the pages meant for the
  // program are what counts. A page is named by its number, as in 4460.html, and the context is
  // printed when its page is missing.
  const QString staged = TempProgramFolder::stagedFolder() + QStringLiteral("/help/");
  for (const int context : contexts)
    EXPECT_TRUE(QFileInfo::exists(staged + QString::number(context) + QStringLiteral(".html"))) << context;
  EXPECT_TRUE(QFileInfo::exists(staged + QStringLiteral("index.html")));
}

TEST_F(ShellWindows, HelpWithoutAnyPagesStillSaysSomething) {
  // Neither the program folder nor the binaries' folder holds help pages here.
  ASSERT_FALSE(QFileInfo::exists(ui::HelpWindow::indexPath()));
  // With neither a context page nor an index to fall back on, the window must still open and carry
  // a message in its browser.
  ui::HelpWindow::showContext(4130);
  ui::HelpWindow& help = ui::HelpWindow::instance();
  EXPECT_TRUE(help.isVisible());
  const auto* browser = help.findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("找不到帮助文件")))
      << browser->toPlainText().toStdString();
  help.close();
}

TEST_F(ShellWindows, SplashWindow) {
  forms::LOADMESS splash;
  EXPECT_EQ(splash.windowTitle(), "装入...");
  // The labels are found by their text anywhere below the window, so the test does not depend on
  // their order or object names.
  QStringList texts;
  for (const QLabel* label : splash.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("欢迎使用"));
  EXPECT_TRUE(texts.contains("Tessary"));
  EXPECT_TRUE(texts.contains("正在装入，请等候..."));
}

TEST_F(ShellWindows, MapWindowThatCannotOpenItsMapSaysSoAndTheProgramCarriesOn) {
  // No library is open: the compound map "矿业权图" cannot be opened.
  EXPECT_EQ(state->loadMapWindow(), nullptr);
  // A failed load returns null and leaves the program running: the end callback, which the fixture
  // replaces with a counter, must not have been called.
  EXPECT_EQ(programEnds, 0);
  EXPECT_EQ(messages.texts(), QStringList{"CompoundMap open failure!"});
  // The figure procedures then work on the library alone, without asking again.
  EXPECT_EQ(state->mapContext.mapWindow(), nullptr);
  EXPECT_EQ(messages.texts(), QStringList{"CompoundMap open failure!"});

  // Opening the library afterwards is enough for a new attempt to succeed; the earlier failure
  // must not be remembered as final.
  ASSERT_EQ(state->oSpaDB.open(mapPath()), mapengine::MapError::None);
  mapwindow::frmMap* window = mapwindow::loadMapWindow(*state);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "矿业权申请登记图");
  // Loading prepares the window without showing it.
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(state->gMapHandle, state->oSpaDB.handle());
  EXPECT_EQ(window->oCompoundMap().name(), "矿业权图");
  // A further request through the state must return the same window, not build a second one.
  EXPECT_EQ(state->loadMapWindow(), window);
}

}  // namespace
