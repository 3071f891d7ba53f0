#pragma once
// The composer's page preview (Picture1): a white sheet holding the frame band, the preview map,
// the legend sample, the title, the foot labels and the list box, each placed from the sheet's
// element rectangles (twips). It draws the page border and the ruler ticks around the map, lets
// the title, the foot labels and the list box be dragged, and resizes the current element (map
// or legend) by a press near one of its edges and a release.

#include "veltrane/mapprint/SheetLayout.h"

#include <QLabel>
#include <QWidget>
#include <array>
#include <vector>

class QPainter;

namespace mapcanvas {
class MapCanvas;
}

namespace mapprint {

class PreviewPage : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPage(QWidget* parent = nullptr);

  /// The three map controls (children of this page): frame band, preview map, legend sample.
  void setMaps(mapcanvas::MapCanvas* frameBand, mapcanvas::MapCanvas* map, mapcanvas::MapCanvas* legend);

  QLabel* lHead() const { return mHead; }
  QLabel* lFoot(int index) const { return mFoot.at(index); }
  QWidget* footAnnoBox() const { return mList; }

  /// Places every element from the rectangles (twips) and redraws the border and the ruler.
  void place(const SheetElements& elements);
  /// Reads back the label and list places after a drag, and the label sizes (auto-sized texts).
  void readBack(SheetElements& elements) const;
  void setBorderVisible(bool on);
  void setRulerVisible(bool on);
  /// The preview's size against the paper (rt, preview twips per paper millimetre), for the scale
  /// bar: the page shows the bar the print draws at the scale label's place (its "1：5000" read for
  /// the numbers), not the label's text. 0 shows no bar.
  void setPaperScale(double rt);
  /// The element the edge gestures act on: the map (true) or the legend sample.
  void setMapCurrent(bool map) { mMapCurrent = map; }
  bool mapCurrent() const { return mMapCurrent; }

  /// The outlines of the two boxes that move on the page: the map's, shown while it moves, and the
  /// legend sample's, which stays around the legend once it has been moved.
  enum class Outline { Map, Legend };
  /// Shows an outline (twips on the page) over the maps; hidden by hideOutline.
  void showOutline(const QRectF& twips, Outline which = Outline::Map);
  void hideOutline(Outline which = Outline::Map);
  bool outlineShown(Outline which = Outline::Map) const;

  double toTwips(int pixels) const;
  int toPixels(double twips) const;

 signals:
  /// A label or the list box was dragged to a new place.
  void elementDragged();
  /// A press and release on the page: the current element's rectangle after the edge gesture.
  void edgesReleased(const QRectF& element);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRect pixelRect(const QRectF& twips) const;
  QRectF twipsRect(const QRect& pixels) const;
  QRectF currentElement() const;
  void drawScaleBar(QPainter& painter) const;

  mapcanvas::MapCanvas* mFrameBand = nullptr;
  mapcanvas::MapCanvas* mMap = nullptr;
  mapcanvas::MapCanvas* mLegend = nullptr;
  QLabel* mHead = nullptr;
  std::array<QLabel*, 6> mFoot{};
  QWidget* mList = nullptr;
  std::array<QWidget*, 2> mOutlines{};
  SheetElements mElements;
  bool mBorder = true;
  bool mRuler = false;
  double mRt = 0;
  bool mMapCurrent = true;
  EdgeGrip mGrip;
  QWidget* mDragged = nullptr;
  QPoint mDragFrom;
};

}  // namespace mapprint
