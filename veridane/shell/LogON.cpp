/*
 * Ties the shared login dialog to the tool's login: each attempt runs Login_Database, a success
 * runs Write_Rud_Ini, and the constructor loads rud.ini into the state.
 */
#include "veridane/shell/LogON.h"

#include "common/core/helpers/RudIni.h"
#include "veridane/shell/VeridaneState.h"

namespace veridane {

LogON::LogON(VeridaneState& state, QWidget* parent)
    : forms::LoginDialog(state, forms::LoginDialogOptions::veridane(), parent), mService(state, this) {
  attempt = [this](const QString& user, const QString& password) { return mService.Login_Database(user, password); };
  loggedIn = [this] { mService.Write_Rud_Ini(config::rudIniPath()); };
  mService.Read_Rud_Ini(config::rudIniPath());
}

}  // namespace veridane
