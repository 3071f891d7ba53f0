/*
 * Walks comma-terminated coordinate strings and takes counts, elevations or whole blocks out of
 * them. NextToken does the reading, CoordTokenReader keeps the position between calls, and the
 * other readers follow the counts found in the string. Tokens must be taken strictly in order,
 * since a block's start is known only once the block before it has been passed. Elevations go
 * through a shorter list: GetBlockElevations writes it, and ElevationRanges and GetDepthRange read
 * it back with the same reader.
 */
#include "common/core/helpers/CoordTokens.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace coords {

namespace {

// A number that cLng cannot convert counts as 0, so it announces no blocks or points instead of
// failing the read.
int countOf(QStringView token) {
  return vb::cLng(vb::val(token)).value_or(0);
}

float singleOf(QStringView token) {
  return vb::cSng(vb::val(token)).value_or(0.0f);
}

// Skips one block's points and its four values; false when the string ends first.
bool skipBlock(CoordTokenReader& reader) {
  const std::optional<int> n = reader.nextCount();
  return n && reader.skipPoints(*n, 4);
}

}  // namespace

int NextToken(const QString& text, int position, QString& token) {
  if (position < 1 || position > text.size()) return -1;
  const qsizetype comma = text.indexOf(u',', position - 1);
  if (comma < 0) {
    token.clear();
    return -1;
  }
  token = text.mid(position - 1, comma - (position - 1));
  // comma counts from 0 and positions from 1, hence + 2: in "4,1," position 1 finds the comma at
  // index 1 and returns 3. After the last comma the result is one past the end, which the next
  // call answers with -1.
  return int(comma) + 2;
}

int NthToken(const QString& text, int position, QString& token, int n) {
  if (position < 1 || position > text.size()) return -1;
  qsizetype comma = -1;
  for (qsizetype from = position - 1, i = 0; i < n; ++i, from = comma + 1) {
    comma = text.indexOf(u',', from);
    if (comma < 0) break;
  }
  // An n below 1 never enters the loop and ends here like a missing comma.
  if (n < 1 || comma < 0) {
    token.clear();
    return -1;
  }
  token = text.mid(position - 1, comma - (position - 1));
  return int(comma) + 2;
}

std::optional<QString> CoordTokenReader::next() {
  // Once the position is -1 it stays so, and each later read reports a missing token.
  if (mPosition < 0) return std::nullopt;
  QString token;
  mPosition = NextToken(mText, mPosition, token);
  if (mPosition < 0) return std::nullopt;
  return token;
}

std::optional<int> CoordTokenReader::nextCount() {
  const std::optional<QString> token = next();
  return token ? std::optional<int>(countOf(*token)) : std::nullopt;
}

std::optional<double> CoordTokenReader::nextNumber() {
  const std::optional<QString> token = next();
  return token ? std::optional<double>(vb::val(*token)) : std::nullopt;
}

// With 10 characters and position 3 there are 8 left, so skip(9) fails at once and leaves the
// position as it was; a failure inside the loop ends the reader. Zero or a negative n succeeds
// without moving.
bool CoordTokenReader::skip(qint64 n) {
  // Every token ends in a comma, so n tokens need at least n characters.
  if (n > 0 && (mPosition < 0 || n > mText.size() - mPosition + 1)) return false;
  for (qint64 i = 0; i < n; ++i)
    if (!next()) return false;
  return true;
}

bool CoordTokenReader::skipPoints(int n, int extra) {
  // Widened before multiplying, because three times a large int count would overflow. A negative
  // count is taken as a block without points.
  return skip(3 * qint64(qMax(0, n)) + extra);
}

int GetBlockCount(const QString& text) {
  QString token;
  // The result can be ignored: on failure token is empty, which countOf reads as 0.
  NextToken(text, 1, token);
  return countOf(token);
}

int GetPointCount(const QString& text) {
  CoordTokenReader reader(text);
  const std::optional<int> blocks = reader.nextCount();
  if (!blocks) return 0;
  int points = 0;
  for (int b = 0; b < *blocks; ++b) {
    const std::optional<int> n = reader.nextCount();
    if (!n || !reader.skipPoints(*n, 4)) return 0;
    points += qMax(0, *n);
  }
  return points;
}

QString GetBlockElevations(const QString& text) {
  CoordTokenReader reader(text);
  const std::optional<QString> first = reader.next();
  const int blocks = first ? countOf(*first) : 0;
  if (blocks <= 0) return {};
  // The count is copied as written, not as the number read from it; readers of the list parse it
  // again.
  QString list = strings::TrimBlanks(*first) + u',';
  for (int b = 0; b < blocks; ++b) {
    const std::optional<int> n = reader.nextCount();
    if (!n || !reader.skipPoints(*n, 0)) return {};
    const std::optional<QString> upper = reader.next();
    const std::optional<QString> lower = reader.next();
    // 矿体标识 and 性质 are left out of the list, but a block lacking them still makes the whole result
    // empty.
    if (!upper || !lower || !reader.skip(2)) return {};
    list += strings::TrimBlanks(*upper) + u',' + strings::TrimBlanks(*lower) + u',';
  }
  return list;
}

bool ElevationOverlap(const QString& list1, const QString& list2) {
  return ElevationOverlap(ElevationRanges(list1), ElevationRanges(list2));
}

std::vector<ElevationRange> ElevationRanges(const QString& list) {
  CoordTokenReader reader(list);
  std::vector<ElevationRange> ranges;
  const std::optional<int> count = reader.nextCount();
  for (int i = 0; count && i < *count; ++i) {
    const std::optional<QString> a = reader.next();
    const std::optional<QString> b = reader.next();
    // A list that ends early keeps the ranges read so far, unlike the coordinate string readers,
    // which then give nothing.
    if (!a || !b) break;
    const float x = singleOf(*a);
    const float y = singleOf(*b);
    ranges.push_back({qMin(x, y), qMax(x, y)});
  }
  return ranges;
}

bool ElevationOverlap(const std::vector<ElevationRange>& first, const std::vector<ElevationRange>& second) {
  // Two ranges meet when the larger low is not above the smaller high: 600 to 850 and 850 to 900
  // compare 850 <= 850 and overlap.
  for (const ElevationRange& a : first)
    for (const ElevationRange& b : second)
      if (qMax(a.low, b.low) <= qMin(a.high, b.high)) return true;
  return false;
}

std::optional<DepthRange> GetDepthRange(const QString& text) {
  const QString list = GetBlockElevations(text);
  if (list.isEmpty()) return std::nullopt;
  CoordTokenReader reader(list);
  const std::optional<int> blocks = reader.nextCount();
  std::optional<DepthRange> range;
  for (int b = 0; blocks && b < *blocks; ++b) {
    // Dereferenced without a test because GetBlockElevations writes two tokens for each block it
    // counts, or returns "". Upper must be read before lower.
    const float upper = singleOf(*reader.next());
    const float lower = singleOf(*reader.next());
    // The first block seeds the range, so no start value can win over real elevations.
    // "2,850,600,900,700," ends with upper 900 and lower 600.
    if (!range) range = DepthRange{upper, lower};
    range->upper = qMax(range->upper, upper);
    range->lower = qMin(range->lower, lower);
  }
  return range;
}

QString ExtractBlock(const QString& text, int k) {
  CoordTokenReader reader(text);
  const std::optional<int> blocks = reader.nextCount();
  if (!blocks || *blocks < k || *blocks < 1) return {};
  for (int b = 1; b < k; ++b)
    if (!skipBlock(reader)) return {};
  // Both positions count from 1 and end lies after the block's last comma, so end - start
  // characters take the block with that comma, which readers need to see its last token.
  const int start = reader.position();
  if (!skipBlock(reader)) return {};
  const int end = reader.position();  // after the comma that ends 性质
  return QStringLiteral("1,") + text.mid(start - 1, end - start);
}

double DegToDMS(double degrees) {
  // The small addition keeps a value stored a hair under a whole minute from being floored to the
  // minute before. It stays in the seconds: 116.5 becomes 116.500001, giving 116, 30 and 0.0036
  // seconds, packed as 116.30000036.
  const double y = degrees + 0.000001;
  const double d = std::floor(y);
  const double m = std::floor((y - d) * 60);
  const double s = ((y - d) * 60 - m) * 60;
  return d + m / 100 + s / 10000;
}

}  // namespace coords
