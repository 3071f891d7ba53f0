#pragma once
// The login dialog "用户登录" shared by Veltrane and Veridane: user name and password, 确认, 取消 and
// 【设置】 (the connection settings). It returns only after a successful login; 取消 and the fourth
// failed login end the program. The work of an attempt is the program's own (attempt); what the two
// programs do differently is held in LoginDialogOptions.

#include "forms/shell/LoginOutcome.h"
#include "forms/shell/SetODBC.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace forms {

struct ShellSession;

struct LoginDialogOptions {
  int helpContext = 6010;
  /// 确认 needs the map library named too (Veltrane); else only the data source.
  bool mapLibraryRequired = true;
  /// Shown after a failed attempt that the dialog counts.
  QString invalidMessage = QStringLiteral("输入的用户名/密码无效! 请重新输入。");
  /// Every failed attempt counts and is followed by invalidMessage (Veridane); else only a refused
  /// user or password does.
  bool everyFailureCounts = false;
  /// The ticked, disabled box "检测系统数据库结构" (Veridane).
  bool showStructureBox = false;
  SetODBCOptions settings;
  /// The verification tool's settings.
  static LoginDialogOptions veridane();
};

class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  LoginDialog(ShellSession& state, const LoginDialogOptions& options, QWidget* parent = nullptr);

  /// Text1(0) the user name, Text1(1) the password.
  QLineEdit* text(int index) const { return mText[index]; }
  /// Command1(0) 确认, Command1(1) 取消, Command1(2) 【设置】.
  QPushButton* button(int index) const { return mCommand[index]; }
  QCheckBox* structureBox() const { return mCheck1; }
  int failedAttempts() const { return mFailed; }

  /// 确认: one login attempt with the two boxes (the user name upper-cased).
  void confirm();

  /// One login attempt with the user name (upper case) and the password. Set by the program.
  std::function<LoginOutcome(const QString&, const QString&)> attempt;
  /// After a successful attempt, before the dialog closes (the log line, rud.ini, the caches).
  std::function<void()> loggedIn;
  /// 【设置】: the connection-settings dialog. Tests replace it.
  std::function<void()> openSettings;
  /// Where the settings that 【设置】 changed are written at once (rud.ini of the program folder).
  QString settingsPath;
  /// 【设置】: the settings dialog, then the changed settings written to settingsPath.
  void changeSettings();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  ShellSession& mState;
  LoginDialogOptions mOptions;
  QLineEdit* mText[2] = {};
  QPushButton* mCommand[3] = {};
  QCheckBox* mCheck1 = nullptr;
  int mFailed = 0;
};

}  // namespace forms
