#include "mapcanvas/SmallAreaRaster.h"

#include "mapcanvas/Prefetch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace mapcanvas {

namespace {

struct CellPoint {
  float x, y;
};

/// The share of a pixel inside the rings, from the sum of the edges' windings over it: even-odd,
/// as the painter fills an area.
MRR_INLINED_INTO_BOTH_BUILDS float evenOdd(float winding) {
  float w = std::fabs(winding);
  if (w > 1) {
    w = std::fmod(w, 2.0f);
    if (w > 1) w = 2 - w;
  }
  return w;
}

MRR_INLINED_INTO_BOTH_BUILDS int toCoverage(float share) {
  return int(std::min(share, 1.0f) * 255 + 0.5f);
}

// Whole parts of the cells' coordinates, which are never below 0 (the conversion truncates).
MRR_INLINED_INTO_BOTH_BUILDS int below(float x) {
  return int(x);
}
MRR_INLINED_INTO_BOTH_BUILDS int above(float x) {
  return int(x) + (x > float(int(x)));
}

/// Adds a side's share of a pixel to what the sides before it cover there: as the painter blends
/// one line after another, each over what the others left uncovered.
MRR_INLINED_INTO_BOTH_BUILDS void cover(float& cell, float share) {
  cell += share * (1 - cell);
}

}  // namespace

/// Adds an edge's signed share of each cell it crosses (and, through the running sum along each row,
/// of every cell to its right): the sum along a row gives how far each pixel lies inside the edges.
void SmallAreaRaster::addEdge(Cells& cells, QPointF fromPoint, QPointF toPoint) {
  CellPoint from{float(fromPoint.x() - cells.left), float(fromPoint.y() - cells.top)};
  CellPoint to{float(toPoint.x() - cells.left), float(toPoint.y() - cells.top)};
  if (from.y == to.y) return;
  float direction = 1;
  if (from.y > to.y) {
    std::swap(from, to);
    direction = -1;
  }
  const float dxdy = (to.x - from.x) / (to.y - from.y);
  float x = from.x;
  for (int y = below(from.y), endRow = above(to.y); y < endRow; ++y) {
    const float dy = std::min(float(y + 1), to.y) - std::max(float(y), from.y);
    const float next = x + dxdy * dy;
    const float d = dy * direction;
    float* row = cells.fill + y * cells.columns;
    const float left = std::min(x, next), right = std::max(x, next);
    const int first = below(left), last = above(right);
    if (last <= first + 1) {
      // Within one column: the part of the pixel right of the edge's middle.
      const float middle = 0.5f * (x + next) - float(first);
      row[first] += d - d * middle;
      row[first + 1] += d * middle;
    } else {
      // Across columns: a triangle in the first and the last, the even slope between.
      const float perColumn = 1 / (right - left);
      const float leftPart = left - float(first), rightPart = right - float(last) + 1;
      const float firstShare = 0.5f * perColumn * (1 - leftPart) * (1 - leftPart);
      const float lastShare = 0.5f * perColumn * rightPart * rightPart;
      row[first] += d * firstShare;
      if (last == first + 2) {
        row[first + 1] += d * (1 - firstShare - lastShare);
      } else {
        const float second = perColumn * (1.5f - leftPart);
        row[first + 1] += d * (second - firstShare);
        for (int column = first + 2; column < last - 1; ++column) row[column] += d * perColumn;
        const float beforeLast = second + float(last - first - 3) * perColumn;
        row[last - 1] += d * (1 - beforeLast - lastShare);
      }
      row[last] += d * lastShare;
    }
    x = next;
  }
}

/// Adds a side of the outline, a pixel across its lesser direction: along the greater, each pixel's
/// stretch of the side covers the two pixels across from it by how far its middle lies into each.
void SmallAreaRaster::addSide(Cells& cells, QPointF fromPoint, QPointF toPoint) {
  CellPoint from{float(fromPoint.x() - cells.left), float(fromPoint.y() - cells.top)};
  CellPoint to{float(toPoint.x() - cells.left), float(toPoint.y() - cells.top)};
  const bool alongX = std::fabs(to.x - from.x) >= std::fabs(to.y - from.y);
  if (!alongX) {  // walk the rows as columns: the cells' index swapped below
    std::swap(from.x, from.y);
    std::swap(to.x, to.y);
  }
  if (from.x == to.x) return;
  if (from.x > to.x) std::swap(from, to);
  const float slope = (to.y - from.y) / (to.x - from.x);
  const int stride = alongX ? 1 : cells.columns, across = alongX ? cells.columns : 1;
  float x = from.x;
  for (int step = below(x); x < to.x; ++step) {
    const float next = std::min(float(step + 1), to.x);
    const float spanTop = from.y + (0.5f * (x + next) - from.x) * slope - 0.5f;
    const int first = below(spanTop);
    const float lower = spanTop - float(first), width = next - x;
    float* cell = cells.line + step * stride + first * across;
    cover(cell[0], width * (1 - lower));
    cover(cell[across], width * lower);
    x = next;
  }
}

SmallAreaRaster::Target SmallAreaRaster::rowsOf(QImage& image, int top, int bottom) {
  return {const_cast<uchar*>(image.constBits()) + qsizetype(top) * image.bytesPerLine(), image.bytesPerLine(),
          image.width(), bottom - top, image.format() == QImage::Format_RGB32};
}

void SmallAreaRaster::fetchAhead(double left, double top, double height) const {
  const int column = std::clamp(int(left), 0, mTarget.width - 1);
  const int first = std::max(0, int(top)), end = std::min(mTarget.height, int(top + height) + 2);
  for (int row = first; row < end; ++row)
    prefetch(mTarget.bits + qsizetype(row) * mTarget.bytesPerLine + qsizetype(column) * 4);
}

bool SmallAreaRaster::draw(const QPointF* points, const int* ringSizes, int rings) {
  return inThisProcessorsBuild([&]() MRR_LAMBDA_INLINED_INTO_BOTH_BUILDS {
    int count = 0;
    for (int r = 0; r < rings; ++r) count += ringSizes[r];
    if (count == 0) return true;
    // A point far off the image, or not a number, leaves the area to the painter (the cells'
    // coordinates are ints).
    constexpr double kFar = 1e6;
    double minX = kFar, maxX = -kFar, minY = kFar, maxY = -kFar;
    for (int i = 0; i < count; ++i) {
      const double x = points[i].x(), y = points[i].y();
      if (!(x > -kFar && x < kFar && y > -kFar && y < kFar)) return false;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    // The outline reaches half a pixel beyond the points; the fill's sums, and the outline's second
    // pixel across, end a cell past the last point's.
    Cells cells;
    cells.left = int(std::floor(minX - 0.5));
    cells.top = int(std::floor(minY - 0.5));
    cells.columns = int(std::floor(maxX)) - cells.left + 2;
    cells.rows = int(std::floor(maxY)) - cells.top + 2;
    if (cells.columns > kCells || cells.rows > kCells) return false;
    if (cells.top >= mTarget.height || cells.top + cells.rows <= 0 || cells.left >= mTarget.width ||
        cells.left + cells.columns <= 0)
      return true;
    const size_t used = size_t(cells.rows * cells.columns);
    if (mFill) std::memset(cells.fill, 0, used * sizeof(float));
    if (mLine) std::memset(cells.line, 0, used * sizeof(float));

    const QPointF* ring = points;
    for (int r = 0; r < rings; ++r) {
      const int size = ringSizes[r];
      for (int i = 0; i < size; ++i) {
        const QPointF& from = ring[i];
        const QPointF& to = ring[i + 1 < size ? i + 1 : 0];
        if (mFill) addEdge(cells, from, to);
        if (mLine) addSide(cells, from, to);
      }
      ring += size;
    }
    blend(cells);
    return true;
  });
}

void SmallAreaRaster::blend(const Cells& cells) const {
  const int firstColumn = std::max(0, -cells.left);
  const int endColumn = std::min(cells.columns, mTarget.width - cells.left);
  const int firstRow = std::max(0, -cells.top), endRow = std::min(cells.rows, mTarget.height - cells.top);
  const QRgb fillColour = mFill, lineColour = mLine;
  const bool opaque = mTarget.opaque;
  for (int r = firstRow; r < endRow; ++r) {
    const float* fill = cells.fill + r * cells.columns;
    const float* line = cells.line + r * cells.columns;
    auto* pixels = reinterpret_cast<QRgb*>(mTarget.bits + qsizetype(cells.top + r) * mTarget.bytesPerLine) + cells.left;
    float inside = 0;
    if (fillColour)
      for (int c = 0; c < firstColumn; ++c) inside += fill[c];
    for (int c = firstColumn; c < endColumn; ++c) {
      int fillCoverage = 0, lineCoverage = 0;
      if (fillColour) {
        inside += fill[c];
        fillCoverage = toCoverage(evenOdd(inside));
      }
      if (lineColour) lineCoverage = toCoverage(line[c]);
      if (fillCoverage == 0 && lineCoverage == 0) continue;
      QRgb pixel = pixels[c];
      if (fillCoverage > 0) pixel = over(pixel, fillColour, uint(fillCoverage), opaque);
      if (lineCoverage > 0) pixel = over(pixel, lineColour, uint(lineCoverage), opaque);
      pixels[c] = pixel;
    }
  }
}

}  // namespace mapcanvas
