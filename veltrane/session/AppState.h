#pragma once
// The global state of Veltrane: the g... variables that the start-up and the one login of a process
// fill and that every screen reads, with the shared controls the main window hosts (the map library
// oSpaDB and the compound map rCompoundMap). The process has one instance, appState(); tests make
// their own and pass it to the forms they build.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/MapContext.h"
#include "common/core/coords/ProjectCood.h"

#include <QChar>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class frmMap;

struct AppState {
  AppState();
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // --- Files ---
  QString gHelpFile;  // the help's index page: program folder + "/help/index.html"
  QString gLogFile;   // program folder + "/VOR.LOG"
  qint16 gPrinterCount = 0;

  // --- Connection settings (rud.ini, the connection-settings dialog) ---
  bool gIsODBC = false;  // true: gDSN names an ODBC data source; false: the path of a database file
  QString gDSN;          // "" when not configured
  QString gMapLibFile;   // full path of the map library file; "" when not configured
  QChar gDateSep;        // the date separator of "yyyy/mm/dd" dates

  // --- The login ---
  QString gUserName;      // upper case
  QString gUserPassword;  // as typed; kept in memory only, for the verification tool's hand-over
  std::unique_ptr<db::Connection> gMainConn;
  CurrentProject gCurProject;  // the current case: gCurTable, gCurSqxh (.sqxh), gCurCood, gCurRect, gPrintSqxh
  qint32 gCurEntityOID = 0;
  qint16 gDBCheckResult = 0;  // -1 not a mining-right database, 0 same structure, 1 older, 3 newer
  bool gDBUpgraded = false;   // the database holds 数据库参数; never cleared

  // --- System parameters (参数表) ---
  QString gUnitCode;    // six-digit code, a blank, the authority's name (from character 8)
  QString gUseFeeRate;  // yuan per km² and year, as text
  bool gRemindExpiry = false;
  bool gRemindOverdue = false;
  bool gRemindPayment = false;
  QString gAcceptDays;
  QString gAheadDays;
  QString gDocNo1, gDocNo2, gDocNo3;
  QString gDBVersion;  // 数据库参数.版本号; "" without that table
  bool gPaperManual = false;

  // --- The map library ---
  mapengine::MapLibrary oSpaDB;         // MAINMENU.oSpaDB: opened at login
  mapengine::CompoundMap rCompoundMap;  // MAINMENU.rCompoundMap: the compound map "项目范围"
  int gMapHandle = 0;
  QString gMapDBPath;  // the attribute database, as the library reports it
  std::unique_ptr<db::Connection> gMapDB;
  /// What the figure and layer procedures work on; filled at login. Its map window is frmMap,
  /// loaded (hidden) on first use.
  MapContext mapContext;
  /// Loads the map window (hidden) on first use and returns it; nullptr when it could not open its
  /// compound map (the program has then been ended). Installed by the map area (installMapWindow).
  std::function<frmMap*()> mapWindowLoader;
  QPointer<frmMap> mapWindow;  // the loaded map window, if any
  /// Drops the map window, when one is loaded. Installed with the loader.
  std::function<void()> mapWindowCloser;

  // --- Code caches, built after the login ---
  std::vector<MineralCode> gMineralCache;
  std::vector<DicEntry> gDicCache;

  // --- Flags decided after the login ---
  bool gIsAccessDB = false;  // SQL date literals as DateValue('...')
  bool gRemoteNotLinked = false;

  // --- Hand-over variables of the menu and the small dialogs ---
  bool gRegBrowse = false;
  QString gQueryTable;
  int gStaKind = 0;
  int gStaGroup = 0;
  int gStaStandard = 0;
  quint8 gDlgResult = 0;
  bool gWorkFinished = false;
  /// Register, update, extent, Finish, Pertect_Area, Pre_Area, Cession: set while the window is loaded.
  std::array<bool, 7> gOpenRegForms{};

  /// Ends the process at once (取消 in the login or first use, the fourth failed login, No to the
  /// older-structure question, a map window that cannot open its map). Tests replace it by a
  /// recorder; callers return right after calling it.
  std::function<void()> endProgram;

  /// The map window, loaded hidden when it is not loaded yet; nullptr when it could not open its
  /// compound map (the program has then been ended).
  frmMap* loadMapWindow() { return mapWindowLoader ? mapWindowLoader() : nullptr; }
  /// Closes the map library, the attribute database and the main connection, and drops the map
  /// window (the exit path).
  void closeAll();
};

/// The process's state.
AppState& appState();
/// A fresh state for the process (tests).
void resetAppState();
