#pragma once
// The fee windows' view of the running program: connection, use-fee rate, structure flag, the
// current licence, help, the licence picker and the printer.

#include "veltrane/fees/FeeContext.h"

namespace session {
struct AppState;
}
namespace forms {
struct RegState;
}  // namespace forms

namespace veltrane {

/// The context of a fee window opened now; curXkzh is the program's current licence.
fees::FeeContext programFeeContext(session::AppState& state, forms::RegState& regState);

}  // namespace veltrane
