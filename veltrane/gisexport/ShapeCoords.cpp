/*
 * Reads comma-separated coordinate strings in two ways. Get_Area_Values walks the text token by
 * token, tests its structure and collects each block's label and elevations. shapeParts runs that
 * test first, then splits the same text and trusts the block count to build closed, oriented
 * rings. A record may thus pass the test and still yield no parts when its counts promise more
 * than the text holds.
 */
#include "veltrane/gisexport/ShapeCoords.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/coords/GaussZones.h"

#include <QStringList>
#include <cmath>

namespace gisexport {

namespace {

int wholeNumber(const QString& text) {
  // nearbyint rounds halves to the even number under the default rounding mode, so 2.5 gives 2 and
  // 3.5 gives 4.
  return int(std::nearbyint(vb::val(strings::TrimBlanks(text))));
}

// Takes the token up to the next comma from rest; false when no comma follows.
bool takeToken(QString& rest, QString& token) {
  const qsizetype comma = rest.indexOf(QLatin1Char(','));
  if (comma < 0) return false;
  token = rest.left(comma);
  rest = rest.mid(comma + 1);
  return true;
}

// One block: 1 parsed and the text ends, 0 parsed and more may follow, -1 failure.
int readArea(QString& rest, std::vector<AreaValues>& areas) {
  QString token;
  if (!takeToken(rest, token)) return -1;
  const int points = wholeNumber(token);
  if (points == 0) return -1;
  for (int i = 0; i < 3 * points; ++i)
    if (!takeToken(rest, token) || strings::TrimBlanks(token).isEmpty()) return -1;
  // The area joins the list before its values are read; a later failure does no harm because the
  // caller then drops the whole list.
  AreaValues& area = areas.emplace_back();
  for (int v = 0; v < 4; ++v) {
    // Only the fourth value may lack its comma, and then it ends the text. In
    // "1,1,1,x,y,100,50,A,1" the values 100, 50 and A are taken with their commas and the final 1
    // ends the parse.
    if (!takeToken(rest, token)) return v == 3 ? 1 : -1;
    if (v == 0) area.top = vb::val(token);
    if (v == 1) area.bottom = vb::val(token);
    if (v == 2) area.label = token;
    if (v < 3 && strings::TrimBlanks(rest).isEmpty()) return -1;
  }
  return 0;
}

QPointF shapeVertex(const QString& x, const QString& y) {
  // Packed degrees stay far below 10000, so two values above it can only be a Gauss pair in
  // metres.
  if (vb::val(x) > 10000 && vb::val(y) > 10000) {
    const forms::CoordPoint lb = forms::Trans_XY_To_LB_Auto(vb::val(x), vb::val(y));
    return {lb.x, lb.y};
  }
  return {StringToDegree(x), StringToDegree(y)};
}

// Twice the signed area of the ring, with the last point joined to the first: positive for
// counter-clockwise, negative for clockwise, with x to the east and y to the north.
double orientationSum(const std::vector<QPointF>& ring) {
  double sum = 0;
  for (size_t j = 0; j < ring.size(); ++j) {
    const QPointF& a = ring[j];
    const QPointF& b = ring[(j + 1) % ring.size()];
    sum += a.x() * b.y() - b.x() * a.y();
  }
  return sum;
}

ShapePart orientedPart(const std::vector<QPointF>& ring, bool cutOut) {
  const double sum = orientationSum(ring);
  // A sum of 0, as for a single point or a straight line, has no direction and keeps the stored
  // order.
  const bool keep = cutOut ? sum >= 0 : sum <= 0;
  ShapePart part;
  part.points.push_back(ring.front());
  if (keep)
    part.points.insert(part.points.end(), ring.begin() + 1, ring.end());
  else
    part.points.insert(part.points.end(), ring.rbegin(), ring.rend() - 1);
  part.points.push_back(ring.front());
  return part;
}

}  // namespace

std::optional<std::vector<AreaValues>> Get_Area_Values(const QString& coords) {
  if (coords.isEmpty()) return std::nullopt;
  QString rest = strings::RemoveCrLf(coords);
  QString token;
  if (!takeToken(rest, token) || strings::TrimBlanks(rest).isEmpty()) return std::nullopt;
  std::vector<AreaValues> areas;
  while (rest.contains(QLatin1Char(','))) {
    const int read = readArea(rest, areas);
    if (read < 0) return std::nullopt;
    if (read == 1) break;
  }
  return areas;
}

bool Check_CoodFormat(const QString& coords) {
  return Get_Area_Values(coords).has_value();
}

double StringToDegree(const QString& text) {
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point < 0) return vb::val(text);
  const double degrees = vb::val(text.left(point));
  // Padding keeps the minutes and seconds in fixed places: 39.0512 gives "0512", so 39 + 5/60 +
  // 12/3600, about 39.0867.
  const QString digits = (text.mid(point + 1) + QStringLiteral("0000")).left(4);
  return degrees + digits.left(2).toInt() / 60.0 + digits.mid(2, 2).toInt() / 3600.0;
}

std::optional<std::vector<ShapePart>> shapeParts(const QString& coords) {
  if (!Check_CoodFormat(coords)) return std::nullopt;
  const QStringList tokens = strings::RemoveCrLf(coords).split(QLatin1Char(','));
  const int parts = std::max(1, wholeNumber(tokens.value(0)));
  std::vector<ShapePart> result;
  qsizetype at = 1;
  for (int i = 1; i <= parts; ++i) {
    if (at >= tokens.size()) return std::nullopt;
    const int n = wholeNumber(tokens[at++]);
    // The block still needs n triples and four values. One block of 3 points has 15 tokens; at is
    // 2 here, and 2 + 9 + 4 = 15 just fits.
    if (n < 1 || at + 3 * n + 4 > tokens.size()) return std::nullopt;
    std::vector<QPointF> ring;
    for (int j = 0; j < n; ++j, at += 3) ring.push_back(shapeVertex(tokens[at + 1], tokens[at + 2]));
    bool numeric = false;
    const int nature = strings::TrimBlanks(tokens[at + 3]).toInt(&numeric);
    at += 4;
    // The first ring is the outer one whatever its fourth value says; a later ring is a cut-out
    // only when that value is exactly -1.
    result.push_back(orientedPart(ring, i > 1 && numeric && nature == -1));
  }
  return result;
}

}  // namespace gisexport
