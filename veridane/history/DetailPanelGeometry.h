#pragma once
// The record panel of the detail window, in twips: the rows of the generations from the top, each
// row cut into equal slots from right to left with an icon centred in its slot and its check box to
// the left of it.

namespace veridane::detailpanel {

inline constexpr int kPanelWidth = 2400;
inline constexpr int kPanelHeight = 4500;
inline constexpr int kIconSize = 360;
inline constexpr int kCheckSize = 195;

/// The distance between rows: 0 for one row, 960 up to five, else what fits the panel.
int rowSpacing(int rows, int panelHeight = kPanelHeight, int iconHeight = kIconSize);
/// The top of row i.
int rowTop(int row, int spacing);
/// The left of the icon of entry j of a row of c entries (the first in the rightmost slot).
int iconLeft(int j, int c, int panelWidth = kPanelWidth, int iconWidth = kIconSize);
/// The left of a check box beside an icon.
inline int checkLeft(int iconLeftTwips, int checkWidth = kCheckSize) {
  return iconLeftTwips - checkWidth - 60;
}

}  // namespace veridane::detailpanel
