#include "veltrane/shell/ProgramPrintDesk.h"

#include "veltrane/documents/PrintDesk.h"
#include "veltrane/session/AppState.h"

#include <memory>

namespace veltrane {

namespace {

// The desk lives with the state, so that its printer goes before Qt's modules do.
struct PrintDeskPart : session::ShellParts {
  explicit PrintDeskPart(bool& paperManual) : desk(paperManual) {}
  documents::PrintDesk desk;
};

}  // namespace

documents::PrintDesk& programPrintDesk(session::AppState& state) {
  if (!state.shellParts) state.shellParts = std::make_unique<PrintDeskPart>(state.gPaperManual);
  return static_cast<PrintDeskPart&>(*state.shellParts).desk;
}

}  // namespace veltrane
