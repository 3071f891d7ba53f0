/*
 * Builds a polygon shapefile and its index in memory, then saves both. Each readable record is
 * encoded by recordContent and appended to the main body, while its offset and length go to the
 * index body. The headers come last, because they need the final lengths and the box that grew
 * with every record.
 */
#include "veltrane/gisexport/ShapefileWriter.h"

#include "veltrane/gisexport/ShapeCoords.h"

#include <QRectF>
#include <QSaveFile>
#include <QtEndian>

namespace gisexport {

namespace {

constexpr int kPolygon = 5;

void putBig(QByteArray& bytes, qint32 value) {
  char b[4];
  qToBigEndian(value, b);
  bytes.append(b, 4);
}
void putLittle(QByteArray& bytes, qint32 value) {
  char b[4];
  qToLittleEndian(value, b);
  bytes.append(b, 4);
}
void putDouble(QByteArray& bytes, double value) {
  char b[8];
  qToLittleEndian(value, b);
  bytes.append(b, 8);
}

struct Box {
  // Without this flag the zero defaults would count as a point and stretch the box to the origin.
  bool seen = false;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  void add(QPointF p) {
    if (!seen) {
      xmin = xmax = p.x();
      ymin = ymax = p.y();
      seen = true;
      return;
    }
    xmin = std::min(xmin, p.x());
    xmax = std::max(xmax, p.x());
    ymin = std::min(ymin, p.y());
    ymax = std::max(ymax, p.y());
  }
  void put(QByteArray& bytes) const {
    for (double v : {xmin, ymin, xmax, ymax}) putDouble(bytes, v);
  }
};

// Lengths are in 16-bit words and big-endian, while the version, type and box are little-endian.
// The fields add up to 100 bytes, which the offsets in write rely on.
QByteArray mainHeader(qint32 lengthWords, const Box& box) {
  QByteArray bytes;
  putBig(bytes, 9994);
  bytes.append(20, '\0');
  putBig(bytes, lengthWords);
  putLittle(bytes, 1000);
  putLittle(bytes, kPolygon);
  box.put(bytes);
  bytes.append(32, '\0');
  return bytes;
}

QByteArray recordContent(const std::vector<ShapePart>& parts, Box& fileBox) {
  Box box;
  qint32 points = 0;
  for (const ShapePart& part : parts) {
    points += qint32(part.points.size());
    for (const QPointF& p : part.points) {
      box.add(p);
      fileBox.add(p);
    }
  }
  QByteArray bytes;
  putLittle(bytes, kPolygon);
  box.put(bytes);
  putLittle(bytes, qint32(parts.size()));
  putLittle(bytes, points);
  // Each entry is the index of a part's first point in the joint point list: parts of 5 and 4
  // points give 0 and 5.
  qint32 first = 0;
  for (const ShapePart& part : parts) {
    putLittle(bytes, first);
    first += qint32(part.points.size());
  }
  for (const ShapePart& part : parts)
    for (const QPointF& p : part.points) {
      putDouble(bytes, p.x());
      putDouble(bytes, p.y());
    }
  return bytes;
}

}  // namespace

ShapefileWriter::Result ShapefileWriter::write(const QString& shpPath, const QStringList& coordStrings) {
  QByteArray shp;
  QByteArray shx;
  Box fileBox;
  int records = 0;
  for (const QString& coords : coordStrings) {
    const std::optional<std::vector<ShapePart>> parts = shapeParts(coords);
    // A record without usable parts is skipped before the number is raised, so record numbers have
    // no gaps but may differ from the row in coordStrings.
    if (!parts) continue;
    const QByteArray content = recordContent(*parts, fileBox);
    // Taken before the record is appended, so it points at the record's own header. The first is
    // at word 50; with one part of 5 points its content is 128 bytes plus an 8-byte header, so the
    // next starts at (100 + 136) / 2 = 118.
    const qint32 offsetWords = qint32((100 + shp.size()) / 2);
    putBig(shp, ++records);
    putBig(shp, qint32(content.size() / 2));
    shp += content;
    putBig(shx, offsetWords);
    putBig(shx, qint32(content.size() / 2));
  }
  // Replaces the last three characters, so the path must end in a three-letter extension.
  const QString shxPath = shpPath.left(shpPath.size() - 3) + QStringLiteral("shx");
  QSaveFile shpFile(shpPath);
  QSaveFile shxFile(shxPath);
  const QByteArray shpBytes = mainHeader(qint32((100 + shp.size()) / 2), fileBox) + shp;
  const QByteArray shxBytes = mainHeader(qint32((100 + shx.size()) / 2), fileBox) + shx;
  // QSaveFile replaces the target only on commit, and both files are fully written before the
  // first commit, so a failed open or write leaves existing files as they were.
  const bool written = shpFile.open(QIODevice::WriteOnly) && shxFile.open(QIODevice::WriteOnly) &&
                       shpFile.write(shpBytes) == shpBytes.size() && shxFile.write(shxBytes) == shxBytes.size() &&
                       shpFile.commit() && shxFile.commit();
  if (!written) return {Status::WriteFailed, 0};
  return {Status::Ok, records};
}

}  // namespace gisexport
