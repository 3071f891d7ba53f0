#pragma once
// The entry of a program's screen check: the offscreen screen at the size asked for (--size WxH,
// 1366x768 when not given), the application set up as the program sets itself up (the print fonts
// as 宋体 and 黑体, the zh_CN translations, the program's default font), a program folder staged
// like the demo's, then the program's walk and the table of findings. Exits 1 on any finding.
//   screen_check_<program> [--size 1920x1080]
// SCREEN_CHECK_LOG=1 also prints every command and window walked.

#include "ScreenWalk.h"

#include <functional>

class TempProgramFolder;

namespace screencheck {

struct ProgramCheck {
  QString program;  // the program's name in the exceptions file ("Veltrane")
  QString title;    // the program title its messages carry
  /// Builds the program's fixture in the staged folder and walks its windows.
  std::function<void(ScreenWalk& walk, TempProgramFolder& folder)> walk;
};

int runScreenCheck(int argc, char** argv, const ProgramCheck& check);

}  // namespace screencheck
