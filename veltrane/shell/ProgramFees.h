#pragma once
// The fee windows' view of the running program: connection, use-fee rate, structure flag, the
// current licence, help, the licence picker and the printer.

#include "veltrane/fees/FeeContext.h"

namespace session {
struct AppState;
}
struct RegState;

namespace veltrane {

/// The context of a fee window opened now; curXkzh is the program's current licence.
fees::FeeContext programFeeContext(session::AppState& state, RegState& regState);

}  // namespace veltrane
