#pragma once
// The main window "Quarvex-Tessary": an MDI frame with the menu of the whole program, the status bar
// MAINBAR (authority, user, data source, date; hidden until the login has succeeded) and the
// background picture chosen by the screen width. Closing it (退出, Ctrl+Q or the window's close box)
// first closes every open case screen through its own close, whose save question may keep it open
// (取消): then nothing else happens and the program runs on. Otherwise the exit path runs: the
// coordinate conversion and map windows go, the map library, its attribute database and the main
// connection are closed, the exit is logged and the program ends.

#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/shell/ProgramWindow.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
namespace forms {
class RegShell;
}  // namespace forms
namespace session {
struct AppState;
}
namespace db {
class Connection;
}

namespace veltrane {

class MainMenuBar;
class ProgramRegShell;

class MAINMENU : public QMainWindow, public ProgramWindow {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4010;

  /// The load: maximised, the pinyin-initials table read (a failure is reported), background
  /// picture by screen width; not shown yet.
  explicit MAINMENU(session::AppState& state, QWidget* parent = nullptr);
  ~MAINMENU() override;

  QWidget* widget() override { return this; }
  QMdiArea* mdiArea() const override { return mMdiArea; }
  session::AppState& state() const override { return mState; }
  void setStatusBarVisible(bool visible) override;
  QAction* menuItem(const QString& key) const override;
  const MainMenuBar& menu() const { return *mMenu; }
  /// MAINBAR's four panels.
  QLabel* panel(int index) const { return mPanels[index]; }

  /// Makes the status bar visible with the authority, the user, the data source and today's date.
  void showStatusPanels();

  /// The table probe before a case screen opens: true when "select * from <table>" opens. A
  /// database error is reported "[<table>]库表已被其它任务锁定打开!"; a closed connection refuses
  /// silently.
  static bool Confirm_Table(db::Connection* connection, const QString& table, QWidget* parent);

  /// A daily-work item: the probe of its table, the loading box while the screen (made by
  /// makeScreen) is added as an MDI child and loads, then the focus to it and the status bar hidden.
  void openCaseScreen(const QString& table, const std::function<QWidget*()>& makeScreen) override;
  /// After a daily-work item: the status bar is hidden while an MDI child is open.
  void hideStatusBarForChildren() override;

  /// Index of the background picture for a screen width in pixels: up to 1000 → 0, up to 1200 → 1,
  /// up to 1600 → 2, wider → 3.
  static int backgroundPictureIndex(int screenWidth);
  /// The background picture fitted to the client area: scaled to cover it without distortion, its
  /// bottom left corner (where the picture carries the program's name) kept in view.
  static QPixmap backgroundFor(const QPixmap& picture, const QSize& area);

  /// What the registration screens need of the program (state, main window, services).
  forms::RegShell& regShell() override;

  /// The commands of the menu items, registered by the shell and by the areas (ProgramCommands).
  const ui::CommandRegistry& commands() const { return mCommands; }

  // Menu actions that need no later screen.
  void openLogViewer();
  void openParameters();
  void openGlossary();
  void openAbout();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void registerShellCommands();
  void connectMenu();
  /// Closes the MDI children one by one, the front one first; false as soon as one stays open.
  bool closeCaseScreens();
  session::AppState& mState;
  ui::CommandRegistry mCommands;
  QMdiArea* mMdiArea;
  MainMenuBar* mMenu;
  QLabel* mPanels[4] = {};
  QPixmap mBackground;
  std::unique_ptr<ProgramRegShell> mRegShell;
  bool mLoggedIn = false;
  bool mExited = false;
};

}  // namespace veltrane
