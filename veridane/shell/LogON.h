#pragma once
// The tool's login dialog "用户登录": the shared dialog with the tool's login behind it and its own
// differences (the data source alone must be set, every failed attempt counts and is followed by
// "输入的用户名/密码无效! 请重新输入或进行参数【设置】...", the ticked box 检测系统数据库结构).

#include "forms/shell/LoginDialog.h"
#include "veridane/shell/VeridaneLogin.h"

namespace veridane {

struct VeridaneState;

class LogON : public forms::LoginDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 3003;

  /// Reads rud.ini of the program folder into the state (and whether it named both files).
  explicit LogON(VeridaneState& state, QWidget* parent = nullptr);

  /// The work behind the dialog (tests replace its first-use and upgrade steps).
  VeridaneLogin& service() { return mService; }

 private:
  VeridaneLogin mService;
};

}  // namespace veridane
