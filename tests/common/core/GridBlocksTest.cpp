// The block model of the coordinate grid: points, zone widths, areas, colours and the rotation.
#include "common/core/coords/grid/GridBlocks.h"

#include "tests/common/core/GridRowsFixture.h"

#include <gtest/gtest.h>
#include <QRgb>
#include <cmath>

using namespace coords::grid;

namespace {

// A stand-in projection: one degree is one kilometre, so a block of a x b degrees covers a x b km².
// Like the real one it converts nothing whose longitude or latitude exceeds 1000.
struct FakeGauss {
  QList<double> planeWidths;  // the widths asked for plane points
  QList<double> areaWidths;   // the widths asked for areas

  // The lambdas hold this object, so it must outlive the conversions. Mind the argument order: the
  // width comes first for plane points and last for areas. The factor 1000 turns degrees into
  // metres, which makes one square degree one square kilometre.
  GaussConversions conversions() {
    return {[this](double w, double X, double Y) {
              planeWidths << w;
              return XYPair{Y / 1000000, X / 1000000};
            },
            [this](double L, double B, double w) {
              areaWidths << w;
              if (L > 1000 || B > 1000) return XYPair{};
              return XYPair{B * 1000, L * 1000};
            }};
  }
};

// The corners run around the edge in order, as an area needs them, and the end row closes the
// block. The x values fill the second column and the y values the third.
GridRows rectangle(const QString& x0, const QString& x1, const QString& y0, const QString& y1, const QStringList& end) {
  return gridRowsOf({{"1", x0, y0}, {"2", x1, y0}, {"3", x1, y1}, {"4", x0, y1}, end});
}

// Rows count from 1, so row r of b lands at offset + r. The row count is raised before the cells
// are set, and a is a copy, so the caller's rows stay as they are.
GridRows append(GridRows a, const GridRows& b) {
  const int offset = a.dataRows();
  a.setDataRows(offset + b.dataRows());
  for (int r = 1; r <= b.dataRows(); ++r)
    for (int c = kFirstCellColumn; c <= kLastCellColumn; ++c) a.setCell(offset + r, c, b.cell(r, c));
  return a;
}

TEST(GridBlocks, AreasAndNetArea) {
  FakeGauss gauss;
  // 2.5 km² counted, 0.5 km² cut out (geographic, packed degrees), 1 km² not counted.
  GridRows rows = append(append(rectangle("100", "102.3", "30", "31", {"*", "900", "500", "主", "1"}),
                                rectangle("100", "100.3", "30", "31", {"*", "800", "600", "挖", "-1"})),
                         rectangle("101", "102", "30", "31", {"*", "800", "600", "", "0"}));
  const BlockModel model = Build_Blocks(rows, gauss.conversions());
  ASSERT_EQ(model.blockCount, 3);
  ASSERT_EQ(model.blocks.size(), 3);
  EXPECT_NEAR(model.blocks[0].Area, 2.5, 1e-4);
  EXPECT_NEAR(model.blocks[1].Area, 0.5, 1e-4);
  EXPECT_NEAR(model.blocks[2].Area, 1.0, 1e-4);
  // Each area counts with its nature as the factor: 2.5 * 1 + 0.5 * -1 + 1.0 * 0 = 2.0. The blank
  // at the end belongs to the text.
  EXPECT_EQ(netAreaText(model.blocks), "2.000 ");
  EXPECT_EQ(model.blocks[0].Point_Count, 4);
  EXPECT_EQ(model.blocks[0].Body_Label, "主");
  EXPECT_EQ(model.blocks[1].Nature, -1);
  EXPECT_EQ(model.blocks[0].Point_No, QStringList({"1", "2", "3", "4"}));
  EXPECT_DOUBLE_EQ(model.blocks[0].Pt_X[1], 102.5 * kDegreeUnits);  // 102.3 packed is 102.5 degrees
  EXPECT_EQ(blockElevationText(model.blocks[0]), "900,500");
  EXPECT_EQ(blockAreaText(model.blocks[0]), "2.500");
}

TEST(GridBlocks, DirectionDoesNotMatter) {
  FakeGauss gauss;
  GridRows forward = rectangle("100", "101", "30", "31", {"*", "1", "0", "", "1"});
  // The same square with its corners in reverse order. A signed polygon area would change its sign
  // here, so equal results show that the sign is dropped.
  GridRows backward = gridRowsOf(
      {{"1", "100", "30"}, {"2", "100", "31"}, {"3", "101", "31"}, {"4", "101", "30"}, {"*", "1", "0", "", "1"}});
  EXPECT_FLOAT_EQ(Build_Blocks(forward, gauss.conversions()).blocks[0].Area,
                  Build_Blocks(backward, gauss.conversions()).blocks[0].Area);
}

TEST(GridBlocks, PlaneZoneWidths) {
  // The width depends on the size of y, and the edges count: 48000000 is not converted, while
  // 48000001 takes 1.5.
  struct Case {
    QString y;
    double width;  // 0: not converted
  } cases[] = {{"48000001", 1.5}, {"30000000", 3}, {"20000000", 6}, {"24000000", 0},
               {"48000000", 0},   {"11000000", 0}, {"5000", 0}};
  for (const Case& c : cases) {
    FakeGauss gauss;
    // Without an end row the block stays open, but its point is still converted and can be read
    // through blocks[0].
    GridRows rows = gridRowsOf({{"1", "4400000", c.y}});
    const BlockModel model = Build_Blocks(rows, gauss.conversions());
    if (c.width == 0) {
      EXPECT_TRUE(gauss.planeWidths.isEmpty()) << c.y.toStdString();
      EXPECT_DOUBLE_EQ(model.blocks[0].Pt_X[0], 4400000 * kDegreeUnits);  // kept as it is
    } else {
      EXPECT_EQ(gauss.planeWidths, QList<double>{c.width}) << c.y.toStdString();
    }
  }
}

TEST(GridBlocks, AreaTakesTheWidthOfTheLastPoint) {
  FakeGauss gauss;
  // The last point's y of 20500000 gives the width 6, and that width is then used for all three
  // corners, also for the first two with their y of 38500000.
  GridRows rows = gridRowsOf({{"1", "4400000", "38500000"},
                              {"2", "4401000", "38500000"},
                              {"3", "4401000", "20500000"},
                              {"*", "1", "0", "", "1"}});
  Build_Blocks(rows, gauss.conversions());
  EXPECT_EQ(gauss.areaWidths, QList<double>({6, 6, 6}));
}

TEST(GridBlocks, UnconvertedPointsGiveNoArea) {
  FakeGauss gauss;
  // As in the zone width table, 24000000 is not converted. The area conversion then gets values
  // beyond 1000 and returns empty pairs, so the area is 0.
  GridRows rows = rectangle("4400000", "4401000", "24000000", "24000000", {"*", "1", "0", "", "1"});
  EXPECT_EQ(Build_Blocks(rows, gauss.conversions()).blocks[0].Area, 0);
}

TEST(GridBlocks, Colours) {
  // Block i of n, counted from 0, moves from red towards green by i/n of 255: for n = 3 green is
  // 0, 85 and 170. For n = 2 the half of 127.5 becomes 128 red and 127 green, so the two still add
  // up to 255. A further block therefore recolours the ones before it.
  const QList<QList<QRgb>> expected = {
      {qRgb(255, 0, 0)}, {qRgb(255, 0, 0), qRgb(128, 127, 0)}, {qRgb(255, 0, 0), qRgb(170, 85, 0), qRgb(85, 170, 0)}};
  for (int n = 1; n <= 3; ++n) {
    FakeGauss gauss;
    GridRows rows;
    for (int i = 0; i < n; ++i) rows = append(rows, rectangle("100", "101", "30", "31", {"*", "1", "0", "", "1"}));
    const BlockModel model = Build_Blocks(rows, gauss.conversions());
    QList<QRgb> colours;
    for (const Block_Rec& b : model.blocks) colours << b.Color;
    EXPECT_EQ(colours, expected[n - 1]) << n;
  }
}

TEST(GridBlocks, OpenLastBlockAndEmptyNature) {
  FakeGauss gauss;
  GridRows rows = append(rectangle("100", "101", "30", "31", {"*", "1", "0", "", ""}),
                         gridRowsOf({{"1", "100", "30"}, {"2", "101", "30"}}));
  const BlockModel model = Build_Blocks(rows, gauss.conversions());
  // Only closed blocks are counted, while the list also holds the open one. Its points are
  // collected, but its point count, area and colour stay at zero, so loops over finished blocks
  // must stop at blockCount.
  EXPECT_EQ(model.blockCount, 1);
  ASSERT_EQ(model.blocks.size(), 2);
  EXPECT_EQ(model.blocks[1].Point_Count, 0);
  EXPECT_EQ(model.blocks[1].Pt_X.size(), 2);
  EXPECT_EQ(model.blocks[1].Area, 0);
  EXPECT_EQ(model.blocks[1].Color, qRgb(0, 0, 0));
  // The default nature is written back into the caller's rows, not just into the model.
  EXPECT_EQ(rows.cell(5, ColNature), "1");
  EXPECT_EQ(model.blocks[0].Nature, 1);

  GridRows empty;
  const BlockModel none = Build_Blocks(empty, gauss.conversions());
  EXPECT_EQ(none.blockCount, 0);
  // Even an empty grid gives one open block, so the size of the list does not tell whether there
  // is data.
  EXPECT_EQ(none.blocks.size(), 1);
}

TEST(GridBlocks, Rotation) {
  double x = 11;
  double y = 10;
  // Seen from the centre, (1, 0) becomes (0, -1), which is clockwise when y points up.
  rotate2d(x, y, std::acos(-1.0) / 2, 10, 10);  // a quarter turn about (10, 10)
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 9, 1e-12);
  // Pi is cut after nine decimals here; the exact value would fail this comparison.
  EXPECT_DOUBLE_EQ(sketchRadians(180), 3.141592653);
}

}  // namespace
