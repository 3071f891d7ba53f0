/*
 * Computes positions in the record panel, in twips, from counts and sizes alone.
 */
#include "veridane/history/DetailPanelGeometry.h"

#include <cmath>

namespace veridane::detailpanel {

int rowSpacing(int rows, int panelHeight, int iconHeight) {
  if (rows <= 1) return 0;
  if (rows <= 5) return 960;
  // Six rows in the default panel give (4500 - 400 - 360) / 5 = 748.
  return int(std::floor(double(panelHeight - 400 - iconHeight) / (rows - 1)));
}

int rowTop(int row, int spacing) {
  return 200 + spacing * row;
}

// c must not be 0. With two entries and the default sizes, j = 0 gives 1545 and j = 1 gives 495.
int iconLeft(int j, int c, int panelWidth, int iconWidth) {
  const double usable = panelWidth - 300;
  const double half = std::nearbyint(usable * 0.5 / c);
  return int(std::nearbyint(usable * (c - j - 1) / c + half + 150 - iconWidth * 0.5));
}

}  // namespace veridane::detailpanel
