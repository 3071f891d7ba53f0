#include "veridane/checks/CheckState.h"

CheckState& checkState() {
  static CheckState state;
  return state;
}
