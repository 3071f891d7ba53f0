/*
 * Gives callers one shared CheckState, built on the first call.
 */
#include "veridane/checks/CheckState.h"

namespace veridane {

CheckState& checkState() {
  static CheckState state;
  return state;
}

}  // namespace veridane
