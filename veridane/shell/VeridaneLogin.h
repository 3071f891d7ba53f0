#pragma once
// The tool's login: the connection settings from rud.ini, the connection to the registration
// database, the table and user checks, the structure version (an older database file is offered the
// in-place upgrade, an older ODBC source refused), the external comparison databases, the issuing
// authority (with the first-use dialog on an empty 参数表), and after a successful login rud.ini
// written back and the code caches. Messages go through the message service.

#include "forms/shell/LoginOutcome.h"

#include <QString>
#include <functional>

class QWidget;

namespace veridane {

struct VeridaneState;

class VeridaneLogin {
 public:
  VeridaneLogin(VeridaneState& state, QWidget* parent);

  /// Read_Rud_Ini: resets the settings (ODBC, nothing named) and reads them; true when both the data
  /// source and the map library are named. The result is also kept in the state.
  bool Read_Rud_Ini(const QString& path);

  /// Login_Database: the whole login with the user name (as given) and the password. Connected
  /// when the tool may start; Ended when the program was ended (取消 in first use); Refused after
  /// the failure was shown.
  forms::LoginOutcome Login_Database(const QString& userName, const QString& password);

  /// Check_DB_Tables: fills the state's table list and tests that the database holds a kind table.
  bool Check_DB_Tables();

  /// User_Exists: true when 系统用户 is empty or some 用户ID, upper-cased, equals the name unchanged.
  bool User_Exists(const QString& userName);

  /// Open_Check_Databases: opens the external comparison databases named in the file; false (after
  /// the "Error # " box) when a named, existing database cannot be opened.
  bool Open_Check_Databases(const QString& path);

  /// Get_SysParm: the authority from the first row of 参数表, after the first-use dialog when it has
  /// none.
  forms::LoginOutcome Get_SysParm();

  /// Write_Rud_Ini: rud.ini written back when both the data source and the map library are set
  /// (true), then the code caches rebuilt.
  bool Write_Rud_Ini(const QString& path);

  /// The first-use dialog, modal: true when it wrote the row. Tests replace it.
  std::function<bool()> firstUse;
  /// The in-place upgrade of the configured database file (the main connection is closed), its messages
  /// shown over the given window: true when the file was replaced by the upgraded database; false
  /// when it was left as it was (the upgrade has told the user). Left empty, an older database file
  /// is refused like an ODBC source.
  std::function<bool(QWidget* parent)> upgrade;

 private:
  /// The structure version check; false when the login ends here.
  bool checkVersion(const QString& userName, const QString& password);
  VeridaneState& mState;
  QWidget* mParent;
};

}  // namespace veridane
