/*
 * Writes area strings and stores them as case rows whose box columns are computed from the same
 * string, so a test cannot give an area and a box that disagree.
 */
#include "SpatialFixture.h"

#include "common/core/helpers/CoordExtent.h"
#include "common/core/helpers/CoordTokens.h"
#include "forms/coords/GaussZones.h"

// Corners run clockwise from the upper left. For square(116, 40, 0.5) the first is
// 116.0000,40.3000, since half a degree packs as 30 minutes.
QString SpatialFixture::square(double x, double y, double side, const QString& upper, const QString& lower) {
  const auto packed = [](double degrees) { return QString::number(coords::DegToDMS(degrees), 'f', 4); };
  const double xs[] = {x, x + side, x + side, x};
  const double ys[] = {y + side, y + side, y, y};
  QString text = QStringLiteral("1,4,");
  for (int i = 0; i < 4; ++i) text += QStringLiteral("%1,%2,%3,").arg(i + 1).arg(packed(xs[i]), packed(ys[i]));
  return text + upper + QLatin1Char(',') + lower + QStringLiteral(",,1,");
}

QString SpatialFixture::blocks(const QStringList& oneBlockStrings) {
  QString text = QString::number(oneBlockStrings.size()) + QLatin1Char(',');
  // Cuts each string's own leading "1,"; the joint count in front replaces them.
  for (const QString& block : oneBlockStrings) text += block.mid(block.indexOf(QLatin1Char(',')) + 1);
  return text;
}

void SpatialFixture::addArea(const QString& table, qint32 sqxh, const QString& cood, const QVariantMap& extra) {
  // Vertices may be in Gauss metres, so a conversion to longitude and latitude is supplied; a
  // failed one is reported as no value.
  const coords::CoordRect box = coords::SetCoordExtent(cood, [](double x, double y) -> std::optional<coords::LonLat> {
    const forms::CoordPoint lb = forms::Trans_XY_To_LB_Auto(x, y);
    if (!lb.isConverted()) return std::nullopt;
    return coords::LonLat{lb.x, lb.y};
  });
  QVariantMap values = extra;
  values.insert(QStringLiteral("申请序号"), sqxh);
  values.insert(QStringLiteral("区域坐标"), cood);
  values.insert(QStringLiteral("东经起"), box.west);
  values.insert(QStringLiteral("东经止"), box.east);
  values.insert(QStringLiteral("北纬起"), box.south);
  values.insert(QStringLiteral("北纬止"), box.north);
  data.insert(table, values);
}
