// Veridane, the verification and clean-up tool.
#include "common/core/helpers/VeridaneHandOver.h"
#include "common/gui/ui/ProgramSetup.h"
#include "veridane/program/VeridaneAreas.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/Varnock.h"
#include "veridane/shell/VeridaneState.h"

#include <QApplication>

int main(int argc, char** argv) {
  using namespace veridane;
  // First of all: the credentials Veltrane handed over leave the environment before anything could
  // start a child process that would inherit them.
  const std::optional<VeridaneHandOver::Credentials> handedOver = VeridaneHandOver::takeFromEnvironment();
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  const QStringList arguments = ui::setUpProgram(app, QStringLiteral("Veridane"));
  VeridaneState& state = veridaneState();
  veridaneprogram::installCheckParams(state);
  Varnock startup(state);
  const std::unique_ptr<DCMain> window = startup.Main(arguments, handedOver);
  if (!window) return 0;
  veridaneprogram::registerAreas(*window, state);
  return app.exec();
}
