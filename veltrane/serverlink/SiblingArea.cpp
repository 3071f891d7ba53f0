/*
 * Turns comma-separated block texts into closed rings of decimal degrees. Tokens walks a text
 * once, front to back, and both readers share its rule that a token normally counts only with a
 * comma behind it. siblingRings takes a positive block count as given and has Get_XY_Pnum count,
 * on a cursor of its own, only for 0. One bad block discards the rings already built.
 */
#include "veltrane/serverlink/SiblingArea.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/runtime/VbNumbers.h"

#include <QStringList>

namespace serverlink {

namespace {

// The tokens of a text; a token is "closed" when a comma follows it.
struct Tokens {
  QStringList parts;
  int next = 0;
  explicit Tokens(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    parts = text.split(u',');
  }
  bool closedAt(int i) const { return i < int(parts.size()) - 1; }
  bool anyCommaLeft() const { return closedAt(next); }
  // The next token; false when none is left.
  bool take(QString* token, bool mustBeClosed = true) {
    if (next >= int(parts.size()) || (mustBeClosed && !closedAt(next))) return false;
    *token = parts.at(next++);
    return true;
  }
  int wholeNumber() {
    QString t;
    // -1 marks a missing closed token, so the callers' tests for values below 1 also catch the end
    // of the text.
    if (!take(&t)) return -1;
    return int(vb::roundHalfEven(vb::val(t.trimmed())));
  }
};

}  // namespace

int Get_XY_Pnum(const QString& text) {
  if (!text.contains(u',')) return 0;
  Tokens tokens(text);
  QString skipped;
  tokens.take(&skipped);
  int count = 0;
  while (tokens.anyCommaLeft()) {
    const int n = tokens.wholeNumber();
    if (n <= 0) return 0;
    for (int i = 0; i < 2 * n; ++i)
      if (!tokens.take(&skipped)) return 0;
    if (!tokens.take(&skipped) || !tokens.take(&skipped)) return 0;
    // The last block's third value may lack its comma: "0,1,x,y,a,b,c" ends here with 1, while
    // "0,1,x,y,a,b,c," counts the block below.
    if (!tokens.take(&skipped)) {
      tokens.take(&skipped, false);
      return count + 1;
    }
    ++count;
  }
  return count;
}

SiblingRings siblingRings(const QString& text) {
  SiblingRings result;
  if (text.trimmed().isEmpty()) return result;
  Tokens tokens(text);
  int blocks = tokens.wholeNumber();
  if (blocks == 0) blocks = Get_XY_Pnum(text);
  if (blocks < 1) return result;
  result.blocks = blocks;
  QString x, y, skipped;
  for (int b = 0; b < blocks; ++b) {
    const int n = tokens.wholeNumber();
    if (n < 1) return {{}, blocks, false};
    mapengine::Ring ring;
    for (int i = 0; i < n; ++i) {
      if (!tokens.take(&x) || !tokens.take(&y, false)) return {{}, blocks, false};
      const mapengine::MapPoint p{coords::DmsStr_To_Degree(x.trimmed()), coords::DmsStr_To_Degree(y.trimmed())};
      if (p.x < 65 || p.x > 140 || p.y < 0 || p.y > 80) return {{}, blocks, true};
      ring.push_back(p);
    }
    if (ring.front() != ring.back() || blocks > 1) ring.push_back(ring.front());
    result.rings.push_back(std::move(ring));
    // Results are ignored, so the last block may end without its three values.
    for (int i = 0; i < 3; ++i) tokens.take(&skipped, false);
  }
  return result;
}

}  // namespace serverlink
