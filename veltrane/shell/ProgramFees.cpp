/*
 * Gathers what a fee window needs from the session state and the registration state into one
 * FeeContext; its pointers and callbacks refer to both objects, so both must outlive the context.
 */
#include "veltrane/shell/ProgramFees.h"

#include "common/gui/ui/HelpWindow.h"
#include "forms/frame/RegState.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/ProgramPrintDesk.h"

#include "veltrane/documents/PrintDesk.h"

namespace veltrane {

fees::FeeContext programFeeContext(session::AppState& state, forms::RegState& regState) {
  fees::FeeContext context;
  context.connection = state.gMainConn.get();
  context.useFeeRate = state.gUseFeeRate;
  context.dbUpgraded = state.gDBUpgraded;
  context.curXkzh = &regState.curXkzh;
  context.showHelp = [](int topic) { ui::HelpWindow::showContext(topic); };
  context.pickLicence = [&state, &regState](QWidget* parent) {
    registration::ID_SELECT picker(*state.gMainConn, regState.curXkzh, QString(), {}, parent);
    picker.exec();
  };
  context.unitCode = state.gUnitCode;
  // A callback, so building the context does not yet make the desk.
  context.desk = [&state] { return &programPrintDesk(state); };
  return context;
}

}  // namespace veltrane
