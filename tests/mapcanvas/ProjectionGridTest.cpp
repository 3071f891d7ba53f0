// The grid through which large sets of points are projected: laid only where it pays off, each
// interpolated point within the tolerance of the exact projection, and points in cells where the
// interpolation strays (near a quarter of the globe off the central meridian) or outside the grid
// left to the exact projection.
#include "mapcanvas/ProcessorBuild.h"
#include "mapcanvas/ProjectionGrid.h"

#include <gtest/gtest.h>
#include <proj.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using mapcanvas::ProjectionGrid;

/// The display's automatic projection about 110 degrees east, exactly, through PROJ.
class Exact {
 public:
  Exact()
      : mPipeline(proj_create(PJ_DEFAULT_CTX,
                              "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=tmerc "
                              "+lat_0=0 +lon_0=110 +k=1 +ellps=krass")) {}
  ~Exact() { proj_destroy(mPipeline); }
  void operator()(QPointF* first, size_t count) const {
    for (QPointF* p = first; p != first + count; ++p) *p = (*this)(*p);
  }
  QPointF operator()(const QPointF& p) const {
    const PJ_COORD out = proj_trans(mPipeline, PJ_FWD, proj_coord(p.x(), p.y(), 0, 0));
    return {out.xy.x, out.xy.y};
  }

 private:
  PJ* mPipeline;
};

TEST(ProjectionGridTest, IsLaidOnlyWhereItCostsLessThanTheExactProjection) {
  const Exact exact;
  const auto projectExactly = [&exact](QPointF* first, size_t count) { exact(first, count); };
  const QRectF province(QPointF(108.8, 24.6), QPointF(114.2, 30.1));
  EXPECT_TRUE(ProjectionGrid(province, 1'000'000, projectExactly).isUsable());
  EXPECT_FALSE(ProjectionGrid(province, 2'000, projectExactly).isUsable());  // as many grid points as points
  EXPECT_FALSE(ProjectionGrid(QRectF(QPointF(-170, -80), QPointF(170, 80)), 1'000'000, projectExactly).isUsable());
}

TEST(ProjectionGridTest, InterpolatesWithinTheToleranceAndLeavesTheRestToTheExactProjection) {
  const Exact exact;
  const auto projectExactly = [&exact](QPointF* first, size_t count) { exact(first, count); };
  // From the central meridian to a little more than a quarter of the globe east of it, at the equator.
  const ProjectionGrid grid(QRectF(QPointF(110, -2), QPointF(205, 2)), 10'000'000, projectExactly);
  ASSERT_TRUE(grid.isUsable());
  int interpolated = 0, left = 0;
  for (double x = 110.013; x < 205; x += 0.097)
    for (double y = -1.99; y < 2; y += 0.0371) {
      QPointF point(x, y);
      if (!grid.interpolate(point)) {
        EXPECT_EQ(point, QPointF(x, y));
        ++left;
        continue;
      }
      ++interpolated;
      const QPointF exactly = exact(QPointF(x, y));
      ASSERT_NEAR(point.x(), exactly.x(), ProjectionGrid::kTolerance) << x << " " << y;
      ASSERT_NEAR(point.y(), exactly.y(), ProjectionGrid::kTolerance) << x << " " << y;
    }
  EXPECT_GT(interpolated, 0);
  EXPECT_GT(left, 0);
  for (const QPointF outside : {QPointF(100, 0), QPointF(150, 10), QPointF(qQNaN(), 0)}) {
    QPointF point = outside;
    EXPECT_FALSE(grid.interpolate(point));
  }
}

// A list through the grid comes out as each of its points through it, to the bit, in the build for
// every processor and in the build for newer ones; the points left keep their values and come in
// stretches.
TEST(ProjectionGridTest, AListComesOutAsEachOfItsPointsInEitherBuild) {
  const Exact exact;
  const auto projectExactly = [&exact](QPointF* first, size_t count) { exact(first, count); };
  const ProjectionGrid grid(QRectF(QPointF(110, -2), QPointF(205, 2)), 10'000'000, projectExactly);
  ASSERT_TRUE(grid.isUsable());
  std::vector<QPointF> degrees;
  for (double x = 110.013; x < 210; x += 0.61)
    for (double y = -1.99; y < 2.5; y += 0.173) degrees.emplace_back(x, y);
  degrees.insert(degrees.begin() + 5, {QPointF(qQNaN(), 0), QPointF(100, 0)});

  std::vector<QPointF> oneByOne = degrees;
  std::vector<bool> leftOne(degrees.size(), false);
  for (size_t i = 0; i < oneByOne.size(); ++i) leftOne[i] = !grid.interpolate(oneByOne[i]);

  const auto throughList = [&](bool baseline) {
    mapcanvas::holdToBaselineBuild(baseline);
    std::vector<QPointF> points = degrees;
    std::vector<ProjectionGrid::Stretch> left;
    grid.interpolate(points.data(), points.size(), left);
    mapcanvas::holdToBaselineBuild(false);
    std::vector<bool> leftInList(points.size(), false);
    for (size_t s = 0; s < left.size(); ++s) {
      if (s > 0) {
        EXPECT_GT(left[s].first, left[s - 1].first + left[s - 1].count) << "stretches apart";
      }
      for (size_t i = left[s].first; i < left[s].first + left[s].count; ++i) leftInList[i] = true;
    }
    EXPECT_EQ(leftInList, leftOne);
    return points;
  };
  for (const bool baseline : {true, false}) {
    const std::vector<QPointF> points = throughList(baseline);
    ASSERT_EQ(points.size(), oneByOne.size());
    EXPECT_EQ(std::memcmp(points.data(), oneByOne.data(), points.size() * sizeof(QPointF)), 0) << baseline;
  }
  EXPECT_GT(std::count(leftOne.begin(), leftOne.end(), true), 2);
}

}  // namespace
