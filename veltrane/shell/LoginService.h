#pragma once
// The work behind the login dialog: the connection settings from rud.ini, the connection to the
// registration database, the user check, the structure version check, the system parameters (with
// the first-use dialog when needed), the map library with its attribute database and compound map,
// the rebuild of the pending-applications layer, and after a successful login the log line, the
// rewrite of rud.ini and the code caches. Messages go through the message service.

#include "common/core/db/DbError.h"
#include "forms/shell/LoginOutcome.h"

#include <QString>
#include <functional>

class QWidget;
namespace db {
class Connection;
}
namespace session {
struct AppState;
}

namespace veltrane {

class LoginService {
 public:
  LoginService(session::AppState& state, QWidget* parent);

  /// Readini: resets the settings and reads them from the file; true when the file named both a
  /// data source and a map library.
  bool Readini(const QString& path);

  /// Writeini: writes the four lines when both settings are non-empty (true), then rebuilds the
  /// code caches in either case. A file that cannot be written is reported; the login stands.
  bool Writeini(const QString& path);

  /// User_Exists: true when 系统用户 is empty or some 用户ID, upper-cased, equals the name.
  /// nullopt-like failure: *failed is set when the table cannot be read.
  bool User_Exists(const QString& upperUserName, bool* failed = nullptr);

  /// Connect_DB with the user name (upper case) and the password.
  forms::LoginOutcome Connect_DB(const QString& userName, const QString& password);

  /// Get_SysParm: loads 参数表 (opening the first-use dialog first when it has no row or its row
  /// names no authority), the structure version and the resource-tax move. False when the program
  /// was ended in the first-use dialog.
  bool Get_SysParm();

  /// Shows the first-use dialog modally: true when it wrote the row, false when the program was
  /// ended. Tests replace it.
  std::function<bool()> firstUse;

 private:
  forms::LoginOutcome checkVersion();
  /// The map library of rud.ini's GDSN (a file, or a schema of the register's server database) with
  /// its attribute database; false after saying that the library could not be opened.
  bool openMapLibrary();
  /// Settles work a kill left unfinished across the map library and the register (says what it did).
  void settleUnfinishedWork();
  void showError(int number, const QString& source, const QString& description);
  session::AppState& mState;
  QWidget* mParent;
};

}  // namespace veltrane
