#pragma once
// The one reader of area coordinate strings (区域坐标) of the suite.
//
// AreaCoord: the number of blocks, then per block its number of points n, n triples (point number,
// x, y) and four block values (起标高, 止标高, 矿体标识, 性质: 1 counted, -1 cut out, empty counts as 1);
// every token is followed by ",":
//   1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,
// SiblingAreaCoord (the exploration and oil-and-gas tables): the number of blocks, then per block n,
// n pairs x, y without point numbers and three block values.
//
// Values below 360 are geographic coordinates in packed degrees (x longitude, y latitude); larger
// values are Gauss-Krüger plane metres (x northing, y easting whose leading digits carry the zone).
// The readers of the suite differ in a few rules; each difference is an option here (ReadOptions,
// KindTest) so that every caller states the rule it follows.

#include <QList>
#include <QString>
#include <QStringList>

namespace coords {

/// The shape of the string.
enum class CoordLayout {
  AreaCoord,        // points as (number, x, y), four block values
  SiblingAreaCoord  // points as (x, y), three block values
};

/// When a stored text counts as holding no geometry.
enum class EmptyRule {
  Blank,         // empty after trimming blanks: the rule everywhere but at login
  ShorterThan30  // fewer than 30 characters: the layer rebuild and synchronisation at login
};

/// How geographic and plane coordinates are told apart.
enum class KindTest {
  BothValues,   // each point: x and y both below 360 geographic, both above 10000 plane, else neither
  FirstPointX,  // the whole string by its first point's x: below 360 geographic, else plane
  FirstPointY   // the whole string by its first point's y: below 360 geographic, else plane
};

enum class CoordKind { Geographic, Plane, Unknown };

struct ReadOptions {
  CoordLayout layout = CoordLayout::AreaCoord;
  EmptyRule empty = EmptyRule::Blank;
  /// The one-block strings cut from sibling strings end without the last block's last value
  /// (性质), which these readers take as empty. False: such a string is truncated.
  bool lastValueOptional = true;
  /// Reads only the first blocks, up to this many (below 0: all); the rest is not looked at.
  int blockLimit = -1;
};

struct AreaPoint {
  QString number;  // as written; empty in a SiblingAreaCoord
  QString xText;   // as written (not trimmed)
  QString yText;
  double x = 0;  // the leading numeric part of the text (0 when there is none)
  double y = 0;
};

struct AreaBlock {
  QString countText;  // the point count as written
  QList<AreaPoint> points;
  /// The block values as written: 起标高, 止标高, 矿体标识, 性质 (three values in a SiblingAreaCoord).
  QStringList values;

  QString upperElevation() const { return values.value(0); }
  QString lowerElevation() const { return values.value(1); }
  QString label() const { return values.value(2); }
  /// 性质 as written ("" when absent).
  QString nature() const { return values.value(3); }
  /// True for a cut-out block: its 性质 is numeric and rounds to a value below 0. An empty or
  /// non-numeric 性质 counts as counted.
  bool isCutOut() const;
};

enum class ReadStatus {
  Ok,          // the string was read whole
  NoGeometry,  // empty by the empty rule, or its block count is below 1
  Truncated    // the string ends before a token that its counts announce
};

class AreaCoord {
 public:
  /// Reads a whole string. Tokens are kept as written; numbers are their leading numeric parts and
  /// counts are rounded half to even. A block count or point count below 0 counts as 0.
  static AreaCoord read(const QString& text, const ReadOptions& options = {});

  /// True when the text holds geometry by the rule (does not read it).
  static bool hasGeometry(const QString& text, EmptyRule rule = EmptyRule::Blank);

  /// The kind of one point. For FirstPointX and FirstPointY pass the string's first point.
  static CoordKind pointKind(const AreaPoint& point, KindTest test);

  ReadStatus status() const { return mStatus; }
  bool isOk() const { return mStatus == ReadStatus::Ok; }
  /// The blocks read. In a truncated string the last one may be partial (the points read so far).
  const QList<AreaBlock>& blocks() const { return mBlocks; }
  QList<AreaBlock>& blocks() { return mBlocks; }
  /// The number of blocks read (fewer than declared when a block limit stopped the reading).
  int blockCount() const { return int(mBlocks.size()); }
  /// The block count the string declares (its first token; 0 when below 0 or absent).
  int declaredBlockCount() const { return mDeclared; }
  /// The first point of the first block; nullptr when there is none.
  const AreaPoint* firstPoint() const;

  /// The kind of the whole string: by its first point for FirstPointX and FirstPointY; for BothValues
  /// Geographic or Plane when every point is of that kind, Unknown otherwise. Unknown without points.
  CoordKind kind(KindTest test) const;

  /// The blocks written in the AreaCoord layout, every token followed by ",": the block count, per
  /// block its point count (as written when it still matches), the points (number, x text, y text)
  /// and the block values as they stand in the list.
  QString toText() const;

 private:
  ReadStatus mStatus = ReadStatus::NoGeometry;
  int mDeclared = 0;
  QList<AreaBlock> mBlocks;
};

/// Block k (from 1; below 1 the first) of a SiblingAreaCoord text as a one-block AreaCoord: "1,", the
/// point count as written, the points renumbered 1 to n with x and y as written, and ",,," (three
/// empty block values; 性质 is absent, which readers take as counted). An empty text when the source
/// has fewer than k blocks or ends before block k is complete.
QString Get_Cood_Block(const QString& sibling, int k);

}  // namespace coords
