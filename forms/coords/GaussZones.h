#pragma once
// Single points between packed-degree/decimal-degree geographic coordinates and Gauss-Krüger plane
// coordinates of 6-, 3- and 1.5-degree zones (Krassovsky 1940, through the map engine's projection),
// the zone width of a coordinate string, and the unification of a plane string whose points lie in
// different zones.
//
// Plane points are (X, Y): X the northing, Y the easting in metres whose digits above the millions
// are the zone number (Y = 38 512 345.67 lies in zone 38). Geographic points are (L, B) in decimal
// degrees: L the longitude, B the latitude. Zone numbers up to 23 are 6-degree zones (central
// meridian 6z - 3), 24 to 47 3-degree zones (3z), 48 and above 1.5-degree zones (1.5z).

#include "common/core/ui/MessageService.h"

#include <QString>

namespace forms {

/// A converted point: (X, Y) plane or (L, B) geographic. (0, 0) means "not converted": the input lay
/// outside the conversion's range or the projection could not compute it.
struct CoordPoint {
  double x = 0;
  double y = 0;

  bool isConverted() const { return x != 0 || y != 0; }
};

/// The template kind with which layers are created on maps other than the map window: plane (template
/// layer 申请) or geographic (template layer 采矿申请登记). Set only by Unify_Cood_Zone.
enum class LayerTplKind { Plane = 0, Geographic = 1 };

/// Plane to geographic, the zone and its width taken from Y's millions. (0, 0) unless X and Y are
/// both 1000 or more.
CoordPoint Trans_XY_To_LB_Auto(double X, double Y);

/// Plane to geographic in a zone of the given width (6, 3 or 1.5) whose number is read from Y's
/// leading digits: the first two for widths 6 and 3, the millions for 1.5. The width is the caller's:
/// a 6-degree reading of a 3-degree Y gives a longitude far from the truth. (0, 0) unless X and Y are
/// both 1000 or more, and for any other width.
CoordPoint Trans_XY_To_LB(double zoneWidth, double X, double Y);

/// Geographic (decimal degrees) to plane in the zone of the given width that contains L; the
/// result's Y carries that zone's number. (0, 0) unless L and B are both 1000 or less, and for a
/// width other than 6, 3 or 1.5.
CoordPoint Trans_LB_To_XY(double L, double B, double zoneWidth);

/// The zone width of an area coordinate string, by its first point's y: 6 for a geographic value
/// (below 360) or a string without points, otherwise by the zone in y's first two digits.
double Get_ZoneWidth(const QString& areaCoord);

/// Prepares a plane string for an area computation in one plane. Returns:
/// - "" when the first block has fewer than 3 points (after showing "坐标数据存在不闭合图形!" through ask), also
///   for a blank text; "" without a message for a string that ends before its counts are satisfied;
/// - "1" when the string can be used unchanged: a geographic string (first x below 360) or a plane
///   string whose points all carry the first point's zone digits;
/// - otherwise a new plane string: every point moved 0.25 degree towards the other zone (east when a
///   later zone number is larger, west when smaller) and projected again in the first point's zone
///   width, values written "0.00".
/// *layerTplKind, when given, is set: Geographic for a geographic string, Plane otherwise.
QString Unify_Cood_Zone(const QString& areaCoord, LayerTplKind* layerTplKind = nullptr,
                        const ui::Ask& ask = ui::askOver(nullptr));

/// A geographic string (packed degrees) with every point in 6-degree plane coordinates, written
/// "0.00"; point numbers and block values copied as written. "" for a text without geometry or one
/// that ends before its counts are satisfied. A point that cannot be converted is written 0.00, 0.00.
QString Trans_LBCood_To_XYCood(const QString& areaCoord);

}  // namespace forms
