// Page-cell sketches: the point lists of an area string, one sketch drawn into an image, and the
// print and spreadsheet helpers.
#include "common/core/helpers/StatFormats.h"
#include "veridane/shell/helpers/CellSketch.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

using namespace veridane;

namespace {

// Checks how an area string becomes two parallel point lists and how those lists are scaled into a
// cell. Parse_Area_Points fills the x and y lists, with a 0,0 pair ending each ring, and
// Draw_Cell_Sketch reads the same lists from the sketch. Drawing also overwrites the sketch's
// bounds with those of the figure, so the cell bounds have to be set again before another drawing.
TEST(CellSketch, ParsesRingsClosedAndSeparated) {
  struct Case {
    QString area;
    QList<qint32> xs;
    QList<qint32> ys;
    qint16 geographic;
  };
  // The first ring gets its start point appended; the second already ends on it and gains only the
  // separator. Degrees are stored in ten-thousandths: 114.3045 is 114°30′45″, or 114.5125, and
  // becomes 1145125.
  const Case cases[] = {
      {"1,4,1,1000,2000,2,1100,2000,3,1100,2100,4,1000,2100,0,0,a,1,",
       {1000, 1100, 1100, 1000, 1000, 0},
       {2000, 2000, 2100, 2100, 2000, 0},
       0},
      {"1,4,1,1000,2000,2,1100,2000,3,1100,2100,4,1000,2000,0,0,a,1,",
       {1000, 1100, 1100, 1000, 0},
       {2000, 2000, 2100, 2000, 0},
       0},
      {"1,3,1,114.3045,39.5512,2,114.31,39.5512,3,114.31,39.56,0,0,a,1,",
       {1145125, 1145167, 1145167, 1145125, 0},
       {399200, 399200, 399333, 399200, 0},
       1},
      {"abc", {}, {}, 0},
      {"1,0,", {}, {}, 0},
  };
  for (const Case& c : cases) {
    QString area = c.area;
    QList<qint32> xs, ys;
    EXPECT_EQ(Parse_Area_Points(area, xs, ys, 1), c.geographic) << c.area.toStdString();
    EXPECT_EQ(xs, c.xs) << c.area.toStdString();
    EXPECT_EQ(ys, c.ys) << c.area.toStdString();
  }
  // Each triangle takes five entries, three points, the closing point and the separator, so the
  // separators stand at 4 and 9.
  QString two = "2,3,1,1000,2000,2,1100,2000,3,1100,2100,0,0,a,1,3,1,5000,6000,2,5100,6000,3,5100,6100,0,0,b,1,";
  QList<qint32> xs, ys;
  Parse_Area_Points(two, xs, ys, 1);
  EXPECT_EQ(xs.size(), 10);
  EXPECT_EQ(xs.at(4), 0);
  EXPECT_EQ(xs.at(9), 0);
}

TEST(CellSketch, ASquareIsCentredInItsCell) {
  CellSketch sketch;
  QString area = "1,4,1,1000,1000,2,2000,1000,3,2000,2000,4,1000,2000,0,0,a,1,";
  Parse_Area_Points(area, sketch.gSketchX, sketch.gSketchY, 1);
  sketch.gSketchLeft = 0;
  sketch.gSketchTop = 0;
  sketch.gSketchRight = 3000;
  sketch.gSketchBottom = 2000;
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(0.1, 0.1);
  painter.setPen(QPen(Qt::black, 10));
  Draw_Cell_Sketch(painter, sketch, false);
  painter.end();
  // The square takes 80 % of the cell's smaller side: 2000 gives 1600, leaving (3000 - 1600) / 2 =
  // 700 at the left and 200 at the top.
  EXPECT_EQ(sketch.gSketchLeft, 700);
  EXPECT_EQ(sketch.gSketchRight, 2300);
  EXPECT_EQ(sketch.gSketchTop, 200);
  EXPECT_EQ(sketch.gSketchBottom, 1800);
  // The square's left edge is drawn, the cell's margin stays white.
  EXPECT_NE(image.pixelColor(70, 100), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(40, 100), QColor(Qt::white));
}

TEST(CellSketch, CoincidingPointsDrawNothing) {
  // All points coincide, so the extent is zero in both directions and gives no scale to divide by;
  // the call has to return regardless.
  CellSketch sketch{{5000, 5000, 0}, {6000, 6000, 0}, 0, 0, 1000, 1000};
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  Draw_Cell_Sketch(painter, sketch, false);
}

TEST(CellSketch, PrintAndRangeHelpers) {
  EXPECT_EQ(Map_Print_Y(1000, 1.5f), 2700);
  // Arguments run row before column. Column 27 is aa and 52 is az, a zero end gives a single cell,
  // and the corners are not put in order.
  EXPECT_EQ(strings::Excel_Range(1, 1, 10, 5), "a1:e10");
  EXPECT_EQ(strings::Excel_Range(3, 27, 0, 0), "aa3");
  EXPECT_EQ(strings::Excel_Range(2, 52, 4, 26), "az2:z4");
}

}  // namespace
