#include "veridane/history/HistoryState.h"

HistoryState& historyState() {
  static HistoryState state;
  return state;
}
