/*
 * Clamps panel and list sizes by plain arithmetic on the arguments, keeping nothing between a drop
 * and the next layout.
 */
#include "veridane/editing/EditorLayoutRules.h"

#include <algorithm>

namespace veridane::editing {

int EditorLayoutRules::panelWidth(int width) {
  return std::min(width, kMaxPanelWidth);
}

int EditorLayoutRules::panelWidthAfterDrop(int dropped) {
  return panelWidth(dropped <= kMinPanelWidth ? kMinPanelWidth : dropped);
}

int EditorLayoutRules::listHeight(bool firstLayout, int height, int innerHeight) {
  if (firstLayout) return innerHeight / 2;
  // With innerHeight 6000 a height of 4000 becomes 3500, while 3500 itself stays.
  return height + kDetailsReserve > innerHeight ? innerHeight - kDetailsReserve : height;
}

int EditorLayoutRules::listHeightAfterDrop(int dropped) {
  return dropped > kMinListHeight ? dropped : kMinListHeight;
}

}  // namespace veridane::editing
