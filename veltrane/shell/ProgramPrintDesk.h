#pragma once
// The program's one print desk (printer, report engine, paper switch), made on first use and kept
// with the state.

namespace session {
struct AppState;
}

namespace documents {
class PrintDesk;
}

namespace veltrane {

/// The desk of the running program over its state's paper switch (paper handled by the user).
documents::PrintDesk& programPrintDesk(session::AppState& state);

}  // namespace veltrane
