#pragma once
// The part of Veltrane's state that the start-up and the one login of a process fill and that the
// screens only read afterwards: files, connection settings, the login and its connection, the system
// parameters (参数表) and the code caches. Code that only reads it takes a const Session&.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

struct Session {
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

  // --- Code caches, built after the login ---
  std::vector<MineralCode> gMineralCache;
  std::vector<DicEntry> gDicCache;

  // --- Flags decided after the login ---
  bool gIsAccessDB = false;  // SQL date literals as DateValue('...')
  bool gRemoteNotLinked = false;
};
