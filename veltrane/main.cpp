// Veltrane, the main registration program.
#include "common/ui/ProgramSetup.h"
#include "veltrane/shell/MAINMENU.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::setUpProgram(app, QStringLiteral("Quarvex-Tessary"));
  MAINMENU window;
  window.showMaximized();
  return app.exec();
}
