/*
 * Computes where the parts of the frame and its scroll bars go, as plain numbers, without touching
 * a widget. viewportSize is the base: layoutFrame places the parts around its result, and
 * innerSizeShowing turns it round to find the window size for a page. The gaps in viewportSize and
 * the offsets in layoutFrame belong together and must be changed together.
 */
#include "forms/frame/FrameLayout.h"

#include "common/core/runtime/VbNumbers.h"

#include <algorithm>
#include <limits>

namespace reglayout {

namespace {
int toScrollMax(double value) {
  const double rounded = vb::roundHalfEven(value);
  // The limits are those of a signed 16-bit number, so a difference of 40000 gives 32767.
  return int(
      std::clamp(rounded, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max())));
}
}  // namespace

QSizeF viewportSize(const FrameInput& in) {
  if (in.browse) return {in.inner.width() - 100, in.inner.height() - in.tabHeight - 100};
  const double pic3Left = 50;
  // The 150 is the gap of 100 after the panel plus 50 at the right edge. The 200 leaves the
  // viewport ending 100 above the status bar, level with the bottom of pic3.
  return {in.inner.width() - pic3Left - in.pic3Width - 150,
          in.inner.height() - in.toolbarHeight - in.statusHeight - in.tabHeight - 200};
}

QSizeF innerSizeShowing(const FrameInput& in, const QSizeF& page, double margin) {
  // The viewport must exceed page + m; a pixel (15 twips) more keeps the test clear of rounding.
  const QSizeF viewport(page.width() + margin + 15, page.height() + margin + 15);
  FrameInput none = in;
  none.inner = QSizeF();
  // This works because the inner size enters viewportSize unscaled. In browse mode with a tab
  // height of 300, no inner size gives -100 by -400, so a viewport of 5000 by 4000 needs 5100 by
  // 4400.
  return viewport - viewportSize(none);  // the viewport of no inner size: less what the frame takes
}

FrameGeometry layoutFrame(const FrameInput& in) {
  FrameGeometry g;
  const QSizeF viewport = viewportSize(in);
  if (in.browse) {
    g.tab = QRectF(50, 50, viewport.width(), in.tabHeight);
    g.viewport = QRectF(g.tab.left(), g.tab.bottom(), viewport.width(), viewport.height());
    return g;
  }
  g.toolbar = QRectF(50, 50, in.inner.width() - 100, in.toolbarHeight);
  g.combo2 = QRectF(60, g.toolbar.top() + in.toolbarHeight + 50, in.pic3Width, in.combo2Height);
  const double pic3Top = g.combo2.top() + in.combo2Height + 100;
  g.pic3 = QRectF(50, pic3Top, in.pic3Width, in.inner.height() - in.statusHeight - pic3Top - 100);
  g.tab = QRectF(g.pic3.left() + in.pic3Width + 100, g.toolbar.top() + in.toolbarHeight + 50, viewport.width(),
                 in.tabHeight);
  const double listWidth = in.pic3Width - 50;
  const double command2Left = (in.pic3Width - in.command2.width()) / 2;
  if (in.pending || !in.hasReturnButton) {
    // The button is not made visible in this case, so the list takes the panel's height, less 100
    // if the screen has a return button.
    g.list = QRectF(0, 0, listWidth, g.pic3.height() - (in.hasReturnButton ? 100 : 0));
    g.command2 = QRectF(command2Left, g.list.height() + 50, in.command2.width(), in.command2.height());
  } else {
    // In a panel 6000 high with a button of 400, the list gets 5550 and the button runs from 5600
    // to the panel's bottom.
    g.list = QRectF(0, 0, listWidth, g.pic3.height() - in.command2.height() - 50);
    g.command2 = QRectF(command2Left, g.list.height() + 50, in.command2.width(), in.command2.height());
    g.command2Visible = true;
  }
  g.splitter = QRectF(g.pic3.right(), g.pic3.top(), kSplitterWidth, g.pic3.height());
  g.viewport = QRectF(g.tab.left(), g.tab.bottom(), viewport.width(), viewport.height());
  return g;
}

PageFit fitPage(const PageFitInput& in) {
  PageFit fit;
  fit.viewport = in.viewport;
  const double roomW = in.viewport.width() - in.margin;
  const double roomH = in.viewport.height() - in.margin;
  // Both tests use the full viewport, before either bar takes its strip, so one bar never causes
  // the other. With inclusive set, a page exactly as large as the room already gets a bar.
  fit.vVisible = in.inclusive ? roomH <= in.page.height() : roomH < in.page.height();
  fit.hVisible = in.inclusive ? roomW <= in.page.width() : roomW < in.page.width();
  if (fit.hVisible) fit.viewport.setHeight(fit.viewport.height() - in.hScrollHeight);
  if (fit.vVisible) fit.viewport.setWidth(fit.viewport.width() - in.vScrollWidth);
  // Placed after the viewport has shrunk, so that the two bars meet at its corner without
  // overlapping.
  fit.hScroll = QRectF(fit.viewport.left(), fit.viewport.bottom(), fit.viewport.width(), in.hScrollHeight);
  fit.vScroll = QRectF(fit.viewport.right(), fit.viewport.top(), in.vScrollWidth, fit.viewport.height());
  // A page 12000 wide in a remaining viewport of 10000 with a margin of 100 scrolls up to 2100.
  // The value is also computed for a hidden bar and can then be negative.
  fit.hMax = toScrollMax(in.page.width() - fit.viewport.width() + in.margin);
  fit.vMax = toScrollMax(in.page.height() - fit.viewport.height() + in.margin);
  return fit;
}

double droppedPanelWidth(double dropX, double pic3Left, double windowWidth) {
  // With the panel at 50 in a window of 15000, a drop at 1200 gives 1500, one at 4050 gives 4000,
  // and one at 12000 gives 10000.
  if (dropX - pic3Left <= 1500) return 1500;
  if (dropX > windowWidth - 5000) return windowWidth - 5000;
  return dropX - pic3Left;
}

}  // namespace reglayout
