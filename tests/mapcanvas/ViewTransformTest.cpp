/*
 * Tests the way from map coordinates to the window and back: ViewTransform between display units
 * and pixels, and DisplayProjection between layer coordinates and display units, for single points
 * and for large sets. The projection overwrites the points it is given, so the tests keep copies
 * where they need the originals. ShapeTracker is driven by clicks, and the tests read its outcome
 * from the callback handed to start.
 */
#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/ProjectionGrid.h"
#include "mapcanvas/ShapeTracker.h"
#include "mapcanvas/ViewTransform.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace mapcanvas {
namespace {

using mapengine::MapPoint;

TEST(ViewTransformTest, WindowAndDisplayPointsConvertBothWays) {
  const ViewTransform view = ViewTransform::fitting({0, 0, 200, 100, false}, QSize(400, 200), 96);
  EXPECT_DOUBLE_EQ(view.unitsPerPixel, 0.5);
  EXPECT_EQ(view.toWindow({0, 100}), QPointF(0, 0));  // display y grows upwards
  EXPECT_EQ(view.toWindow({200, 0}), QPointF(400, 200));
  // At half a unit per pixel, the window point (123, 45) is (61.5, 77.5) on the display: 123 × 0.5
  // across, and 100 - 45 × 0.5 upwards.
  const MapPoint back = view.toDisplay(QPointF(123, 45));
  EXPECT_EQ(view.toWindow(back), QPointF(123, 45));
}

TEST(ViewTransformTest, AWideRectangleIsFittedByItsWidthAndCentred) {
  const ViewTransform view = ViewTransform::fitting({0, 0, 1000, 10, false}, QSize(100, 100), 96);
  // Width asks for 1000 / 100 = 10 units per pixel and height for 0.1; the larger wins, so that
  // the whole rectangle fits.
  EXPECT_DOUBLE_EQ(view.unitsPerPixel, 10);
  EXPECT_DOUBLE_EQ(view.centre.x, 500);
  EXPECT_DOUBLE_EQ(view.centre.y, 5);
}

TEST(ViewTransformTest, TheScaleIsGroundMetresPerScreenMetre) {
  ViewTransform view;
  view.unitsPerPixel = 10;  // metres per pixel on a plane display
  view.dpi = 96;
  // An inch is 0.0254 metres, so 96 pixels of 10 metres each give a scale of about 1 : 37 795.
  EXPECT_NEAR(view.scale(1), 10 * 96 / 0.0254, 1e-6);
  const ViewTransform printed = view.resized(QSize(2, 2), 300);
  // The units per pixel follow the new size and not the resolution: 300 dpi against 96 would have
  // given a factor of 3.125.
  EXPECT_DOUBLE_EQ(printed.unitsPerPixel, view.unitsPerPixel / 2);
}

TEST(DisplayProjectionTest, ProjectionsRoundTripAndAreTrueToScaleAtTheirCentre) {
  for (int code : {1, 1002, 3002}) {
    const DisplayProjection projection(code, {110, 30});
    MapPoint p{110.5, 30.25};
    ASSERT_TRUE(projection.forward(p, mapengine::ProjType::Geographic)) << code;
    MapPoint centre{110, 30};
    ASSERT_TRUE(projection.forward(centre, mapengine::ProjType::Geographic));
    // The centre was projected just above because groundPerUnit takes a point in display units,
    // not in degrees.
    EXPECT_NEAR(projection.groundPerUnit(centre), 1, 1e-3) << code;
    ASSERT_TRUE(projection.inverse(p));
    EXPECT_NEAR(p.x, 110.5, 1e-7) << code;  // the equal-area inverses are series: about a millimetre
    EXPECT_NEAR(p.y, 30.25, 1e-7) << code;
  }
}

// A large set is projected over the cores: every point where it comes out on its own (through the
// grid within its tolerance; exactly where no grid is laid: a set spread over most of the globe), the
// points outside the projection's domain marked as unusable, in the set's order.
TEST(DisplayProjectionTest, ALargeSetComesOutAsItsPointsOneByOne) {
  struct Case {
    int code;
    double west, south, columnStep, rowStep;
    double tolerance;
  };
  // The 900 000 points form 2000 columns by 450 rows. The first three cases cover about 5 by 4.5
  // degrees; the fourth runs from 80 to 100 degrees east of the centre at 110, across the quarter
  // of the globe. A tolerance of 0 asks for exactly equal values.
  const Case cases[] = {
      {1, 100, 20, 0.0025, 0.01, mapcanvas::ProjectionGrid::kTolerance},
      {3002, 100, 20, 0.0025, 0.01, mapcanvas::ProjectionGrid::kTolerance},
      {1002, 100, 20, 0.0025, 0.01, mapcanvas::ProjectionGrid::kTolerance},
      {1, 190, -5, 0.01, 0.0222, mapcanvas::ProjectionGrid::kTolerance},  // a quarter of the globe off the meridian
      {1, -170, -80, 0.17, 0.36, 0},                                      // 340 by 162 degrees: too large for a grid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const DisplayProjection projection(c.code, {110, 30});
    std::vector<MapPoint> points;
    for (int i = 0; i < 900'000; ++i)
      points.push_back({c.west + (i % 2000) * c.columnStep, c.south + (i / 2000) * c.rowStep});
    // Column 1456 of row 61, amid usable points: a refused point must become NaN in its own place,
    // without moving those after it.
    points[123'456] = {110, 300};  // no latitude
    std::vector<MapPoint> bulk = points;
    projection.forward(bulk, mapengine::ProjType::Geographic);
    for (size_t i = 0; i < points.size(); ++i) {
      // A fresh copy, as forward overwrites its argument. Its return value tells whether the point
      // is usable; for the set, NaN in both coordinates says so.
      MapPoint one = points[i];
      if (projection.forward(one, mapengine::ProjType::Geographic)) {
        ASSERT_NEAR(bulk[i].x, one.x, c.tolerance) << i;
        ASSERT_NEAR(bulk[i].y, one.y, c.tolerance) << i;
      } else {
        ASSERT_TRUE(std::isnan(bulk[i].x) && std::isnan(bulk[i].y)) << i;
      }
    }
  }
}

TEST(DisplayProjectionTest, PlaneLayersAreTakenBackToDegreesUnderAProjection) {
  const DisplayProjection projection(1, {117, 30});
  // Zone 20 (6-degree), central meridian 117: the central meridian's easting is 20 500 000.
  MapPoint plane{20'500'000, 3'320'000};
  ASSERT_TRUE(projection.forward(plane, mapengine::ProjType::GaussPlane));
  ASSERT_TRUE(projection.inverse(plane));
  EXPECT_NEAR(plane.x, 117, 1e-6);
  // Without the zone number before the easting, nothing tells which central meridian the plane
  // belongs to, so the point cannot be taken to degrees. The flat display below needs no meridian
  // and passes the same point through unchanged.
  MapPoint noZone{500'000, 3'320'000};
  EXPECT_FALSE(projection.forward(noZone, mapengine::ProjType::GaussPlane));
  const DisplayProjection flat;
  MapPoint same{500'000, 3'320'000};
  EXPECT_TRUE(flat.forward(same, mapengine::ProjType::GaussPlane));
  EXPECT_EQ(same, (MapPoint{500'000, 3'320'000}));
}

TEST(ShapeTrackerTest, TracksEndAsTheirKindSays) {
  struct Case {
    int kind;
    int clicks;
    bool finish;
    bool cancel;
    // What the callback should report after the steps above. A polygon neither finished nor
    // cancelled never calls it, so its points stay at 0 despite four clicks; a cancelled one still
    // hands over its four points.
    bool ended;
    bool finished;
    int points;
  };
  const Case cases[] = {
      {ShapeTracker::Point, 1, false, false, true, true, 1},
      {ShapeTracker::Line, 3, true, false, true, true, 3},
      {ShapeTracker::Polygon, 4, false, false, false, false, 0},
      {ShapeTracker::Polygon, 4, false, true, true, false, 4},
      {ShapeTracker::Rectangle, 2, false, false, true, true, 2},
      {ShapeTracker::Rectangle, 1, true, false, true, false, 1},
  };
  for (const Case& c : cases) {
    ShapeTracker tracker;
    bool ended = false, finished = false;
    int points = 0;
    tracker.start(c.kind, [&](bool done, const mapengine::PointList& list) {
      ended = true;
      finished = done;
      points = list.count();
    });
    // The clicks land on (0, 0), (1, 1), (2, 4) and (3, 9), all different, so none is dropped as a
    // repeated click.
    for (int i = 0; i < c.clicks; ++i) tracker.click({double(i), double(i * i)});
    if (c.finish) tracker.finish();
    if (c.cancel) tracker.cancel();
    EXPECT_EQ(ended, c.ended) << c.kind;
    EXPECT_EQ(finished, c.finished) << c.kind;
    EXPECT_EQ(points, c.points) << c.kind;
    EXPECT_EQ(tracker.isActive(), !c.ended) << c.kind;
  }
}

TEST(ShapeTrackerTest, ARepeatedClickAddsNoVertex) {
  ShapeTracker tracker;
  int points = 0;
  // The count is set from the callback, so it stays 0 until finish ends the line; three clicks
  // with one repeated must then give 2.
  tracker.start(ShapeTracker::Line, [&](bool, const mapengine::PointList& list) { points = list.count(); });
  tracker.click({1, 1});
  tracker.click({1, 1});  // the press of a double click
  tracker.click({2, 2});
  tracker.finish();
  EXPECT_EQ(points, 2);
}

}  // namespace
}  // namespace mapcanvas
