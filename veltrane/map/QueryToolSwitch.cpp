/*
 * Toggles a query tool and turns off the others: from rest at 2, a click makes 3, on; the next
 * makes 4, reset to 2, off.
 */
#include "veltrane/map/QueryToolSwitch.h"

#include <cstddef>

namespace mapwindow {

void resetOtherQueryTools(std::array<int, 5>& counters, QueryTool tool) {
  for (size_t i = 0; i < counters.size(); ++i)
    if (i != size_t(tool)) counters[i] = 2;
}

bool clickQueryTool(std::array<int, 5>& counters, QueryTool tool) {
  int& counter = counters[size_t(tool)];
  counter += 1;
  if (counter % 2 == 0) {
    counter = 2;
    return false;
  }
  resetOtherQueryTools(counters, tool);
  return true;
}

}  // namespace mapwindow
