#pragma once
// The geometry of a registration window, computed in twips from its inner size and the heights of
// its bars: where the toolbar, the column chooser, the list panel with its list and 返回受理, the
// splitter, the tab strip and the page viewport go (the window's Resize), how a page is fitted into
// the viewport with its two scroll bars (adjust_pic), and how wide the list panel becomes when the
// splitter is dropped. No widgets here: the screen applies the result.

#include <QRectF>
#include <QSizeF>

namespace reglayout {

/// Lowest and narrowest outer size of a registration window outside browse mode.
inline constexpr double kMinWindowHeight = 7000;
inline constexpr double kMinWindowWidth = 9600;
/// The splitter bar's width.
inline constexpr double kSplitterWidth = 85;

/// What the layout reads from the window (twips).
struct FrameInput {
  QSizeF inner;  // the window's client area
  double toolbarHeight = 0;
  double combo2Height = 0;
  double statusHeight = 0;
  double tabHeight = 0;
  double pic3Width = 0;  // the list panel keeps its width; only the splitter changes it
  QSizeF command2;       // the button 返回受理
  bool browse = false;   // browse mode: only the tab strip and the pages
  bool pending = true;   // pending mode: 返回受理 hidden, the list fills the panel
  bool hasReturnButton = true;
};

/// Where everything goes (twips, in the window's client coordinates; the list and 返回受理 in the
/// list panel's coordinates).
struct FrameGeometry {
  QRectF toolbar;
  QRectF combo2;
  QRectF pic3;
  QRectF list;
  QRectF command2;
  bool command2Visible = false;
  QRectF splitter;
  QRectF tab;
  QRectF viewport;  // Pic1 before the scroll bars take their share
};

FrameGeometry layoutFrame(const FrameInput& in);

/// The size of the viewport Pic1 before a page is fitted into it, by the same rule as layoutFrame.
QSizeF viewportSize(const FrameInput& in);

/// The smallest inner size (in.inner aside) whose viewport shows a page of that size whole, with no
/// scroll bar by fitPage's test with margin m: the other way round from viewportSize.
QSizeF innerSizeShowing(const FrameInput& in, const QSizeF& page, double margin);

/// How a page fits into the viewport.
struct PageFitInput {
  QRectF viewport;        // Pic1 as laid out (before the scroll bars)
  QSizeF page;            // the page's size
  double margin = 200;    // m: a bar shows when the viewport less m does not hold the page
  bool inclusive = true;  // true: a bar shows also when the page equals the viewport less m
  double hScrollHeight = 0;
  double vScrollWidth = 0;
};

struct PageFit {
  QRectF viewport;  // Pic1 after the scroll bars took their share
  bool hVisible = false;
  bool vVisible = false;
  QRectF hScroll;  // along the viewport's bottom edge
  QRectF vScroll;  // along its right edge
  int hMax = 0;    // scroll maxima: page extent − viewport extent + m, rounded half to even
  int vMax = 0;
};

PageFit fitPage(const PageFitInput& in);

/// The list panel's width after the splitter is dropped at window x dropX: never narrower than 1500,
/// never leaving less than 5000 of the window's width to the pages.
double droppedPanelWidth(double dropX, double pic3Left, double windowWidth);

}  // namespace reglayout
