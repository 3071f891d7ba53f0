#pragma once
// A grid of exactly projected points laid over the extent of a large set of points in degrees,
// through which the set is projected by cubic interpolation between the grid's points: a few
// multiplications a point instead of the projection's trigonometry. Each cell is checked at its
// middle, where the interpolation strays most, against the exact projection; a point in a cell that
// strays more than kTolerance, or outside the grid, is left to the exact projection.

#include "mapcanvas/ProcessorBuild.h"

#include <QPointF>
#include <QRectF>
#include <functional>
#include <vector>

namespace mapcanvas {

class ProjectionGrid {
 public:
  /// Projects points in degrees (x longitude, y latitude) in place, exactly; a point that cannot be
  /// projected comes out not finite.
  using ExactProjection = std::function<void(QPointF* first, size_t count)>;
  /// The largest distance, in display units (metres), between an interpolated point and the exact
  /// one: a hundred-thousandth of a pixel at 1:500 on the screen.
  static constexpr double kTolerance = 1e-6;

  /// A grid over an extent in degrees for pointCount points; not usable when the extent is empty
  /// or so large against the points that projecting the grid would cost more than it saves.
  ProjectionGrid(const QRectF& extent, size_t pointCount, const ExactProjection& exact);
  bool isUsable() const { return !mCellChecked.empty(); }
  /// The point projected by interpolation, in place; false, and the point unchanged, when it is
  /// left to the exact projection.
  bool interpolate(QPointF& point) const;

  /// Points next to each other in a list.
  struct Stretch {
    size_t first = 0;
    size_t count = 0;
  };
  /// The points projected by interpolation, in place, as interpolate() projects each; those left to
  /// the exact projection stay as they are, their stretches (indexes into `points`) appended to
  /// `left`.
  void interpolate(QPointF* points, size_t count, std::vector<Stretch>& left) const;

 private:
  /// What the interpolation of a point reads of the grid, as one value: a loop over many points
  /// keeps it in registers.
  struct Frame {
    const QPointF* nodes;
    const char* checked;  // per cell
    size_t stride;        // grid points in a row
    double west, south, perStep;
    double columnsInside, rowsInside;  // a point's place in the grid lies below these (and from 1 on)

    /// Where a point lies in the grid: false when the grid leaves it to the exact projection.
    MRR_INLINED_INTO_BOTH_BUILDS bool place(const QPointF& point, int& column, int& row, double& t, double& s) const;
    MRR_INLINED_INTO_BOTH_BUILDS QPointF interpolateInCell(int column, int row, double t, double s) const;
  };
  Frame frame() const;

  double mStep = 0;     // degrees between grid points, both ways
  double mPerStep = 0;  // its inverse: a point's place in the grid by multiplication
  double mWest = 0;
  double mSouth = 0;
  int mColumns = 0;  // grid points in a row
  int mRows = 0;
  std::vector<QPointF> mNodes;     // projected grid points, row by row from the south
  std::vector<char> mCellChecked;  // per cell (south-west grid point's index): within the tolerance
};

}  // namespace mapcanvas
