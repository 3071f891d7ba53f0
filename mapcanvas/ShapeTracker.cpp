/*
 * Keeps one track at a time, from start through clicks to end, which every finished or cancelled
 * track passes through.
 */
#include "mapcanvas/ShapeTracker.h"

namespace mapcanvas {

void ShapeTracker::start(int kind, Done done) {
  if (isActive()) cancel();
  if (kind < Point || kind > Rectangle) return;
  mKind = kind;
  mVertices.clear();
  mDone = std::move(done);
}

void ShapeTracker::click(const mapengine::MapPoint& point) {
  if (!isActive()) return;
  if (mVertices.empty() || !(mVertices.back() == point)) mVertices.push_back(point);
  mCursor = point;
  if (mKind == Point || (mKind == Rectangle && mVertices.size() == 2)) end(true);
}

void ShapeTracker::finish() {
  // A rectangle with a single corner ends as cancelled.
  if (isActive()) end(mKind != Rectangle || mVertices.size() == 2);
}

void ShapeTracker::cancel() {
  if (isActive()) end(false);
}

void ShapeTracker::end(bool finished) {
  const mapengine::PointList points(mVertices);
  // The state is reset before the continuation runs, so that it can start another track at once.
  Done done = std::move(mDone);
  mKind = None;
  mDone = nullptr;
  if (done) done(finished, points);
}

}  // namespace mapcanvas
