#pragma once
// The sizes a record editor's layout keeps, in twips, without a window: the error panel between 20
// and 3000 wide, the error list half of the panel at first and never closer than 2500 to the panel's
// foot, a dropped list at least 1500 high, and a page standing 100 in from the top and left of its area
// (so that a scroll bar shows only for a page that does not fit with 100 to spare on each side).

namespace veridane::editing {

class EditorLayoutRules {
 public:
  static constexpr int kMaxPanelWidth = 3000;
  static constexpr int kMinPanelWidth = 20;
  static constexpr int kDetailsReserve = 2500;  // the panel's height kept below the list
  static constexpr int kMinListHeight = 1500;
  static constexpr int kPageMargin = 100;     // around a page in its area
  static constexpr int kHeadingHeight = 330;  // the headings over the list and over the details
  static constexpr int kDividerHeight = 80;   // between the list and the details heading
  static constexpr int kMinWindowSize = 10000;

  /// The panel's width after a layout: a width above 3000 becomes 3000.
  static int panelWidth(int width);
  /// The panel's width after the splitter is dropped `dropped` twips right of the panel's left edge:
  /// 20 at 20 or less, 3000 at most.
  static int panelWidthAfterDrop(int dropped);
  /// The list's height after a layout of a panel whose inner height is innerHeight: half of it the
  /// first time, later the height it has unless that comes closer than 2500 to the panel's foot.
  static int listHeight(bool firstLayout, int height, int innerHeight);
  /// The list's height after its divider is dropped `dropped` twips below the list's top: that
  /// distance when it is more than 1500, else 1500; the layout that follows holds it to the panel.
  static int listHeightAfterDrop(int dropped);
};

}  // namespace veridane::editing
