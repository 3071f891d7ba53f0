// The screen check of RELMOR: its window with each choice of what to convert, and the file dialogs
// of its two 浏览... buttons.
#include "check/ScreenCheckMain.h"

#include "relmor/MAINTEN.h"

#include <QPushButton>
#include <QRadioButton>

using namespace relmor;

using namespace screencheck;

namespace {

void walkRelmor(ScreenWalk& walk, TempProgramFolder&) {
  MAINTEN window;
  window.show();
  walk.inspect(&window);
  window.OptionSel[1]->click();
  walk.inspect(&window, ScreenWalk::windowName(&window) + QStringLiteral(" / ") + window.OptionSel[1]->text());
  window.OptionSel[0]->click();
  for (int i = 0; i < 2; ++i) {
    QPushButton* browse = window.Command1[i];
    walk.runCommand(QStringLiteral("%1 / %2 %3").arg(ScreenWalk::windowName(&window), browse->text()).arg(i + 1),
                    [browse] { browse->click(); });
  }
  walk.runCommand(ScreenWalk::windowName(&window) + QStringLiteral(" / ") + window.Command2[0]->text(),
                  [&window] { window.Command2[0]->click(); });
}

}  // namespace

int main(int argc, char** argv) {
  return runScreenCheck(argc, argv, {QStringLiteral("RELMOR"), QStringLiteral("RELMOR"), walkRelmor});
}
