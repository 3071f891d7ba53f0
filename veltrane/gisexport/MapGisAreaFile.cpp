/*
 * Turns coordinate strings into the text lines of an area file and writes them in one go.
 * collectAreas first flattens the blocks of all records into one checked list; lines then walks
 * that list three times, for arcs, start points and polygons. The position in the list, counted
 * from 1, is the number that links an area's three entries, so the three passes must keep the same
 * order.
 */
#include "veltrane/gisexport/MapGisAreaFile.h"

#include "common/core/text/TextFile.h"

namespace gisexport {

namespace {

const QString kArcHead = QStringLiteral("1,0,1,0.050000,10.000000,10.000000,0,0,0");

// The areas of all records, checked; the result carries the failure.
MapGisAreaFile::Result collectAreas(const QStringList& coordStrings, std::vector<ExportRing>& areas) {
  using Status = MapGisAreaFile::Status;
  for (int r = 0; r < coordStrings.size(); ++r) {
    const std::optional<std::vector<ExportRing>> rings = MapGisAreaFile::recordAreas(coordStrings[r]);
    if (!rings) return {Status::Unreadable, 0, r};
    for (const ExportRing& ring : *rings) {
      // An empty ring must stop here, because the later passes call front() on each ring.
      if (ring.empty()) return {Status::Unreadable, 0, r};
      for (const QPointF& vertex : ring)
        if (!inExportRange(vertex)) return {Status::OutOfRange, 0, r};
      areas.push_back(ring);
    }
  }
  return {Status::Ok, int(areas.size()), -1};
}

void appendArc(QStringList& out, const ExportRing& ring, int k) {
  const QString number = QString::number(k);
  // The point count is one more than the ring's size because the first vertex is repeated at the
  // end to close the arc: a ring of 4 vertices announces 5 and writes 5 point lines.
  out << kArcHead << number + QLatin1Char(',') + number << QStringLiteral("0,0") << QString::number(ring.size() + 1);
  for (const QPointF& vertex : ring) out << mapGisPoint(vertex);
  out << mapGisPoint(ring.front()) << number + QStringLiteral(",0");
}

}  // namespace

std::optional<std::vector<ExportRing>> MapGisAreaFile::recordAreas(const QString& coords) {
  if (coords.isEmpty()) return std::vector<ExportRing>();
  return readExportRings(coords);
}

// Longitude decides first and latitude only breaks a tie, so a step that goes slightly east and
// far south still gives 1.
short MapGisAreaFile::GetDirect(QPointF p0, QPointF p1) {
  if (p1.x() > p0.x() || (p1.x() == p0.x() && p1.y() > p0.y())) return 1;
  if (p1.x() < p0.x() || (p1.x() == p0.x() && p1.y() < p0.y())) return -1;
  return 0;
}

MapGisAreaFile::Result MapGisAreaFile::lines(const QStringList& coordStrings, QStringList& out) {
  std::vector<ExportRing> areas;
  // All records are checked before the first line is added, so out is unchanged on failure.
  const Result result = collectAreas(coordStrings, areas);
  if (result.status != Status::Ok) return result;
  const int n = int(areas.size());
  out << QStringLiteral("WMAP9023") << QString::number(n);
  for (int k = 1; k <= n; ++k) appendArc(out, areas[size_t(k - 1)], k);
  out << QString::number(n + 1);
  for (int k = 1; k <= n; ++k)
    out << mapGisPoint(areas[size_t(k - 1)].front()) << QStringLiteral("1N") << QString::number(k);
  out << QString::number(n);
  for (int k = 1; k <= n; ++k) {
    const ExportRing& ring = areas[size_t(k - 1)];
    const short direction = ring.size() > 1 ? GetDirect(ring[0], ring[1]) : 0;  // one point: no direction
    // The polygon refers to its arc by number, signed with the direction of the ring's first step:
    // area 3 starting westward writes -3, starting eastward 3.
    out << QStringLiteral("1355,0,0.000000,0.000000,0,0,0,0,") + QString::number(k) +
               QStringLiteral(",0.000000,0.000000")
        << QStringLiteral("2") << QString::number(k * direction) << QStringLiteral("0");
  }
  out << QString() << QString() << QString();
  return result;
}

MapGisAreaFile::Result MapGisAreaFile::write(const QString& path, const QStringList& coordStrings) {
  QStringList out;
  Result result = lines(coordStrings, out);
  // Returning before the file is touched keeps an existing file intact when a record is refused.
  if (result.status != Status::Ok) return result;
  if (!TextFile::writeLines(path, out).ok()) result.status = Status::WriteFailed;
  return result;
}

}  // namespace gisexport
