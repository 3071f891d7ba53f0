/*
 * Turns the grid's rows into block records with points, area and colour, and supplies the texts
 * and the rotation for showing them. Build_Blocks walks the rows once: point rows fill the open
 * record, and a block-end row closes it, computes its area and opens the next. Both plane and
 * packed-degree input end up as scaled decimal degrees, which Block_Area projects back to plane
 * coordinates.
 */
#include "common/core/coords/grid/GridBlocks.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>
#include <optional>

namespace coords::grid {

namespace {

// The zone width of a plane point's Y; nullopt for a value the table leaves unconverted.
std::optional<double> planeZoneWidth(double y) {
  if (y > 48000000) return 1.5;
  if (y > 24000000 && y < 48000000) return 3;
  if (y > 11000000 && y < 24000000) return 6;
  return std::nullopt;
}

// The point of a row in decimal degrees. zoneWidth is updated for every converted point and kept for
// the others, so that a block's area takes the width of its last converted point.
XYPair rowPoint(const GridRows& rows, int row, double& zoneWidth, const GaussConversions& conversions) {
  const double x = vb::val(rows.value(row, ColX));
  const double y = vb::val(rows.value(row, ColY));
  if (const std::optional<double> width = planeZoneWidth(y)) {
    zoneWidth = *width;
    // For plane rows the X column is the northing, but the conversion returns longitude first, so
    // x is the longitude here as it is for geographic rows.
    return conversions.planeToGeographic(*width, x, y);
  }
  if (y < 1000) {
    zoneWidth = 6;
    return {coords::DmsStr_To_Degree(vb::cStr(x)), coords::DmsStr_To_Degree(vb::cStr(y))};
  }
  return {x, y};
}

// In a block-end row the X and Y columns hold the two elevations, not a point. A number that its
// target type cannot take becomes 0.
void closeBlock(Block_Rec& block, const GridRows& rows, int row, int pointCount) {
  block.Point_Count = pointCount;
  block.Top_Elev = vb::cSng(vb::val(rows.value(row, ColX))).value_or(0);
  block.Bottom_Elev = vb::cSng(vb::val(rows.value(row, ColY))).value_or(0);
  block.Nature = vb::cInt(vb::val(rows.value(row, ColNature))).value_or(0);
  block.Body_Label = rows.value(row, ColLabel);
}

void colourBlocks(BlockModel& model) {
  if (model.blockCount == 0) return;
  // Integer step: three blocks give 85 and the colours (255,0), (170,85), (85,170) in red and
  // green; above 255 blocks the step is 0 and all stay red.
  const int step = 255 / model.blockCount;
  int red = 255;
  int green = 0;
  for (int i = 0; i < model.blockCount; ++i) {
    model.blocks[i].Color = opaqueRgb(red, green, 0);
    green += step;
    red -= step;
  }
}

}  // namespace

BlockModel Build_Blocks(GridRows& rows, const GaussConversions& conversions) {
  BlockModel model;
  model.blocks.append(Block_Rec{});
  int pointIndex = 0;
  // Lives outside the loop, so a block without converted points takes over the width of the block
  // before it.
  double zoneWidth = 6;
  for (int row = 1; row <= rows.dataRows(); ++row) {
    Block_Rec& block = model.blocks.last();
    if (rows.isBlockEnd(row)) {
      // Has to run before closeBlock, which reads the 性质 cell; it also changes the caller's rows.
      rows.fillEmptyNature(row);
      closeBlock(block, rows, row, pointIndex);
      block.Area = Block_Area(block.Pt_X, block.Pt_Y, pointIndex, zoneWidth, conversions);
      ++model.blockCount;
      // Appending may move the records, so the reference block must not be used after this. No
      // record is opened after the last row.
      if (row < rows.dataRows()) model.blocks.append(Block_Rec{});
      pointIndex = 0;
      continue;
    }
    const XYPair point = rowPoint(rows, row, zoneWidth, conversions);
    block.Point_No.append(strings::TrimBlanks(rows.value(row, ColPointNo)));
    block.Pt_X.append(point.x * kDegreeUnits);
    block.Pt_Y.append(point.y * kDegreeUnits);
    ++pointIndex;
  }
  colourBlocks(model);
  return model;
}

float Block_Area(const QList<double>& ptX, const QList<double>& ptY, int pointCount, double zoneWidth,
                 const GaussConversions& conversions) {
  const int n = qMin(pointCount, int(qMin(ptX.size(), ptY.size())));
  if (n <= 0) return 0;
  QList<XYPair> plane;
  for (int i = 0; i < n; ++i) {
    const XYPair p = conversions.geographicToPlane(ptX[i] / kDegreeUnits, ptY[i] / kDegreeUnits, zoneWidth);
    plane.append({p.x / 1000, p.y / 1000});
  }
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const XYPair& a = plane[i];
    // The modulo joins the last point to the first, so the ring need not repeat its start. One or
    // two points give 0.
    const XYPair& b = plane[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  // The sign of the sum depends only on the ring's direction. A 1 km square sums to 2 or -2 and
  // gives 1.
  return float(std::fabs(sum / 2));
}

QString netAreaText(const QList<Block_Rec>& blocks) {
  double sum = 0;
  // Areas 12.5 with 性质 1 and 0.154 with -1 give 12.346. An unclosed last block has 性质 0 and adds
  // nothing.
  for (const Block_Rec& block : blocks) sum += block.Nature * double(block.Area);
  return vb::format(sum, u"0.000") + u' ';
}

QString blockElevationText(const Block_Rec& block) {
  return vb::cStr(block.Top_Elev, vb::Precision::Single) + u',' + vb::cStr(block.Bottom_Elev, vb::Precision::Single);
}

QString blockAreaText(const Block_Rec& block) {
  return vb::format(block.Area, u"0.000", vb::Precision::Single);
}

void rotate2d(double& x, double& y, double b, double xo, double yo) {
  // Both offsets are taken before x is overwritten, because the new y needs the old x. A quarter
  // turn about the origin takes (1, 0) to (0, -1).
  const double dx = x - xo;
  const double dy = y - yo;
  x = dx * std::cos(b) + dy * std::sin(b) + xo;
  y = -dx * std::sin(b) + dy * std::cos(b) + yo;
}

double sketchRadians(double degrees) {
  return degrees * 3.141592653 / 180;
}

}  // namespace coords::grid
