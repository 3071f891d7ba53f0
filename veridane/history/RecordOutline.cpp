/*
 * Turns an area string into ring vertices in 1/10000 degree and works out how the joint extent of
 * such outlines fits a page. Parse_Outline first collects the raw values through a ValueReader and
 * converts them only once the whole string has been read, which is why a failed parse changes
 * nothing. Each call widens the extent passed in, so all outlines must be parsed before
 * sketchMapping derives the scale that SketchMapping::map applies.
 */
#include "veridane/history/RecordOutline.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/shell/helpers/CoordTexts.h"
#include "veridane/shell/helpers/GaussInverse.h"

#include <QStringList>
#include <cmath>

namespace veridane {

namespace {

qint32 tenThousandths(double degrees) {
  return qint32(std::nearbyint(degrees * 10000));
}

/// The values of a text in which every value is followed by ",": all pieces but the last.
class ValueReader {
 public:
  // split gives at least one piece even for an empty text, so removeLast has something to drop.
  explicit ValueReader(const QString& text) : mPieces(text.split(u',')) { mPieces.removeLast(); }
  bool more() const { return mAt < mPieces.size(); }
  bool next(double& value) {
    if (!more()) return false;
    value = vb::val(strings::TrimBlanks(mPieces[mAt++]));
    return true;
  }

 private:
  QStringList mPieces;
  qsizetype mAt = 0;
};

}  // namespace

bool Parse_Outline(const QString& area, bool numbered, RecordOutline& outline, OutlineExtent& extent, QWidget* parent) {
  if (!area.contains(u',')) return false;
  ValueReader values(area);
  double ignored = 0;
  values.next(ignored);  // the block count is not used
  std::vector<double> xs, ys;
  while (values.more()) {
    double count = 0;
    values.next(count);
    const int n = int(std::nearbyint(count));
    // A block without vertices would also leave xs[first] below pointing past the end.
    if (n <= 0) return false;
    const size_t first = xs.size();
    for (int i = 0; i < n; ++i) {
      double x = 0, y = 0;
      if (numbered && !values.next(ignored)) return false;
      if (!values.next(x) || !values.next(y)) return false;
      xs.push_back(x);
      ys.push_back(y);
    }
    // The ring is closed only when its ends differ, so a string that already repeats the first
    // vertex gets no doubled one.
    if (xs.back() != xs[first] || ys.back() != ys[first]) {
      xs.push_back(xs[first]);
      ys.push_back(ys[first]);
    }
    xs.push_back(0);
    ys.push_back(0);
    // The values after a ring must be consumed, or the next pass would take one of them for a
    // vertex count.
    for (int i = 0; i < (numbered ? 4 : 3); ++i)
      if (!values.next(ignored)) return false;
  }
  outline.Lon.assign(xs.size(), 0);
  outline.Lat.assign(xs.size(), 0);
  for (size_t i = 0; i < xs.size(); ++i) {
    // Skipping a break keeps its zeros from dragging MinX and MinY down to 0.
    if (xs[i] == 0 || ys[i] == 0) continue;  // a break
    if (xs[i] < 1000 && ys[i] < 1000) {
      // QString::number keeps 6 significant digits by default; 15 preserve the minutes and seconds
      // packed behind the point.
      QString lon = QString::number(xs[i], 'g', 15), lat = QString::number(ys[i], 'g', 15);
      outline.Lon[i] = tenThousandths(DMS_To_Degree(lon));
      outline.Lat[i] = tenThousandths(DMS_To_Degree(lat));
    } else {
      double y = ys[i];
      const coords::LonLat at = Trans_XY_To_LB_Auto(xs[i], y, parent);
      outline.Lon[i] = tenThousandths(at.longitude);
      outline.Lat[i] = tenThousandths(at.latitude);
    }
    extent.MinX = std::min(extent.MinX, outline.Lon[i]);
    extent.MaxX = std::max(extent.MaxX, outline.Lon[i]);
    extent.MinY = std::min(extent.MinY, outline.Lat[i]);
    extent.MaxY = std::max(extent.MaxY, outline.Lat[i]);
  }
  return true;
}

// The direction needing more units per twip sets D. On a page of 1000 × 1000, g and l are 900 and
// both margins 45; an extent 900 wide and 1800 high gives D = 2, fills the height and moves x0 to
// 45 + (900 - 450) / 2 = 270.
SketchMapping sketchMapping(const OutlineExtent& extent, int W, int H) {
  SketchMapping m;
  if (extent.empty()) return m;
  const int g = int(std::nearbyint(W - W / 10.0)), l = int(std::nearbyint(H - H / 10.0));
  m.x0 = int(std::nearbyint(g / 20.0));
  m.y0 = int(std::nearbyint(l / 20.0));
  const double dx = extent.MaxX - extent.MinX, dy = extent.MaxY - extent.MinY;
  if (dy / l >= dx / g) {
    m.D = float(dy / l);
    // A single point has dx and dy 0 and so D 0; the test avoids dividing by it.
    if (m.D > 0) m.x0 = int(std::nearbyint(m.x0 + (g - dx / m.D) / 2));
  } else {
    m.D = float(dx / g);
    m.y0 = int(std::nearbyint(m.y0 + (l - dy / m.D) / 2));
  }
  return m;
}

// Latitude is taken from MaxY because page y grows downwards. D must not be 0 here.
QPoint SketchMapping::map(const OutlineExtent& extent, qint32 lon, qint32 lat) const {
  return QPoint(int(std::nearbyint(x0 + (lon - extent.MinX) / D)), int(std::nearbyint(y0 + (extent.MaxY - lat) / D)));
}

}  // namespace veridane
