// Veridane, the verification and clean-up tool.
#include "common/core/helpers/VeridaneHandOver.h"
#include "common/gui/ui/ProgramSetup.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/Varnock.h"
#include "veridane/shell/VeridaneState.h"

#include <QApplication>

int main(int argc, char** argv) {
  // First of all: the credentials Veltrane handed over leave the environment before anything could
  // start a child process that would inherit them.
  const std::optional<VeridaneHandOver::Credentials> handedOver = VeridaneHandOver::takeFromEnvironment();
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  const QStringList arguments = ui::setUpProgram(app, QStringLiteral("Veridane"));
  Varnock startup(veridaneState());
  const std::unique_ptr<DCMain> window = startup.Main(arguments, handedOver);
  if (!window) return 0;
  return app.exec();
}
