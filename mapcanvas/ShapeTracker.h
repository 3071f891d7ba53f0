#pragma once
// Interactive tracking of a shape on the map as a state machine: started with a kind and a
// continuation, fed with clicks and moves, ended by a double or right click (or the second corner
// of a rectangle, the first click of a point), cancelled by Esc. The continuation runs once, after
// the event that ended the track, so no event loop waits inside a map event.

#include "mapengine/MapTypes.h"
#include "mapengine/PointList.h"

#include <functional>
#include <vector>

namespace mapcanvas {

class ShapeTracker {
 public:
  enum Kind { None = 0, Point = 1, Line = 2, Polygon = 3, Rectangle = 4 };
  /// finished: false when the track was cancelled; points: the vertices in map coordinates (a
  /// rectangle gives its two opposite corners).
  using Done = std::function<void(bool finished, const mapengine::PointList& points)>;

  /// Starts a track; a track in progress is cancelled first. An unknown kind starts nothing.
  void start(int kind, Done done);
  bool isActive() const { return mKind != None; }
  int kind() const { return mKind; }
  const std::vector<mapengine::MapPoint>& vertices() const { return mVertices; }
  const mapengine::MapPoint& cursor() const { return mCursor; }

  /// A left click: adds a vertex (a repeat of the last vertex is ignored); a point and the second
  /// corner of a rectangle end the track.
  void click(const mapengine::MapPoint& point);
  void move(const mapengine::MapPoint& point) { mCursor = point; }
  /// A double or right click: ends a line or polygon track with the vertices so far.
  void finish();
  /// Esc: ends the track unfinished.
  void cancel();

 private:
  void end(bool finished);
  int mKind = None;
  std::vector<mapengine::MapPoint> mVertices;
  mapengine::MapPoint mCursor;
  Done mDone;
};

}  // namespace mapcanvas
