/*
 * Computes the window's geometry in a fixed order: toolbar, viewport, status and progress bar,
 * then the scroll bars, which eat into the viewport. The order matters, because a shown horizontal
 * bar lowers the viewport height that the vertical decision reads, and a shown vertical bar
 * narrows the width from which the horizontal range is taken. Nothing is kept between calls.
 */
#include "veltrane/statistics/SheetWindowLayout.h"

#include "common/gui/sheets/SheetPrinting.h"

#include <algorithm>

namespace statistics {

namespace {

constexpr qint32 kMinWidth = 11000;
constexpr qint32 kMinHeight = 8000;

// The range of a bar over a sheet longer than the viewport by `overhang`.
qint32 scrollMaximum(double overhang) {
  // The cap is tested before the conversion, and the floor keeps a usable range: an overhang of
  // 40000 gives 32000, one of 4 gives 10.
  const qint32 maximum = overhang > 32000 ? 32000 : sheets::wholeTwips(overhang);
  return std::max(maximum, qint32(10));
}

}  // namespace

QString pageSizeText(qint32 widthTwips, qint32 heightTwips) {
  // A twip is 1/1440 inch and an inch 25.4 mm, so 16838 by 11906 twips reads 297×210.
  return QString::number(sheets::wholeTwips(widthTwips * 25.4 / 1440)) + QStringLiteral("×") +
         QString::number(sheets::wholeTwips(heightTwips * 25.4 / 1440));
}

SheetWindowLayout layoutSheetWindow(const SheetWindowInput& in) {
  SheetWindowLayout out;
  if (in.minimised) return out;
  out.changed = true;
  out.windowWidth = std::max(in.windowWidth, kMinWidth);
  out.windowHeight = std::max(in.windowHeight, kMinHeight);
  const qint32 innerWidth = out.windowWidth - in.frameWidth;
  const qint32 innerHeight = out.windowHeight - in.frameHeight;

  out.bar = QRect(60, 45, in.barWidth, in.barHeight);
  QRect view(out.bar.left(), out.bar.top() + in.barHeight + 45, innerWidth - in.scrollThickness + 100,
             innerHeight - in.scrollThickness - in.barHeight + 100);

  out.status = QRect(out.bar.left() + in.barWidth + 150, 135, in.statusWidth, in.statusHeight);
  // The last panel takes what the other two leave: 4000 - 1000 - 80 = 2920.
  out.panelWidths[2] = in.statusWidth - out.panelWidths[0] - out.panelWidths[1];
  out.pageSizeText = pageSizeText(in.sheetWidth, in.sheetHeight);

  const qint32 progressLeft = out.status.left() + in.statusWidth + 100;
  // With more than 400 twips free the bar runs to 150 short of the inner edge: inner width 11000
  // and left 8840 give 2010. Otherwise it keeps its present width.
  const qint32 progressWidth = innerWidth - progressLeft - 400 > 0 ? innerWidth - progressLeft - 150 : in.progressWidth;
  out.progress = QRect(progressLeft, out.status.top() + (in.statusHeight - in.progressHeight) / 2, progressWidth,
                       in.progressHeight);

  // The horizontal decision still sees the vertical bar as the last layout left it.
  const qint32 reserve = in.verticalShownBefore ? 340 : 100;
  out.horizontal.visible = in.sheetWidth > view.width() - in.viewBorder - reserve;
  if (out.horizontal.visible) {
    view.setHeight(view.height() - in.scrollThickness);
    out.horizontal.rect =
        QRect(view.left(), view.top() + view.height(), view.width() - in.scrollThickness, in.scrollThickness);
  } else {
    out.resetSheetLeft = true;
  }
  out.vertical.visible = !(view.height() - in.viewBorder - 100 >= in.sheetHeight);
  if (out.vertical.visible) {
    view.setWidth(view.width() - in.scrollThickness);
    out.vertical.rect = QRect(view.left() + view.width(), view.top(), in.scrollThickness, view.height());
    out.vertical.maximum = scrollMaximum(in.sheetHeight - (view.height() - in.viewBorder) + 100.0);
  } else {
    out.resetSheetTop = true;
  }
  if (out.horizontal.visible) {
    // Set last, so that the width already lacks the vertical bar.
    out.horizontal.maximum = scrollMaximum(in.sheetWidth - (view.width() - in.viewBorder) + 100.0);
  }
  out.view = view;
  return out;
}

}  // namespace statistics
