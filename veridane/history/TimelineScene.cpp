/*
 * Draws a project history as graphics items and answers the mouse on them. draw clears the scene,
 * stores range, scale and size, and then adds the axis and the records; pointerAt later uses the
 * stored range and scale to turn a pointer position back into a date. Icons, labels and marks sit
 * in lists that grow together, so one index, counted from 1, serves all three. The scene owns the
 * items and the lists hold bare pointers, so both must be emptied together. Links come last
 * because they look up icons already drawn.
 */
#include "veridane/history/TimelineScene.h"

#include "veridane/history/KindIcons.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPalette>
#include <QPen>
#include <algorithm>

namespace veridane {

using namespace timeline;

namespace {

// Sizes in scene units. recordBox and drawRecord share them, so the room reserved for a record
// matches what is drawn.
constexpr int kTimelineIconSize = 360;
constexpr int kBarHeight = 105;
constexpr int kTickSize = 150;
constexpr int kLabelRise = 250;   // the licence number stands this much above the picture
constexpr int kMarkHeight = 100;  // the state mark under the picture

/// A font of the drawing: a point size in twips (20 to the point).
QFont drawingFont(double points, bool bold = false) {
  QFont font(QStringLiteral("Noto Serif CJK SC"));
  // One scene unit is a twip, so the pixel size is the height in twips: 9 points become 180. A
  // point size would be converted through the screen resolution instead.
  font.setPixelSize(int(points * 20));
  font.setBold(bold);
  return font;
}

QGraphicsSimpleTextItem* centredText(QGraphicsScene* scene, const QString& text, const QFont& font,
                                     const QColor& colour, double centreX, double top) {
  auto* item = scene->addSimpleText(text, font);
  item->setBrush(colour);
  item->setPos(centreX - item->boundingRect().width() / 2, top);
  return item;
}

QString tipDate(const QString& text) {
  const std::optional<QDate> d = parseDate(text);
  // A text that is no date is shown as stored.
  return d ? d->toString(QStringLiteral("yyyy-M-d")) : text;
}

}  // namespace

TimelineScene::TimelineScene(QObject* parent) : QGraphicsScene(parent) {
  setBackgroundBrush(QApplication::palette().base());
}

void TimelineScene::Clear_Drawing() {
  // clear deletes the items, the tip included, so every pointer to them has to be dropped here. A
  // null mBar stops pointerAt until the next drawing, and a null mTip makes it build a new tip.
  clear();
  mBar = nullptr;
  mTip = nullptr;
  mTipBox = nullptr;
  mTipLine = nullptr;
  mIcons.clear();
  mLabels.clear();
  mMarks.clear();
  mLinks.clear();
  mYearLines.clear();
  mYearLabels.clear();
}

void TimelineScene::draw(const ProjectHistory& history, const TimeRange& range, float hScale, float vScale,
                         bool drawRecords, const QString& highlighted) {
  Clear_Drawing();
  mRange = range;
  mHScale = hScale;
  // Must precede the axis and the records, which read the bar's place and the band height from
  // mSize.
  mSize = Set_Draw_Size(range, hScale, vScale);
  setSceneRect(0, 0, mSize.width, mSize.height);
  Draw_Time_Axis(range, hScale);
  if (drawRecords) Draw_Records(history, range, hScale, highlighted);
}

void TimelineScene::Draw_Time_Axis(const TimeRange& range, float hScale) {
  // The drawing is BandHeight + 1200 high, so the bar starts 300 below the end of the band: at
  // vScale 1 the band ends at 4300 and the bar begins at 4600.
  const int barTop = mSize.height - 600;
  // The bar begins 150 left of the axis start date and leaves 450 of the drawing's width free on
  // its right.
  mBar = addRect(300, barTop, mSize.AxisWidth, kBarHeight, QPen(QColor(0x80, 0, 0)), QColor(0xff, 0x32, 0));
  const QPixmap tickPicture = kindicons::tick();
  QPen yearPen(QColor(0xc0, 0xc0, 0xff));
  yearPen.setStyle(Qt::DashDotDotLine);
  // A cosmetic pen keeps its width on screen whatever the zoom of the view.
  yearPen.setCosmetic(true);
  for (const YearTick& t : yearTicks(range, hScale)) {
    const int tickTop = barTop + kBarHeight - 30;
    auto* tick = addPixmap(tickPicture);
    // Scales the picture from its own pixel width to kTickSize scene units.
    tick->setScale(double(kTickSize) / tickPicture.width());
    tick->setPos(t.x - kTickSize / 2, tickTop);
    mYearLabels << centredText(this, QString::number(t.year), drawingFont(9), QColor(0xff, 0x32, 0), t.x,
                               tickTop + kTickSize + 60);
    mYearLines << addLine(t.x, 0, t.x, barTop, yearPen);
  }
  // Applies the kept setting to the new lines, so lines the user has hidden stay hidden after a
  // redraw.
  Show_Aux_Lines(mAuxLines);
}

void TimelineScene::Show_Aux_Lines(bool show) {
  mAuxLines = show;
  for (QGraphicsLineItem* line : mYearLines) line->setVisible(show);
}

void TimelineScene::Draw_Records(const ProjectHistory& history, const TimeRange& range, float hScale,
                                 const QString& highlighted) {
  // Each record at its date and its place in its generation's band, then laid apart from those drawn
  // before it where they would meet (a right registered, extended and changed on one day).
  QList<const HistoryEntry*> records;
  QList<QPoint> at;
  QList<QRect> boxes;
  bool complete = true;
  for (int i = 0; i < history.RowCount && i < history.Rows.size() && complete; ++i) {
    const QList<HistoryEntry>& entries = history.Rows[i].Entries;
    for (int j = 0; j < entries.size(); ++j) {
      const std::optional<QDate> date = recordDate(entries[j]);
      // A date that does not parse ends the drawing: the records before it stay, no links.
      if (!date) {
        complete = false;
        break;
      }
      // The x is where the picture's left edge goes, the y its vertical middle; recordBox and
      // drawRecord both read the point this way.
      const QPoint centre(dateX(range, *date, hScale), bandY(j, int(entries.size()), mSize.BandHeight));
      records << &entries[j];
      at << centre;
      boxes << recordBox(entries[j], centre, highlighted);
    }
  }
  // Boxes are laid in row order, so earlier generations keep their place first. The lower limit is
  // the end of the band, which keeps shifted records off the axis bar.
  const QList<QRect> laid = layApart(boxes, 0, kBandTop + mSize.BandHeight, 40);
  // Only the vertical shift is handed on. Two single-entry rows of the same day at vScale 1 both
  // want y 2300; the box is 711 high, so with the gap of 40 the second is drawn at 3051.
  for (int k = 0; k < records.size(); ++k)
    drawRecord(*records[k], at[k].x(), at[k].y() + laid[k].top() - boxes[k].top(), highlighted);
  if (!complete) return;
  for (int i = 0; i < history.RowCount && i < history.Rows.size(); ++i)
    for (const HistoryEntry& e : history.Rows[i].Entries) {
      if (e.ChildIds.isEmpty()) continue;
      const int c = Find_Icon(e.serial);
      if (c == -1) continue;
      // ChildIds hold NodeIds while icons are looked up by serial, so each id goes through the
      // history first. An id that names no entry gets no line.
      for (const QString& id : e.ChildIds.split(u',')) {
        const HistoryEntry* child = history.entry(id);
        const int k = child ? Find_Icon(child->serial) : -1;
        if (k != -1) Link_Icons(icon(c), icon(k));
      }
    }
}

// Has to mirror the font choice and the rounding of drawRecord, or records would be laid apart by
// the wrong measure. The label may be wider than the picture: at x 2000 a label of 1000 is centred
// on 2180, so the box reaches from 1680 to 2680.
QRect TimelineScene::recordBox(const HistoryEntry& e, const QPoint& at, const QString& highlighted) {
  const bool bold = e.Kind != 7 && e.licence == highlighted;
  const double label = QFontMetricsF(drawingFont(9, bold)).horizontalAdvance(e.licence);
  const int top = rnd(at.y() - kTimelineIconSize / 2.0);
  const double centre = at.x() + kTimelineIconSize / 2.0;
  const int left = rnd(std::min<double>(at.x(), centre - label / 2));
  const int right = rnd(std::max<double>(at.x() + kTimelineIconSize, centre + label / 2));
  return QRect(QPoint(left, top - kLabelRise), QPoint(right, top + kTimelineIconSize + kMarkHeight));
}

// Adds exactly one icon, one label and one mark, which keeps the three lists in step. Stacking is
// by z value: links 1, icons and marks 2, labels 3, the date tip 10.
void TimelineScene::drawRecord(const HistoryEntry& e, int x, int y, const QString& highlighted) {
  const QPixmap picture = kindicons::icon(e.Kind);
  auto* item = addPixmap(picture);
  item->setTransformationMode(Qt::SmoothTransformation);
  item->setScale(double(kTimelineIconSize) / picture.width());
  const int top = rnd(y - kTimelineIconSize / 2.0);
  item->setPos(x, top);
  item->setZValue(2);
  // Find_Icon reads the serial back from behind the first "$".
  item->setData(0, e.NodeId + u'$' + e.serial);
  item->setToolTip(e.Kind == 7 ? tipDate(e.issued) : tipDate(e.validFrom) + QStringLiteral("～") + tipDate(e.validTo));
  mIcons << item;

  QColor colour(0, 0, 0xff);
  bool bold = false;
  if (e.Kind == 7) {
    colour = QColor(0xc0, 0xc0, 0xc0);
  } else if (e.licence == highlighted) {
    colour = QColor(0xff, 0, 0);
    bold = true;
  }
  auto* label =
      centredText(this, e.licence, drawingFont(9, bold), colour, x + kTimelineIconSize / 2.0, top - kLabelRise);
  label->setToolTip(QString::number(e.areaKm2, 'g', 15) + QStringLiteral("平方公里"));
  // A movable item grabs the mouse on a left press, which is how the mouse handlers tell a label
  // drag from a request for the date tip.
  label->setFlag(QGraphicsItem::ItemIsMovable);
  label->setZValue(3);
  label->setCursor(Qt::OpenHandCursor);
  mLabels << label;

  auto* mark = addRect(0, 0, kTimelineIconSize, kMarkHeight, QPen(Qt::NoPen), kindicons::stateColour(e.State, e.Kind));
  // The rectangle is built at 0, 0 and then moved, so the stars, as its child, can be centred in
  // the mark's own coordinates.
  mark->setPos(x, top + kTimelineIconSize);
  mark->setToolTip(kindicons::stateTip(e.State, e.Kind));
  mark->setZValue(2);
  // Several former licences are joined by "、"; the stars point out such a record.
  if (e.oldLicence.contains(QStringLiteral("、"))) {
    auto* stars = new QGraphicsSimpleTextItem(QStringLiteral("****"), mark);
    stars->setFont(drawingFont(5.25));
    stars->setPos((kTimelineIconSize - stars->boundingRect().width()) / 2, (100 - stars->boundingRect().height()) / 2);
  }
  mMarks << mark;
}

void TimelineScene::Link_Icons(QGraphicsPixmapItem* a, QGraphicsPixmapItem* b) {
  const QRectF from = a->sceneBoundingRect();
  const QRectF to = b->sceneBoundingRect();
  QPen pen(QColor(0, 0xc0, 0xc0), 2);
  pen.setCosmetic(true);
  // Runs from the right edge of the first icon to the left edge of the second, at mid-height; the
  // low z value keeps it behind the icons.
  auto* line = addLine(from.right(), from.center().y(), to.left(), to.center().y(), pen);
  line->setZValue(1);
  mLinks << line;
}

// Counts from 1 as icon() expects, so the result can be passed on directly once -1 is ruled out.
int TimelineScene::Find_Icon(const QString& serial) const {
  for (int k = 0; k < mIcons.size(); ++k) {
    const QString tag = mIcons[k]->data(0).toString();
    const qsizetype dollar = tag.indexOf(u'$');
    if (dollar >= 0 && tag.mid(dollar + 1) == serial) return k + 1;
  }
  return -1;
}

QString TimelineScene::tipText() const {
  return mTip && mTip->isVisible() ? mTip->text() : QString();
}

void TimelineScene::pointerAt(const QPointF& at, bool leftOnly) {
  // Without the left button alone nothing changes, not even a tip already showing.
  if (!leftOnly || !mBar) return;
  const QRectF bar = mBar->rect();
  // The strip runs from the bar's top down past the drawing's bottom.
  const bool inStrip =
      at.x() >= bar.left() && at.x() <= bar.right() && at.y() >= bar.top() && at.y() <= 2 * bar.top() + bar.height();
  if (!inStrip) {
    hideTip();
    return;
  }
  // Built on first use and kept for later moves. The text is a child of the box, so it moves,
  // shows and hides with it.
  if (!mTip) {
    mTipBox = addRect(0, 0, 1005, 240, QPen(Qt::NoPen), QColor(0xf0, 0xf0, 0xf0));
    mTipBox->setZValue(10);
    mTip = new QGraphicsSimpleTextItem(mTipBox);
    mTip->setFont(drawingFont(9));
    QPen tipPen(QColor(0x80, 0x80, 0xff));
    tipPen.setCosmetic(true);
    mTipLine = addLine(0, 0, 0, 0, tipPen);
    mTipLine->setZValue(10);
  }
  mTip->setText(Date_At_X(mRange, rnd(at.x()), mHScale).toString(QStringLiteral("yyyy/M/d")));
  mTip->setPos((1005 - mTip->boundingRect().width()) / 2, (240 - mTip->boundingRect().height()) / 2);
  mTipBox->setPos(at.x() + 150, at.y());
  mTipLine->setLine(at.x(), 0, at.x(), at.y());
  mTipBox->show();
  mTipLine->show();
}

void TimelineScene::hideTip() {
  if (!mTip) return;
  mTipBox->hide();
  mTipLine->hide();
}

void TimelineScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // buttons() must equal the right button, so a press with another button held asks for no menu.
  if (event->buttons() == Qt::RightButton) {
    for (QGraphicsItem* item : items(event->scenePos())) {
      // The cast gives null for other item types, and null is not in the list, so the index is
      // then -1. Tick pictures are pixmaps too but are not in mIcons.
      const int index = int(mIcons.indexOf(qgraphicsitem_cast<QGraphicsPixmapItem*>(item)));
      if (index >= 0) {
        emit iconMenuRequested(index + 1, event->screenPos());
        // Returning here keeps the press from the base class, so no item receives it.
        return;
      }
    }
  }
  // The base class goes first so that a label under the pointer can grab the mouse; only when none
  // did is the tip considered.
  QGraphicsScene::mousePressEvent(event);
  if (event->buttons() == Qt::LeftButton && !mouseGrabberItem()) pointerAt(event->scenePos(), true);
}

void TimelineScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  QGraphicsScene::mouseMoveEvent(event);
  // A label being dragged takes the pointer; otherwise the left button alone shows the date tip.
  if (!mouseGrabberItem()) pointerAt(event->scenePos(), event->buttons() == Qt::LeftButton);
}

void TimelineScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  QGraphicsScene::mouseReleaseEvent(event);
  // Releasing any button ends the tip.
  hideTip();
}

}  // namespace veridane
