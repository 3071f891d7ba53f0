#pragma once
// Where a statistics window puts its toolbar, viewport, status bar, progress bar and the two scroll
// bars for a given window size, as a pure function: the window measures itself, calls it and
// places its widgets by the answer. All lengths are twips.

#include <QRect>
#include <QString>
#include <QtGlobal>

namespace statistics {

/// What the layout reads: the window's client size, its parts' fixed sizes and the state the
/// previous layout left.
struct SheetWindowInput {
  bool minimised = false;
  qint32 windowWidth = 0;  // outer size; raised to 11000 × 8000 when smaller
  qint32 windowHeight = 0;
  qint32 frameWidth = 0;  // outer size minus client size
  qint32 frameHeight = 0;
  qint32 barWidth = 4530;  // the toolbar
  qint32 barHeight = 615;
  qint32 statusWidth = 4000;  // 4000, or 5000 in the issuance and main-mineral windows
  qint32 statusHeight = 300;
  qint32 progressHeight = 195;
  qint32 progressWidth = 0;  // kept when the window leaves it no room
  qint32 viewBorder = 0;     // viewport outer size minus its inner size
  qint32 scrollThickness = 240;
  qint32 sheetWidth = 0;  // the page
  qint32 sheetHeight = 0;
  bool verticalShownBefore = false;
};

/// A shown scroll bar: where it stands and its range (Max; Min 0, LargeChange 300, SmallChange 100).
struct SheetScrollBar {
  bool visible = false;
  QRect rect;
  qint32 maximum = 10;
};

struct SheetWindowLayout {
  bool changed = false;    // false for a minimised window: nothing moves
  qint32 windowWidth = 0;  // the size the window is to have (the minimum applied)
  qint32 windowHeight = 0;
  QRect bar;
  QRect view;
  QRect status;
  qint32 panelWidths[3] = {1000, 80, 0};
  QString pageSizeText;  // panel 1, e.g. "297×210"
  QRect progress;
  SheetScrollBar horizontal;
  SheetScrollBar vertical;
  bool resetSheetLeft = false;  // the sheet goes to 45 in a direction without a bar
  bool resetSheetTop = false;
};

SheetWindowLayout layoutSheetWindow(const SheetWindowInput& input);

/// The page size in whole millimetres, width first: "363×256".
QString pageSizeText(qint32 widthTwips, qint32 heightTwips);

}  // namespace statistics
