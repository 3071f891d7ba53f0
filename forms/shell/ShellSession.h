#pragma once
// The state that the shell pieces shared by Veltrane and Veridane (login dialog, connection settings,
// first use) read and write: the connection settings of rud.ini, the login and its connection, the
// issuing authority and the code caches. Each program's own state derives from it, so a shared
// dialog takes the program's state as it is.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace forms {

struct ShellSession {
  ShellSession();

  // --- Files ---
  QString gHelpFile;
  qint16 gPrinterCount = 0;

  // --- Connection settings (rud.ini, the connection-settings dialog) ---
  bool gIsODBC = false;  // true: the data source is an ODBC name; false: the path of a database file
  QString gDSN;          // "" when not configured
  QString gMapLibFile;  // the map library (rud.ini's GDSN): a file's full path or odbc:<schema>; "" when not configured

  // --- The login ---
  QString gUserName;
  QString gUserPassword;  // kept in memory only; never logged or shown
  std::unique_ptr<db::Connection> gMainConn;

  // --- The issuing authority (参数表.发证机关): six-digit code, a blank, the name ---
  QString gUnitCode;

  // --- Code caches, built after the login ---
  std::vector<glossary::MineralCode> gMineralCache;
  std::vector<glossary::DicEntry> gDicCache;

  // --- SQL date literals as DateValue('...') ---
  bool gIsAccessDB = false;

  /// Ends the process at once (取消 in the login or first use, the fourth failed login ...). Tests
  /// replace it by a recorder; callers return right after calling it.
  std::function<void()> endProgram;
};

}  // namespace forms
