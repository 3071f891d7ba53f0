#pragma once
// What a registration screen needs from the main program: the connection and login state, the shared
// hand-over variables, the main window's pieces (MDI area, status bar, menu entry, toolbar images,
// help) and the windows of other subsystems it opens. The shell implements it once; tests implement
// it over a fixture database.

#include "common/core/helpers/Glossary.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegState.h"

#include <QIcon>
#include <QString>
#include <array>
#include <vector>

class QMdiArea;
class QWidget;
namespace coords {
struct CurrentProject;
}

namespace forms {

struct MapContext;
}  // namespace forms

namespace db {
class Connection;
}

namespace forms {

class RegShell {
 public:
  virtual ~RegShell() = default;

  virtual db::Connection& mainConn() = 0;  // the register
  virtual RegState& regState() = 0;        // the registration hand-over variables
  /// Which case screens are loaded, by RegFormFlag position.
  virtual const std::array<bool, 7>& openRegForms() const = 0;
  virtual void setRegFormOpen(int formFlag, bool open) = 0;
  virtual bool regBrowse() const = 0;  // the next case screen opens to browse the selected rows
  virtual void setRegBrowse(bool browse) = 0;
  virtual QString queryTable() const = 0;  // the case table of the screen last opened
  virtual void setQueryTable(const QString& table) = 0;
  virtual qint32 curEntityOID() const = 0;  // the map figure marked as current, -1: none
  virtual void setCurEntityOID(qint32 oid) = 0;
  /// The current case: its table, 申请序号, coordinates, extent and print case.
  virtual const coords::CurrentProject& currentProject() const = 0;
  virtual void setCurrentProject(const coords::CurrentProject& project) = 0;
  virtual bool dbUpgraded() const = 0;     // the database holds 数据库参数
  virtual QString dbVersion() const = 0;   // 数据库参数.版本号 ("" without that table)
  virtual QString unitCode() const = 0;    // the authority: six-digit code, a blank, the name
  virtual QString useFeeRate() const = 0;  // yuan per km² and year, as text
  virtual const std::vector<glossary::MineralCode>& mineralCache() const = 0;  // the mineral codes read at login

  virtual QMdiArea* mdiArea() const = 0;  // the main window's client area
  /// A picture of the main window's image list by key ("ReadDisk", "A5", "A30" ...); a null icon
  /// when the key is unknown.
  virtual QIcon toolbarImage(const QString& key) const = 0;
  virtual void setMainStatusBarVisible(bool visible) = 0;  // MAINMENU.MAINBAR
  virtual bool registerMenuEnabled() const = 0;            // MAINMENU.MENU_RCITEM(3), 采矿权新立申请
  virtual void setRegisterMenuEnabled(bool enabled) = 0;
  /// Opens the help page of a help context number.
  virtual void showHelp(QWidget* parent, int context) = 0;
  /// The map library and its attribute database; nullptr when no library is open.
  virtual MapContext* mapContext() = 0;
  /// The windows of other subsystems; an empty entry is skipped (or its command disabled).
  virtual RegServices& services() = 0;
};

}  // namespace forms
