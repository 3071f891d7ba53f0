#pragma once
// The drawing of the history timeline, in twips: the axis bar with a tick and a year label for each
// 1 January, the dashed year lines, and per record its kind icon at the x of its date, its licence
// label above it (which the clerk may drag elsewhere) and its state mark below; a line links each
// record to its successors. Holding the left button on the axis strip shows the date under the
// pointer; the right button on an icon asks for the record's menu.

#include "veridane/history/ProjectHistory.h"
#include "veridane/history/TimelineGeometry.h"

#include <QGraphicsScene>

class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

namespace veridane {

class TimelineScene : public QGraphicsScene {
  Q_OBJECT
 public:
  explicit TimelineScene(QObject* parent = nullptr);

  /// A full drawing: clears, lays out the range and size, draws the axis and, when drawRecords, the
  /// records of the history. highlighted: the licence drawn bold and red ("-1" none).
  void draw(const ProjectHistory& history, const timeline::TimeRange& range, float hScale, float vScale,
            bool drawRecords, const QString& highlighted);
  /// Clear_Drawing: removes everything drawn.
  void Clear_Drawing();
  /// Show_Aux_Lines: shows or hides the year lines.
  void Show_Aux_Lines(bool show);

  /// Find_Icon: the index (from 1) of the first icon drawn for a record of the serial; -1 none.
  int Find_Icon(const QString& serial) const;
  int iconCount() const { return int(mIcons.size()); }
  QGraphicsPixmapItem* icon(int index) const { return mIcons.value(index - 1); }
  QGraphicsSimpleTextItem* label(int index) const { return mLabels.value(index - 1); }
  QGraphicsRectItem* stateMark(int index) const { return mMarks.value(index - 1); }
  const QList<QGraphicsLineItem*>& links() const { return mLinks; }
  const QList<QGraphicsLineItem*>& yearLines() const { return mYearLines; }
  QList<QGraphicsSimpleTextItem*> yearLabels() const { return mYearLabels; }
  QGraphicsRectItem* bar() const { return mBar; }
  const timeline::DrawSize& drawSize() const { return mSize; }
  /// The date tip: its text while shown, "" when hidden.
  QString tipText() const;

  /// The pointer at a scene point with the left button held: the tip when over the axis strip.
  void pointerAt(const QPointF& at, bool leftOnly);

 signals:
  /// The right button on icon index (from 1), at a screen position.
  void iconMenuRequested(int index, const QPoint& screenPos);

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  void Draw_Time_Axis(const timeline::TimeRange& range, float hScale);
  void Draw_Records(const ProjectHistory& history, const timeline::TimeRange& range, float hScale,
                    const QString& highlighted);
  void drawRecord(const HistoryEntry& e, int x, int y, const QString& highlighted);
  /// The scene rectangle a record drawn about `at` takes: its licence number, picture and state mark.
  static QRect recordBox(const HistoryEntry& e, const QPoint& at, const QString& highlighted);
  void Link_Icons(QGraphicsPixmapItem* a, QGraphicsPixmapItem* b);
  void hideTip();

  timeline::TimeRange mRange;
  float mHScale = 1;
  timeline::DrawSize mSize;
  bool mAuxLines = true;
  QGraphicsRectItem* mBar = nullptr;
  QGraphicsSimpleTextItem* mTip = nullptr;
  QGraphicsRectItem* mTipBox = nullptr;
  QGraphicsLineItem* mTipLine = nullptr;
  QList<QGraphicsPixmapItem*> mIcons;
  QList<QGraphicsSimpleTextItem*> mLabels;
  QList<QGraphicsRectItem*> mMarks;
  QList<QGraphicsLineItem*> mLinks;
  QList<QGraphicsLineItem*> mYearLines;
  QList<QGraphicsSimpleTextItem*> mYearLabels;
};

}  // namespace veridane
