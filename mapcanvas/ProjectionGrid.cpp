#include "mapcanvas/ProjectionGrid.h"

#include <cmath>

namespace mapcanvas {

namespace {

// The finest step (a cubic between grid points five kilometres apart strays by well under a
// micrometre on a transverse Mercator of the Earth) and the coarsest worth laying.
constexpr double kFinestStep = 0.05;
constexpr double kCoarsestStep = 0.4;
// The grid's exact projections (its points and the middles of its cells) may cost at most this
// share of projecting every point exactly.
constexpr size_t kCostShare = 8;

/// The weights of the grid points before, at, after and two after a position t (0 to 1) between
/// the two middle ones: the cubic through the four.
MRR_INLINED_INTO_BOTH_BUILDS void cubicWeights(double t, double w[4]) {
  const double a = t + 1, b = t - 1, c = t - 2;
  const double tb = t * b, ac = a * c;
  // Multiplied by the sixth, not divided by six: a division costs as much as the rest of a point.
  constexpr double kSixth = 1.0 / 6;
  w[0] = -kSixth * tb * c;
  w[1] = 0.5 * ac * b;
  w[2] = -0.5 * ac * t;
  w[3] = kSixth * tb * a;
}

}  // namespace

ProjectionGrid::ProjectionGrid(const QRectF& extent, size_t pointCount, const ExactProjection& exact) {
  if (!std::isfinite(extent.left()) || !std::isfinite(extent.right()) || !std::isfinite(extent.top()) ||
      !std::isfinite(extent.bottom()) || extent.width() < 0 || extent.height() < 0)
    return;
  const size_t budget = pointCount / kCostShare;
  double step = kFinestStep;
  for (;; step *= 2) {
    if (step > kCoarsestStep) return;
    const double columns = std::floor(extent.width() / step) + 4, rows = std::floor(extent.height() / step) + 4;
    if (2 * columns * rows <= double(budget)) break;
  }
  mStep = step;
  mPerStep = 1 / step;
  mWest = std::floor(extent.left() / step) * step - step;
  mSouth = std::floor(extent.top() / step) * step - step;
  mColumns = int(std::floor((extent.right() - mWest) / step)) + 3;
  mRows = int(std::floor((extent.bottom() - mSouth) / step)) + 3;
  mNodes.resize(size_t(mColumns) * size_t(mRows));
  for (int row = 0; row < mRows; ++row)
    for (int column = 0; column < mColumns; ++column)
      mNodes[size_t(row) * size_t(mColumns) + size_t(column)] = {mWest + column * step, mSouth + row * step};
  exact(mNodes.data(), mNodes.size());
  // The middle of every cell that has a grid point on each side, projected both ways.
  std::vector<QPointF> middles;
  middles.reserve(size_t(mColumns - 3) * size_t(mRows - 3));
  for (int row = 1; row <= mRows - 3; ++row)
    for (int column = 1; column <= mColumns - 3; ++column)
      middles.emplace_back(mWest + (column + 0.5) * step, mSouth + (row + 0.5) * step);
  exact(middles.data(), middles.size());
  std::vector<char> checked(mNodes.size(), 0);
  const Frame grid = frame();
  size_t next = 0;
  for (int row = 1; row <= mRows - 3; ++row)
    for (int column = 1; column <= mColumns - 3; ++column) {
      const QPointF exactly = middles[next++];
      const QPointF between = grid.interpolateInCell(column, row, 0.5, 0.5);
      // Halved: the cubic strays most at the middle, each way; the two ways add up at most.
      checked[size_t(row) * size_t(mColumns) + size_t(column)] =
          std::abs(between.x() - exactly.x()) <= kTolerance / 2 &&
          std::abs(between.y() - exactly.y()) <= kTolerance / 2;
    }
  mCellChecked = std::move(checked);
}

ProjectionGrid::Frame ProjectionGrid::frame() const {
  return {mNodes.data(), mCellChecked.data(),  size_t(mColumns), mWest, mSouth,
          mPerStep,      double(mColumns - 2), double(mRows - 2)};
}

QPointF ProjectionGrid::Frame::interpolateInCell(int column, int row, double t, double s) const {
  double wx[4], wy[4];
  cubicWeights(t, wx);
  cubicWeights(s, wy);
  const QPointF* node = nodes + size_t(row - 1) * stride + size_t(column - 1);
  // Each row of four grid points along, the four rows then across; the rows apart, so that the
  // processor works on them at once.
  const auto along = [&wx](const QPointF* n) {
    return QPointF((wx[0] * n[0].x() + wx[1] * n[1].x()) + (wx[2] * n[2].x() + wx[3] * n[3].x()),
                   (wx[0] * n[0].y() + wx[1] * n[1].y()) + (wx[2] * n[2].y() + wx[3] * n[3].y()));
  };
  const QPointF r0 = along(node), r1 = along(node + stride), r2 = along(node + 2 * stride),
                r3 = along(node + 3 * stride);
  return {(wy[0] * r0.x() + wy[1] * r1.x()) + (wy[2] * r2.x() + wy[3] * r3.x()),
          (wy[0] * r0.y() + wy[1] * r1.y()) + (wy[2] * r2.y() + wy[3] * r3.y())};
}

bool ProjectionGrid::Frame::place(const QPointF& point, int& column, int& row, double& t, double& s) const {
  const double u = (point.x() - west) * perStep, v = (point.y() - south) * perStep;
  // Written so that a point that is not a number fails too.
  if (!(u >= 1 && u < columnsInside && v >= 1 && v < rowsInside)) return false;
  column = int(u);
  row = int(v);
  if (!checked[size_t(row) * stride + size_t(column)]) return false;
  t = u - column;
  s = v - row;
  return true;
}

bool ProjectionGrid::interpolate(QPointF& point) const {
  if (mCellChecked.empty()) return false;
  const Frame grid = frame();
  int column, row;
  double t, s;
  if (!grid.place(point, column, row, t, s)) return false;
  point = grid.interpolateInCell(column, row, t, s);
  return true;
}

void ProjectionGrid::interpolate(QPointF* points, size_t count, std::vector<Stretch>& left) const {
  if (mCellChecked.empty()) {
    if (count > 0) left.push_back({0, count});
    return;
  }
  const Frame frameOfGrid = frame();
  inThisProcessorsBuild([&]() MRR_LAMBDA_INLINED_INTO_BOTH_BUILDS {
    // Copies of the loop's own, which it keeps in registers (what it captures may change with each
    // stretch appended, as far as the compiler knows).
    const Frame grid = frameOfGrid;
    QPointF* const first = points;
    const size_t end = count;
    for (size_t i = 0; i < end; ++i) {
      int column, row;
      double t, s;
      if (grid.place(first[i], column, row, t, s)) {
        first[i] = grid.interpolateInCell(column, row, t, s);
      } else if (!left.empty() && left.back().first + left.back().count == i) {
        ++left.back().count;
      } else {
        left.push_back({i, 1});
      }
    }
  });
}

}  // namespace mapcanvas
