#pragma once
// The record checks' reading of an area string (区域坐标): Check_Area_Str classifies the first fault
// it meets and leaves the extent of the points read; Check_Area_Geometry looks for crossing edges
// and asks the overlap search about the area; Build_Segments, Segment_Cross and Cross_Sign are the
// pieces of the crossing test. Coordinates are decimal degrees (plane pairs converted first).

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace veridane::checks {

/// The fault kinds of Check_Area_Str.
enum AreaStrKind : qint16 {
  AreaUnreadable = -1,  // no kind of coordinates, a missing comma, any other fault while reading
  AreaEmpty = 0,        // empty after line breaks are removed
  AreaShortRing = 1,    // a ring of fewer than 3 points
  AreaOutOfRange = 2,   // a point outside longitude 70..140 or latitude (0, 55]
  AreaBadValue = 3,     // a value that is no number, or a pair neither degrees nor plane metres
  AreaValid = 9,
};

/// The extent of the points read, single precision, decimal degrees. Starts at MinX 999, MaxX 0,
/// MinY 999, MaxY 0 (no point read).
struct AreaExtent {
  float minX = 999;
  float maxX = 0;
  float minY = 999;
  float maxY = 0;
  void include(double lon, double lat);
};

struct AreaStrResult {
  AreaStrKind kind = AreaUnreadable;
  AreaExtent extent;  // the points read before the fault; an out-of-range point included
};

/// Check_Area_Str: the first fault in reading order, or AreaValid.
AreaStrResult Check_Area_Str(const QString& area);

/// One edge, decimal degrees.
struct Segment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// Build_Segments: the edges of every ring; a point within 0.00001° of the previous one is dropped,
/// and a ring not closed by its last point gets a closing edge. The list starts with one zero
/// segment that the first ring's first edge takes over.
std::vector<Segment> Build_Segments(const QString& area);

/// Cross_Sign: sign of the cross product of p - r and q - r; 0 within 1e-7.
int Cross_Sign(double px, double py, double qx, double qy, double rx, double ry);

/// Segment_Cross: 2 when each segment has the ends of the other strictly on opposite sides of its
/// line, else 0 (touching ends and collinear segments do not cross).
int Segment_Cross(const Segment& p, const Segment& q);

/// True when two edges of the list cross (every pair, edges of different rings too).
bool Segments_Cross(const std::vector<Segment>& segments);

/// The overlap question: does another project's area overlap this one? (area text, key of the
/// record itself, extent from Check_Area_Str). nullopt when the search failed.
using OverlapQuery =
    std::function<std::optional<bool>(const QString& area, const QString& key, const AreaExtent& extent)>;

/// Check_Area_Geometry: 1000 when the overlap query answers true, plus 100 when two edges cross.
/// The query is asked in every case; an empty query answers false; nullopt when it failed.
std::optional<qint16> Check_Area_Geometry(const QString& area, const QString& key, const AreaExtent& extent,
                                          const OverlapQuery& overlaps);

}  // namespace veridane::checks
