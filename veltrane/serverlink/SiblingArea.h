#pragma once
// The 区域坐标 text of the exploration and oil-and-gas registers as the remote extraction reads it:
// comma-separated tokens, each followed by ",": the number of blocks (0: count them), then per block
// the number of points n, n pairs x, y in packed degrees (x the longitude) and three block values.

#include "mapengine/MapTypes.h"

#include <QString>
#include <vector>

namespace serverlink {

/// Get_XY_Pnum: the number of blocks of the text; 0 when it is not readable to its end.
int Get_XY_Pnum(const QString& text);

struct SiblingRings {
  std::vector<mapengine::Ring> rings;  // one closed ring per block, decimal degrees
  int blocks = 0;                      // the block count read (or counted)
  bool outOfRange = false;             // a point outside 65..140 E, 0..80 N: nothing built
};

/// The rings of the text (DrawPolyEntity's reading): empty for an empty text, a text without blocks,
/// a block without points, or a point out of range.
SiblingRings siblingRings(const QString& text);

}  // namespace serverlink
