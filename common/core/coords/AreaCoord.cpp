/*
 * Turns the comma-separated coordinate text of an area into blocks of points and back. Reading
 * takes the declared block count, then consumes tokens block by block; a text that ends early
 * keeps the points already read and is marked truncated. Each point keeps its original text beside
 * the parsed numbers, so writing returns the coordinates as they were read. Whether the values are
 * degrees or plane metres is judged from their size alone.
 */
#include "common/core/coords/AreaCoord.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>
#include <optional>

namespace coords {

namespace {

constexpr double kDegreeLimit = 360;   // below: packed degrees
constexpr double kPlaneLimit = 10000;  // above (both values): plane metres, for the per-point test

// Negative counts and text that gives no usable number become 0, so the loops that use the result
// simply do not run.
int countOf(const QString& token) {
  return qMax(0, vb::cLng(vb::val(token)).value_or(0));
}

// Reads one block; false when the string ends before the block is complete. The last value of the
// string's last block may be missing when the options allow it (taken as empty).
bool readBlock(CoordTokenReader& reader, const ReadOptions& options, bool lastBlock, AreaBlock& block) {
  const std::optional<QString> count = reader.next();
  if (!count) return false;
  block.countText = *count;
  const int n = countOf(*count);
  // The layout decides how many tokens a block takes. With 4 points, a numbered block has 1 + 4 ×
  // 3 + 4 = 17 tokens, and one without point numbers 1 + 4 × 2 + 3 = 12.
  const bool numbered = options.layout == CoordLayout::AreaCoord;
  for (int i = 0; i < n; ++i) {
    AreaPoint point;
    if (numbered) {
      const std::optional<QString> number = reader.next();
      if (!number) return false;
      point.number = *number;
    }
    const std::optional<QString> x = reader.next();
    const std::optional<QString> y = reader.next();
    if (!x || !y) return false;
    point.xText = *x;
    point.yText = *y;
    point.x = vb::val(*x);
    point.y = vb::val(*y);
    block.points.append(point);
  }
  const int valueCount = numbered ? 4 : 3;
  for (int i = 0; i < valueCount; ++i) {
    const std::optional<QString> value = reader.next();
    if (!value) {
      // Only the very last value of the last declared block may be absent; a gap earlier would
      // shift the meaning of the tokens after it.
      const bool optional = lastBlock && options.lastValueOptional && i == valueCount - 1;
      if (!optional) return false;
      block.values.append(QString());
      break;
    }
    block.values.append(*value);
  }
  return true;
}

}  // namespace

bool AreaBlock::isCutOut() const {
  const std::optional<double> value = vb::cDbl(strings::TrimBlanks(nature()));
  // The value is rounded before its sign is tested, ties to even: -0.5 becomes 0 and is no
  // cut-out, -0.6 becomes -1 and is one. Text that is not a number is no cut-out either.
  return value && vb::roundHalfEven(*value) < 0;
}

bool AreaCoord::hasGeometry(const QString& text, EmptyRule rule) {
  if (rule == EmptyRule::ShorterThan30) return text.size() >= 30;
  return !strings::TrimBlanks(text).isEmpty();
}

AreaCoord AreaCoord::read(const QString& text, const ReadOptions& options) {
  AreaCoord coord;
  if (!hasGeometry(text, options.empty)) return coord;
  CoordTokenReader reader(text);
  const std::optional<QString> first = reader.next();
  coord.mDeclared = first ? countOf(*first) : 0;
  // An empty text or a block count below 1 returns before mStatus is set, leaving its default.
  if (coord.mDeclared < 1) return coord;
  const int toRead = options.blockLimit >= 0 ? qMin(options.blockLimit, coord.mDeclared) : coord.mDeclared;
  for (int b = 0; b < toRead; ++b) {
    AreaBlock block;
    // The comparison uses the declared count, not the limit: when blockLimit stops the reading
    // early, the last block read gets no allowance for a missing value.
    const bool complete = readBlock(reader, options, b == coord.mDeclared - 1, block);
    // An incomplete block is kept if at least one point was read in full; otherwise it is dropped.
    if (complete || !block.points.isEmpty()) coord.mBlocks.append(block);
    if (!complete) {
      coord.mStatus = ReadStatus::Truncated;
      return coord;
    }
  }
  coord.mStatus = ReadStatus::Ok;
  return coord;
}

CoordKind AreaCoord::pointKind(const AreaPoint& point, KindTest test) {
  switch (test) {
    case KindTest::BothValues:
      // Both values must fall on the same side. A pair such as 40 and 4400000, or one between the
      // two limits, is Unknown.
      if (point.x < kDegreeLimit && point.y < kDegreeLimit) return CoordKind::Geographic;
      if (point.x > kPlaneLimit && point.y > kPlaneLimit) return CoordKind::Plane;
      return CoordKind::Unknown;
    case KindTest::FirstPointX:
      return point.x < kDegreeLimit ? CoordKind::Geographic : CoordKind::Plane;
    case KindTest::FirstPointY:
      return point.y < kDegreeLimit ? CoordKind::Geographic : CoordKind::Plane;
  }
  return CoordKind::Unknown;
}

const AreaPoint* AreaCoord::firstPoint() const {
  if (mBlocks.isEmpty() || mBlocks.first().points.isEmpty()) return nullptr;
  return &mBlocks.first().points.first();
}

CoordKind AreaCoord::kind(KindTest test) const {
  const AreaPoint* first = firstPoint();
  if (!first) return CoordKind::Unknown;
  // The first-point tests need no loop; BothValues requires the remaining points to agree with the
  // first, so one stray point makes the area Unknown.
  if (test != KindTest::BothValues) return pointKind(*first, test);
  const CoordKind kind = pointKind(*first, test);
  for (const AreaBlock& block : mBlocks)
    for (const AreaPoint& point : block.points)
      if (pointKind(point, test) != kind) return CoordKind::Unknown;
  return kind;
}

QString AreaCoord::toText() const {
  QString text = QString::number(mBlocks.size()) + u',';
  for (const AreaBlock& block : mBlocks) {
    // The count is written as it was read while it still matches the points, so "04" stays "04"
    // for 4 points. A block that declared 5 but holds 3 is written with 3.
    const bool countMatches = !block.countText.isEmpty() && countOf(block.countText) == block.points.size();
    text += (countMatches ? block.countText : QString::number(block.points.size())) + u',';
    for (const AreaPoint& point : block.points) {
      text += point.number + u',' + point.xText + u',' + point.yText + u',';
    }
    for (const QString& value : block.values) text += value + u',';
  }
  return text;
}

// Extracts block k, counted from 1, as a one-block text with numbered points; two points give
// "1,2,1,x1,y1,2,x2,y2,,,,". It returns an empty string when the source declares fewer than k
// blocks or was not read completely.
QString Get_Cood_Block(const QString& sibling, int k) {
  coords::ReadOptions options;
  options.layout = coords::CoordLayout::SiblingAreaCoord;
  // Reading stops after block k, so the last block read is the wanted one and damage further on
  // does not matter. A k below 1 is treated as 1.
  options.blockLimit = qMax(1, k);
  coords::AreaCoord source = coords::AreaCoord::read(sibling, options);
  if (source.declaredBlockCount() < k || !source.isOk()) return {};
  coords::AreaCoord result;
  coords::AreaBlock block = source.blocks().last();
  // The sibling layout has no point numbers, so they are assigned here from 1.
  for (int i = 0; i < block.points.size(); ++i) block.points[i].number = QString::number(i + 1);
  block.values = QStringList{QString(), QString(), QString()};
  result.blocks().append(block);
  return result.toText();
}

}  // namespace coords
