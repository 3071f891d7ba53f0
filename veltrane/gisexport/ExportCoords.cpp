/*
 * Turns an area coordinate string into rings of longitude and latitude and formats vertices for
 * the MapGIS text files. readExportRings reads the tokens once, front to back, and passes each x,
 * y pair to exportVertex. It does not test the range, so vertices outside the bounds are returned
 * too and inExportRange must be applied separately.
 */
#include "veltrane/gisexport/ExportCoords.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/helpers/CoordTokens.h"
#include "forms/coords/GaussZones.h"

namespace gisexport {

QPointF exportVertex(const QString& xToken, const QString& yToken) {
  const double x = coords::DmsStr_To_Degree(xToken);
  const double y = coords::DmsStr_To_Degree(yToken);
  // A pair with just one value above 10000 is left as it is; inExportRange then refuses it.
  if (x > 10000 && y > 10000) {
    const forms::CoordPoint lb = forms::Trans_XY_To_LB_Auto(x, y);
    return {lb.x, lb.y};
  }
  return {x, y};
}

bool inExportRange(QPointF vertex) {
  return vertex.x() >= 65 && vertex.x() <= 140 && vertex.y() >= 0 && vertex.y() <= 80;
}

std::optional<std::vector<ExportRing>> readExportRings(const QString& coords) {
  if (coords.isEmpty()) return std::nullopt;
  coords::CoordTokenReader reader(coords);
  const std::optional<int> blocks = reader.nextCount();
  if (!blocks) return std::nullopt;
  std::vector<ExportRing> rings;
  for (int b = 1; b <= *blocks; ++b) {
    const std::optional<int> points = reader.nextCount();
    if (!points) return std::nullopt;
    ExportRing ring;
    for (int j = 1; j <= *points; ++j) {
      const std::optional<QString> number = reader.next();
      const std::optional<QString> x = reader.next();
      const std::optional<QString> y = reader.next();
      if (!number || !x || !y) return std::nullopt;
      ring.push_back(exportVertex(*x, *y));
    }
    // Elevations and label must be there; the nature may lack its comma at the very end.
    if (!reader.skip(3)) return std::nullopt;
    const int beforeNature = reader.position();
    // In the last block a failed read is accepted if text remained at that position.
    if (!reader.next() && (b < *blocks || beforeNature < 1 || beforeNature > coords.size())) return std::nullopt;
    rings.push_back(std::move(ring));
  }
  return rings;
}

QString mapGisNumber(double value) {
  // Width 11 is four integer digits, the point and six decimals.
  return QString::asprintf("%011.6f", value);
}

QString mapGisPoint(QPointF vertex) {
  return mapGisNumber(vertex.x()) + QLatin1Char(',') + mapGisNumber(vertex.y());
}

}  // namespace gisexport
