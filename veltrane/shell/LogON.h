#pragma once
// The login dialog "用户登录": user name and password, 确认, 取消 and 【设置】 (the connection
// settings). It returns only after a successful login; 取消 and the fourth failed login end the
// program. Only a refusal of the user or password counts as a failed attempt; other failures have
// shown their own message.

#include "veltrane/shell/LoginService.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
struct AppState;

class LogON : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 6010;

  /// Reads rud.ini of the program folder and notes whether it was complete.
  explicit LogON(AppState& state, QWidget* parent = nullptr);

  /// The work behind the dialog (tests replace its first-use step).
  LoginService& service() { return mService; }

  /// Text1(0) the user name, Text1(1) the password.
  QLineEdit* text(int index) const { return mText[index]; }
  /// Command1(0) 确认, Command1(1) 取消, Command1(2) 【设置】.
  QPushButton* button(int index) const { return mCommand[index]; }
  int failedAttempts() const { return mFailed; }

  /// 确认: one login attempt with the two boxes.
  void confirm();
  /// 【设置】: the connection-settings dialog. Tests replace it.
  std::function<void()> openSettings;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  AppState& mState;
  LoginService mService;
  QLineEdit* mText[2] = {};
  QPushButton* mCommand[3] = {};
  int mFailed = 0;
};
