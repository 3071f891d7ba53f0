#pragma once
// The registration screens' view of the running program: the global state of the shell (AppState)
// and its main window (ProgramWindow): the MDI area, the status bar MAINBAR, the menu entry
// 采矿权新立申请, the toolbar images and the help window. One instance lives as long as the main
// window; it keeps the registration hand-over variables that the shell's state does not hold.

#include "forms/frame/RegShell.h"

namespace session {
struct AppState;
}
namespace session {
struct MapSession;
}
namespace session {
struct Session;
}
namespace session {
struct WindowState;
}

namespace veltrane {

class ProgramWindow;

class ProgramRegShell : public forms::RegShell {
 public:
  ProgramRegShell(session::AppState& state, ProgramWindow& window);

  db::Connection& mainConn() override;
  forms::RegState& regState() override { return mRegState; }
  const std::array<bool, 7>& openRegForms() const override;
  void setRegFormOpen(int formFlag, bool open) override;
  bool regBrowse() const override;
  void setRegBrowse(bool browse) override;
  QString queryTable() const override;
  void setQueryTable(const QString& table) override;
  qint32 curEntityOID() const override;
  void setCurEntityOID(qint32 oid) override;
  const coords::CurrentProject& currentProject() const override;
  void setCurrentProject(const coords::CurrentProject& project) override;
  bool dbUpgraded() const override;
  QString dbVersion() const override;
  QString unitCode() const override;
  QString useFeeRate() const override;
  const std::vector<glossary::MineralCode>& mineralCache() const override;
  QMdiArea* mdiArea() const override;
  QIcon toolbarImage(const QString& key) const override;
  void setMainStatusBarVisible(bool visible) override;
  bool registerMenuEnabled() const override;
  void setRegisterMenuEnabled(bool enabled) override;
  void showHelp(QWidget* parent, int context) override;
  forms::MapContext* mapContext() override;
  forms::RegServices& services() override { return mServices; }

 private:
  const session::Session& mSession;  // read-only once the login is done
  session::MapSession& mMap;
  session::WindowState& mWindows;
  ProgramWindow& mWindow;
  forms::RegState mRegState;
  forms::RegServices mServices;
};

}  // namespace veltrane
