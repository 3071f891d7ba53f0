#pragma once
// The part of Veltrane's state that the start-up and the one login of a process fill and that the
// screens only read afterwards: files, connection settings, the login and its connection, the system
// parameters (参数表) and the code caches. Code that only reads it takes a const Session&.

#include "forms/shell/ShellSession.h"

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

namespace session {

struct Session : forms::ShellSession {
  // --- Files ---
  QString gLogFile;  // program folder + "/VOR.LOG"

  // --- Connection settings (rud.ini, the connection-settings dialog) ---
  QChar gDateSep;  // the date separator of "yyyy/mm/dd" dates

  // --- The login ---
  qint16 gDBCheckResult = 0;  // -1 not a mining-right database, 0 same structure, 1 older, 3 newer
  bool gDBUpgraded = false;   // the database holds 数据库参数; never cleared

  // --- System parameters (参数表) ---
  QString gUseFeeRate;  // yuan per km² and year, as text
  bool gRemindExpiry = false;
  bool gRemindOverdue = false;
  bool gRemindPayment = false;
  QString gAcceptDays;
  QString gAheadDays;
  QString gDocNo1, gDocNo2, gDocNo3;
  QString gDBVersion;  // 数据库参数.版本号; "" without that table
  bool gPaperManual = false;
};

}  // namespace session
