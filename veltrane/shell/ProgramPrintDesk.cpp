#include "veltrane/shell/ProgramPrintDesk.h"

#include "veltrane/documents/PrintDesk.h"
#include "veltrane/session/AppState.h"

#include <memory>

namespace veltrane {

documents::PrintDesk& programPrintDesk(session::AppState& state) {
  static std::unique_ptr<documents::PrintDesk> desk;
  if (!desk) desk = std::make_unique<documents::PrintDesk>(state.gPaperManual);
  return *desk;
}

}  // namespace veltrane
