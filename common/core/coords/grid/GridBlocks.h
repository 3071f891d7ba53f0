#pragma once
// The block model of the coordinate grid: one record per block (ring) with its values, its points in
// geographic degrees and its area, from which the area sketch is drawn and printed and the total area
// computed. The Gauss-Krüger conversions are passed in, so that this model needs no map engine.

#include "common/core/coords/grid/GridRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace coords::grid {

/// A colour as 0xAARRGGBB, the packed form the widgets' colours take and give.
using PackedRgb = quint32;

/// The opaque colour of the three parts (0 to 255).
inline constexpr PackedRgb opaqueRgb(int red, int green, int blue) {
  return 0xFF000000u | (PackedRgb(red & 0xFF) << 16) | (PackedRgb(green & 0xFF) << 8) | PackedRgb(blue & 0xFF);
}

/// Points are kept as decimal degrees multiplied by this factor, about one unit per metre.
inline constexpr double kDegreeUnits = 100800;

struct Block_Rec {
  float Top_Elev = 0;     // 起标高
  float Bottom_Elev = 0;  // 止标高
  int Point_Count = 0;    // set when the block-end row is reached; 0 for a block without one
  QString Body_Label;     // 矿体标识 as the cell holds it
  int Nature = 0;         // 性质: 1 counted, -1 cut out, 0 not counted
  float Area = 0;         // km², never negative
  PackedRgb Color = opaqueRgb(0, 0, 0);
  QStringList Point_No;  // trimmed point numbers
  QList<double> Pt_X;    // longitude × kDegreeUnits
  QList<double> Pt_Y;    // latitude × kDegreeUnits
};

/// A pair of coordinates as the Gauss-Krüger conversions return it; (0, 0) means "not converted".
struct XYPair {
  double x = 0;
  double y = 0;
};

/// The conversions of the map engine's Gauss-Krüger projection.
struct GaussConversions {
  /// Plane (X northing, Y easting with the zone number in its leading digits) to (longitude,
  /// latitude) in decimal degrees for a zone width of 6, 3 or 1.5.
  std::function<XYPair(double zoneWidth, double X, double Y)> planeToGeographic;
  /// (longitude, latitude) in decimal degrees to plane coordinates in the zone of that width which
  /// contains the longitude.
  std::function<XYPair(double L, double B, double zoneWidth)> geographicToPlane;
};

struct BlockModel {
  /// One record per block, index from 0. A last block without a block-end row is the last record,
  /// not counted in blockCount, without area and black. An empty grid gives one empty record.
  QList<Block_Rec> blocks;
  int blockCount = 0;  // closed blocks
};

/// Builds the block model from the rows. Plane points are converted with the zone width of their Y
/// (above 48 000 000: 1.5; 24 000 000 to 48 000 000 exclusive: 3; 11 000 000 to 24 000 000 exclusive:
/// 6); a Y below 1000 marks a geographic point in packed degrees (zone width 6); any other point keeps
/// its values. A block's area uses the zone width of its last point. Empty 性质 cells are set to "1".
/// The closed blocks are coloured from red towards green.
BlockModel Build_Blocks(GridRows& rows, const GaussConversions& conversions);

/// The area of a ring in km²: the points (decimal degrees × kDegreeUnits) converted to plane
/// coordinates of the zone width, the shoelace sum in kilometres, half its absolute value.
float Block_Area(const QList<double>& ptX, const QList<double>& ptY, int pointCount, double zoneWidth,
                 const GaussConversions& conversions);

/// The net area text of the blocks (Area_Size): the sum of 性质 × area formatted "0.000", followed by
/// one blank ("12.346 ").
QString netAreaText(const QList<Block_Rec>& blocks);

/// The block list's texts of one block: the two elevations joined by ",", and the area "0.000".
QString blockElevationText(const Block_Rec& block);
QString blockAreaText(const Block_Rec& block);

/// Turns the point (x, y) in place by the angle b (radians) about (xo, yo):
/// x' = dx cos b + dy sin b + xo, y' = -dx sin b + dy cos b + yo.
void rotate2d(double& x, double& y, double b, double xo, double yo);

/// Degrees to radians with the value of π the sketch has always used.
double sketchRadians(double degrees);

}  // namespace coords::grid
