/*
 * Shows the sheet on screen as a page with movable elements. place() takes their positions in
 * twips and sets the child widgets in pixels, while paintEvent draws the border, the ruler ticks
 * and the scale bar itself. Titles, labels and the list are dragged through eventFilter, which
 * moves only the widgets; readBack() then copies their places into the caller's elements. The map
 * or the legend is resized by pressing near an edge and releasing, and the new rectangle goes out
 * by signal without being applied here.
 */
#include "veltrane/mapprint/PreviewPage.h"

#include "veltrane/mapprint/MapSheet.h"
#include "veltrane/mapprint/SheetPage.h"

#include "mapcanvas/MapCanvas.h"

#include "common/gui/ui/ProgramSetup.h"
#include "common/gui/ui/Twips.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace mapprint {

namespace {
const QColor kBorderColour(255, 192, 192);  // &H00C0C0FF&
}

PreviewPage::PreviewPage(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  mHead = new QLabel(this);
  QFont title(ui::substituteFontFamily(QStringLiteral("楷体_GB2312")));
  title.setPointSizeF(12);
  title.setBold(true);
  mHead->setFont(title);
  QFont foot(ui::substituteFontFamily(QStringLiteral("宋体")));
  foot.setPointSizeF(6.75);
  for (int i = 0; i < 6; ++i) {
    mFoot[i] = new QLabel(this);
    mFoot[i]->setFont(foot);
  }
  // The labels share their index with the sheet switches, and 0 is the legend's, which has no foot
  // label.
  mFoot[0]->hide();
  // The scale label stays, to be dragged, but the page draws the bar in its place (paintEvent).
  QPalette unseen = mFoot[ShowScale]->palette();
  unseen.setColor(QPalette::WindowText, Qt::transparent);
  mFoot[ShowScale]->setPalette(unseen);
  mList = new QWidget(this);
  mList->setAutoFillBackground(true);
  QPalette listColour = mList->palette();
  listColour.setColor(QPalette::Window, QColor(0xFE, 0xFE, 0xF3));  // &H00F3FEFE&
  mList->setPalette(listColour);
  mList->setObjectName(QStringLiteral("FootAnnoBox"));
  // The filter sees the mouse events of these widgets first, which is what makes them draggable.
  for (QWidget* w : {static_cast<QWidget*>(mHead), mList}) w->installEventFilter(this);
  for (int i = 1; i < 6; ++i) mFoot[i]->installEventFilter(this);
}

// The frame band must not be null, since it is lowered at once to lie beneath the page's other
// children; place() does check each canvas.
void PreviewPage::setMaps(mapcanvas::MapCanvas* frameBand, mapcanvas::MapCanvas* map, mapcanvas::MapCanvas* legend) {
  mFrameBand = frameBand;
  mMap = map;
  mLegend = legend;
  mFrameBand->lower();
}

void PreviewPage::showOutline(const QRectF& twips, Outline which) {
  // A reference, so that the widget created below is stored in the array and reused on the next
  // call.
  QWidget*& outline = mOutlines[size_t(which)];
  if (!outline) {
    // A frame of its own above the maps, so that it shows across the page and the maps alike.
    outline = new QWidget(this);
    outline->setObjectName(which == Outline::Map ? QStringLiteral("ShapeMap") : QStringLiteral("ShapeLegend"));
    // Lets mouse events pass through to what lies beneath the outline.
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline->setStyleSheet(which == Outline::Map ? QStringLiteral("border: 1px dashed black; background: transparent;")
                                                 : QStringLiteral("border: 1px solid green; background: transparent;"));
    outline->setAttribute(Qt::WA_StyledBackground);
  }
  outline->setGeometry(pixelRect(twips));
  outline->raise();
  outline->show();
}

void PreviewPage::hideOutline(Outline which) {
  if (QWidget* outline = mOutlines[size_t(which)]) outline->hide();
}

bool PreviewPage::outlineShown(Outline which) const {
  const QWidget* outline = mOutlines[size_t(which)];
  // Also false while the page itself is hidden, since isVisible() takes the parents into account.
  return outline && outline->isVisible();
}

double PreviewPage::toTwips(int pixels) const {
  return ui::pixelsToTwips(pixels, this);
}

int PreviewPage::toPixels(double twips) const {
  return ui::twipsToPixels(twips, this);
}

// Width and height are converted on their own, not from the right and bottom edges, so an element
// keeps its pixel size wherever it stands.
QRect PreviewPage::pixelRect(const QRectF& twips) const {
  return QRect(toPixels(twips.left()), toPixels(twips.top()), toPixels(twips.width()), toPixels(twips.height()));
}

QRectF PreviewPage::twipsRect(const QRect& pixels) const {
  return QRectF(toTwips(pixels.left()), toTwips(pixels.top()), toTwips(pixels.width()), toTwips(pixels.height()));
}

// The title and foot labels take only their corner from the elements. Their size follows the
// current text, so the text should be set before this call.
void PreviewPage::place(const SheetElements& elements) {
  mElements = elements;
  if (mFrameBand) mFrameBand->setGeometry(pixelRect(elements.frameBand()));
  if (mMap) mMap->setGeometry(pixelRect(elements.map));
  if (mLegend) mLegend->setGeometry(pixelRect(elements.legend));
  mHead->move(pixelRect(elements.title).topLeft());
  mHead->adjustSize();
  for (int i = 0; i < 6; ++i) {
    mFoot[i]->move(pixelRect(elements.foot[i]).topLeft());
    mFoot[i]->adjustSize();
  }
  mList->setGeometry(pixelRect(elements.list));
  update();
}

void PreviewPage::readBack(SheetElements& elements) const {
  elements.title = twipsRect(mHead->geometry());
  for (int i = 0; i < 6; ++i) elements.foot[i] = twipsRect(mFoot[i]->geometry());
  // Only the corner is taken over, as dragging cannot change the list's size; the map and the
  // legend are left untouched.
  elements.list.moveTopLeft(twipsRect(mList->geometry()).topLeft());
}

void PreviewPage::setBorderVisible(bool on) {
  mBorder = on;
  update();
}

void PreviewPage::setRulerVisible(bool on) {
  mRuler = on;
  update();
}

void PreviewPage::setPaperScale(double rt) {
  mRt = rt;
  update();
}

// The scale bar as the print draws it from the scale label's place (printer twips scaled to the
// preview): ticks at 0, 1 and 2 cm of paper on a base line two label heights down, a thin line
// across, "0" and the numbers of 1 and 2 cm above.
void PreviewPage::drawScaleBar(QPainter& painter) const {
  const QLabel* label = mFoot[ShowScale];
  // Reads the scale from the label's own text, the part after the first "："; a part that is no
  // number reads as 0.
  const double scale = label->text().section(QStringLiteral("："), 1).toDouble();
  const std::optional<ScaleBarNumbers> numbers = scaleBarNumbers(scale);
  if (mRt <= 0 || !numbers) return;
  // Scales printed lengths down to the preview: with mRt = 28.35, half of 56.7, the 567 twips of a
  // centimetre become 283.5.
  const auto preview = [this](double printerTwips) { return printerTwips * mRt / kTwipsPerMm; };
  const QRectF at = twipsRect(label->geometry());
  const double left = at.left(), h = at.height();
  // As printed: a bar that would reach into the title goes down below it.
  const QRectF title = twipsRect(mHead->geometry());
  double top = at.top();
  if (top < title.bottom() && left < title.right() && left + preview(2000) > title.left())
    top = title.bottom() + preview(40);
  const double base = top + 2 * h;
  const auto point = [this](double x, double y) { return QPointF(toPixels(x), toPixels(y)); };
  painter.setPen(QPen(Qt::black, 1));
  for (const double d : {0.0, 567.0, 1134.0})
    painter.drawLine(point(left + preview(d), base), point(left + preview(d), base - preview(113.4)));
  painter.drawLine(point(left, top + 1.6 * h), point(left + preview(1134), top + 1.6 * h));
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(point(left, base), point(left + preview(1134), base));
  QFont font = label->font();
  // Shrinks the printed 7.5 points by the same ratio, but not below 1, because Qt needs a positive
  // size.
  font.setPointSizeF(std::max(1.0, 7.5 * mRt / kTwipsPerMm));
  font.setBold(true);
  painter.setFont(font);
  // drawText places the baseline, so the ascent is added to put the top of the digits at the given
  // point.
  const double ascent = QFontMetricsF(font, this).ascent();
  painter.drawText(point(left, top) + QPointF(0, ascent), QStringLiteral("0"));
  painter.drawText(point(left + preview(480), top) + QPointF(0, ascent), numbers->text());
}

void PreviewPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Child widgets are painted above the page, so the bar shows through the scale label only
  // because that label's text is transparent.
  drawScaleBar(painter);
  if (mBorder) {
    painter.setPen(QPen(kBorderColour, 3));
    painter.drawRect(pixelRect(mElements.border()));
  }
  if (mRuler) {
    painter.setPen(QPen(Qt::black, 1));
    // The ticks are worked out from the map's place in whole twips.
    const QRectF box(std::round(mElements.map.left()), std::round(mElements.map.top()),
                     std::round(mElements.map.width()), std::round(mElements.map.height()));
    for (const QLineF& tick : rulerTicks(box))
      painter.drawLine(QPointF(toPixels(tick.x1()), toPixels(tick.y1())),
                       QPointF(toPixels(tick.x2()), toPixels(tick.y2())));
  }
}

QRectF PreviewPage::currentElement() const {
  return mMapCurrent ? mElements.map : mElements.legend;
}

// The grip found here is kept until the release; moving in between changes only the pointer.
void PreviewPage::mousePressEvent(QMouseEvent* event) {
  mGrip = gripEdges(currentElement(), QPointF(toTwips(event->pos().x()), toTwips(event->pos().y())));
}

void PreviewPage::mouseMoveEvent(QMouseEvent* event) {
  // The pointer hints at the edge a press would grab.
  const QRectF e = currentElement();
  const double x = toTwips(event->pos().x()), y = toTwips(event->pos().y());
  // Within 100 twips of an edge line counts as near. With the top at 1000, a pointer at y = 950
  // between the left and right edges gets the vertical arrows; near a corner but outside both
  // ranges, the pointer keeps its last shape.
  const bool nearX = std::abs(e.left() - x) < 100 || std::abs(e.right() - x) < 100;
  const bool nearY = std::abs(e.top() - y) < 100 || std::abs(e.bottom() - y) < 100;
  if (!nearX && !nearY)
    setCursor(Qt::ArrowCursor);
  else if ((y < e.top() || y > e.bottom()) && x > e.left() && x < e.right())
    setCursor(Qt::SizeVerCursor);
  else if ((x < e.left() || x > e.right()) && y > e.top() && y < e.bottom())
    setCursor(Qt::SizeHorCursor);
}

void PreviewPage::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF release(toTwips(event->pos().x()), toTwips(event->pos().y()));
  // Whoever receives the signal has to call place() with the new rectangle for it to show.
  emit edgesReleased(resizeByEdges(currentElement(), mGrip, release));
  mGrip = EdgeGrip{};
}

// Press, move and release are swallowed, so dragging a label does not also grip an edge on the
// page behind it. A plain click emits elementDragged too.
bool PreviewPage::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      mDragged = widget;
      mDragFrom = static_cast<QMouseEvent*>(event)->pos();
      return true;
    case QEvent::MouseMove:
      // Positions are relative to the widget itself: pressed at x = 5 and now at 12, it moves 7 to
      // the right, which brings the pointer back to 5 within it.
      if (mDragged == widget) widget->move(widget->pos() + static_cast<QMouseEvent*>(event)->pos() - mDragFrom);
      if (widget == mFoot[ShowScale]) update();  // the bar follows its label
      return true;
    case QEvent::MouseButtonRelease:
      if (mDragged == widget) {
        mDragged = nullptr;
        emit elementDragged();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace mapprint
