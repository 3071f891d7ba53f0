// Veridane, the verification and clean-up tool.
#include "common/gui/ui/ProgramSetup.h"
#include "veridane/shell/VeridaneMainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  ui::setUpProgram(app, QStringLiteral("Veridane"));
  VeridaneMainWindow window;
  window.show();
  return app.exec();
}
