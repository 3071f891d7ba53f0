/*
 * Provides one shared history state, created on the first call.
 */
#include "veridane/history/HistoryState.h"

namespace veridane {

HistoryState& historyState() {
  static HistoryState state;
  return state;
}

}  // namespace veridane
