#pragma once
// Value types shared by the map engine: points, rectangles, figures, entity and layer kinds, and the
// failure flags that every writing operation reports.
//
// Coordinates: a layer holds either geographic coordinates (x longitude, y latitude, decimal
// degrees) or Gauss-Krüger plane coordinates (x easting, y northing, metres; the easting is taken as
// it is stored, with or without the zone digits). Lengths are metres and areas square metres for
// both kinds: planar on the Gauss plane, on the Krassovsky 1940 ellipsoid for degrees.

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace mapengine {

struct MapPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

/// An axis-parallel rectangle; a default-constructed one is empty (no point inside).
struct MapRect {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  bool empty = true;

  double width() const { return empty ? 0 : maxX - minX; }
  double height() const { return empty ? 0 : maxY - minY; }
  MapPoint centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
  /// Grows the rectangle to include the point (an empty rectangle becomes that point).
  void include(const MapPoint& point);
  void include(const MapRect& other);
  bool intersects(const MapRect& other) const;
};

/// Kinds of entity, numbered as the callers number them (1 point, 2 line, 3 area).
enum class EntityType { None = 0, Point = 1, Line = 2, Area = 3 };

/// The coordinate kind of a layer (its projType).
enum class ProjType { Geographic = 1, GaussPlane = 2 };

/// Where a layer lives: in the library file, or in memory for the session only (temporary and
/// working layers, which never touch the file).
enum class LayerStorage { Persistent, Memory };

/// How an area selection compares figures with the query area.
enum class SelectMode {
  Intersects,  // the figure and the area share at least one point
  Within       // the figure lies wholly inside the area (its boundary may touch the area's)
};

/// Relation tests between two figures, asked as "this <relation> other".
enum class SpatialRelation {
  Intersects,  // share at least one point
  Overlaps,    // share an area of positive size (one inside the other counts); touching does not
  Contains,    // other lies wholly inside this
  Within,      // this lies wholly inside other
  Touches,     // boundaries meet, interiors do not
  Disjoint     // no point in common
};

/// Failure flags of the engine. None is success.
enum class MapError {
  None = 0,
  NotOpen,        // no library is open
  FileMissing,    // the library file does not exist
  FileLocked,     // another program holds the file
  ReadOnly,       // the file cannot be written (permissions, or opened read-only)
  NotALibrary,    // a file of another kind, or a GeoPackage that is no map library
  Damaged,        // the file is a map library but cannot be read
  AlreadyExists,  // a layer or map of that name exists; it was left alone
  InvalidName,    // empty or reserved name
  NoSuchLayer,
  NoSuchEntity,
  NoSuchMap,
  TooFewPoints,      // a ring with fewer than three distinct corners, a line with fewer than two points
  SelfIntersecting,  // a ring that crosses or touches itself
  InvalidGeometry,   // coordinates that are not finite numbers, or a figure of the wrong kind
  WrongLayer,        // entities of another layer, or already grouped in a compound entity
  EmptyResult,       // an operation that should give a figure gave none
  StorageFailed      // the file refused the write; nothing of the write was kept
};

/// A short text for a failure flag, for messages and logs ("" for None).
QString describe(MapError error);
struct MapOutcome;
/// describe() of the outcome's flag, with the store's reason after it in brackets where it gave one
/// ("图库写入失败（permission denied for table …）").
QString describeWithReason(const MapOutcome& outcome);

/// What a call of the map library gave: its failure flag and, for a failure, why in the store's or
/// the driver's words (for messages and logs; may be empty). Compares with a MapError as its flag
/// does, and reads as its flag where a MapError is wanted.
struct MapOutcome {
  MapError error = MapError::None;
  QString message;

  MapOutcome() = default;
  MapOutcome(MapError flag, QString why = {}) : error(flag), message(std::move(why)) {}  // NOLINT: implicit
  bool ok() const { return error == MapError::None; }
  operator MapError() const { return error; }  // NOLINT: implicit
  friend bool operator==(const MapOutcome& outcome, MapError flag) { return outcome.error == flag; }
};

using Ring = std::vector<MapPoint>;

/// One polygon: its outer ring and any holes. Rings are closed: the last point repeats the first.
struct Polygon {
  Ring outer;
  std::vector<Ring> holes;
  friend bool operator==(const Polygon&, const Polygon&) = default;
};

/// The geometry of an entity.
struct Figure {
  EntityType type = EntityType::None;
  std::vector<MapPoint> points;   // Point: one point; Line: its vertices in order
  std::vector<Polygon> polygons;  // Area: one polygon, or several for a compound entity
  friend bool operator==(const Figure&, const Figure&) = default;

  bool isEmpty() const { return points.empty() && polygons.empty(); }
  /// The vertex list as the callers read a figure: the points of a point or line, the closed outer
  /// ring of the first polygon of an area (first vertex repeated at the end); empty for no figure.
  const Ring& vertices() const;
  MapRect bounds() const;

  static Figure point(MapPoint p);
  static Figure line(std::vector<MapPoint> points);
  /// An area of one ring; the ring is closed here when its last point differs from its first.
  static Figure area(Ring ring);
};

/// A figure as one list of points and the sizes of its rings, for readers that draw figures
/// rather than work with their polygons: a point or a line is one ring; an area's rings follow its
/// polygons, each outer ring before that polygon's holes.
struct FlatFigure {
  EntityType type = EntityType::None;
  std::vector<MapPoint> points;
  std::vector<int> ringSizes;
  friend bool operator==(const FlatFigure&, const FlatFigure&) = default;

  bool isEmpty() const { return points.empty(); }
  /// Empties the figure, its lists' room kept for the next one.
  void clear();
  /// The figure flattened (its lists' room kept).
  void assign(const Figure& figure);
};

/// Closes a ring in place: appends the first point when the last one differs from it.
void closeRing(Ring& ring);

}  // namespace mapengine
