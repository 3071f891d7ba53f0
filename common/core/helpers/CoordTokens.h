#pragma once
// Reading area coordinate strings (区域坐标) token by token. The string is: the number of blocks, then
// per block its number of points n, n triples (point number, x, y) and four block values (起标高,
// 止标高, 矿体标识, 性质); every token is followed by ",". Example of one block:
//   1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,
//
// Positions are character positions counted from 1, as the readers of these strings pass them on; a
// position past the end, or -1, marks the end of reading. Counts are read by their leading numeric
// part and rounded to the nearest integer, a half to the even one.

#include <QString>
#include <optional>
#include <vector>

namespace coords {

/// Reads the token at position: the text up to the next ",". Returns the position after that comma;
/// -1 with the token set to "" when no comma follows; -1 with the token unchanged when the position
/// is past the end (or below 1).
int NextToken(const QString& text, int position, QString& token);

/// Reads n tokens at once: the token is the text from the position up to the n-th comma (the commas
/// between included), the result the position after that comma. -1 and "" when fewer than n commas
/// follow; -1 with the token unchanged when the position is past the end.
int NthToken(const QString& text, int position, QString& token, int n);

/// A cursor over a coordinate string built on NextToken: each read takes one token or reports that
/// the string has ended (a token without its comma counts as missing).
class CoordTokenReader {
 public:
  explicit CoordTokenReader(const QString& text) : mText(text) {}

  /// The next token as written; nullopt when it is missing.
  std::optional<QString> next();
  /// The next token as a count (leading numeric part, rounded half to even); nullopt when missing.
  std::optional<int> nextCount();
  /// The next token's leading numeric part; nullopt when missing.
  std::optional<double> nextNumber();
  /// Skips n tokens; false when the string ends first (at once when the rest of the string is too
  /// short to hold n tokens, so that a count read from the string cannot run away).
  bool skip(qint64 n);
  /// Skips the tokens of a block of n points and the `extra` tokens after them; false when the
  /// string ends first.
  bool skipPoints(int n, int extra);
  /// The position of the next token (from 1); -1 once the string has ended.
  int position() const { return mPosition; }

 private:
  const QString& mText;
  int mPosition = 1;
};

/// The number of blocks: the first token as an integer (0 for an empty text).
int GetBlockCount(const QString& text);

/// The number of corner points of all blocks; 0 when the string ends before a token its counts announce.
int GetPointCount(const QString& text);

/// The elevation list: the block count and ",", then per block its 起标高 and "," and its 止标高 and ","
/// (trimmed of blanks, otherwise as written): "2,850,600,900,700,". "" for a string without blocks or
/// one that ends before the tokens its counts announce.
QString GetBlockElevations(const QString& text);

/// True when an elevation range of list 1 overlaps one of list 2 (closed ranges, whichever value of a
/// pair is larger; touching ranges overlap). False when either list is empty.
bool ElevationOverlap(const QString& list1, const QString& list2);

/// An elevation list read once, for a block tested against many others: each block's range with
/// its smaller value first (single precision). Empty for an empty list.
struct ElevationRange {
  float low = 0;
  float high = 0;
};
std::vector<ElevationRange> ElevationRanges(const QString& list);
/// ElevationOverlap over lists already read.
bool ElevationOverlap(const std::vector<ElevationRange>& first, const std::vector<ElevationRange>& second);

/// The mining-depth range: the highest 起标高 and the lowest 止标高 of all blocks (single precision).
struct DepthRange {
  float upper = 0;
  float lower = 0;
};
/// nullopt for a string without blocks or one that ends early.
std::optional<DepthRange> GetDepthRange(const QString& text);

/// Block k (from 1; k of 1 or less gives the first) as a one-block string: "1," followed by the block
/// exactly as written. "" when the string has fewer than k blocks or ends early.
QString ExtractBlock(const QString& text, int k);

/// Decimal degrees as a packed-degree number DDD.MMSS with the seconds' fraction kept, not rounded:
/// 116.5 gives 116.30000036.
double DegToDMS(double degrees);

}  // namespace coords
