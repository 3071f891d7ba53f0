#pragma once
// The state of a Veridane session (the g... names of the tool): the shared shell state of the login
// plus the tool's own. The program's session owns it and hands it to the windows it builds; tests
// make their own.

#include "forms/shell/ShellSession.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace veridane {

struct VeridaneState : forms::ShellSession {
  // --- Start-up ---
  bool gIniComplete = false;  // result of the last Read_Rud_Ini
  quint8 gWorkMode = 0;       // 1 数据核对, 2 数据检查, 3 数据上报; 0 before any was chosen
  quint8 gDlgResult = 0;      // result of the small settings dialogs (0 unchanged or cancelled)
  QChar gTextSep = u',';      // field separator of the list text export

  // --- The login ---
  QStringList gTableList;  // user tables of the database, less the code and parameter tables
  // The external comparison databases of the overlap check (rudCHECK.ini); null when not configured.
  std::unique_ptr<db::Connection> gCheckConnCK;
  std::unique_ptr<db::Connection> gCheckConnTK;
  std::unique_ptr<db::Connection> gCheckConnYQ;

  // --- The list condition of the 仅本级 option ---
  QString gLevelFilter;

  // --- The data checks' parameter database, installed by the checks area (left empty: nothing
  // is loaded or saved) ---
  /// The login's last step: loads the parameter sets and the error catalogue.
  std::function<db::DbResult()> loadCheckParams;
  /// The main window's first closing step: saves the parameter sets and closes their database.
  std::function<void()> saveCheckParams;

  /// Closes the main connection and drops the external ones (the main window's closing steps).
  void closeAll();
};

}  // namespace veridane
