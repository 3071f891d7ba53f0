#pragma once
// Veltrane's login dialog "用户登录": the shared dialog with Veltrane's login work behind it. It returns
// only after a successful login; 取消 and the fourth failed login end the program. Only a refusal of
// the user or password counts as a failed attempt; other failures have shown their own message.

#include "forms/shell/LoginDialog.h"
#include "veltrane/shell/LoginService.h"

namespace session {
struct AppState;
}

namespace veltrane {

class LogON : public forms::LoginDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 6010;

  /// Reads rud.ini of the program folder.
  explicit LogON(session::AppState& state, QWidget* parent = nullptr);

  /// The work behind the dialog (tests replace its first-use step).
  LoginService& service() { return mService; }

 private:
  session::AppState& mState;
  LoginService mService;
};

}  // namespace veltrane
