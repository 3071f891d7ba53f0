#pragma once
// What the program's parts see of the main window (MAINMENU): its MDI area, its status bar, its menu
// items, the running program's state and the registration screens' shell. The registration shell and
// the areas' commands are built by the main window and hold it only through this view.

#include <QString>
#include <functional>

class QAction;
class QMdiArea;
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms
namespace session {
struct AppState;
}

namespace veltrane {

class ProgramWindow {
 public:
  virtual ~ProgramWindow() = default;

  /// The main window itself, as the parent of the windows the commands open.
  virtual QWidget* widget() = 0;
  virtual session::AppState& state() const = 0;
  virtual QMdiArea* mdiArea() const = 0;
  /// Shows or hides the status bar MAINBAR.
  virtual void setStatusBarVisible(bool visible) = 0;
  /// The menu item of a key ("MENU_RCITEM(3)"); nullptr when the menu has none.
  virtual QAction* menuItem(const QString& key) const = 0;
  /// What the registration screens need of the program (state, main window, services).
  virtual forms::RegShell& regShell() = 0;
  /// A daily-work item: the probe of its table, the loading box while the screen (made by
  /// makeScreen) is added as an MDI child and loads, then the focus to it and the status bar hidden.
  virtual void openCaseScreen(const QString& table, const std::function<QWidget*()>& makeScreen) = 0;
  /// After a daily-work item: the status bar is hidden while an MDI child is open.
  virtual void hideStatusBarForChildren() = 0;

 protected:
  ProgramWindow() = default;
  ProgramWindow(const ProgramWindow&) = default;
  ProgramWindow& operator=(const ProgramWindow&) = default;
};

}  // namespace veltrane
