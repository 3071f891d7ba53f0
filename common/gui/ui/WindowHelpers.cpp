#include "common/gui/ui/WindowHelpers.h"

#include <QMdiArea>
#include <algorithm>

int CountSetFlags(std::span<const bool> openRegForms) {
  return int(std::count(openRegForms.begin(), openRegForms.end(), true)) - 1;
}

bool MDIChildTest(const QMdiArea* area, int n) {
  const int children = area ? int(area->subWindowList().size()) : 0;
  if (children == 0) return false;
  return n == 0 || children != n;
}
