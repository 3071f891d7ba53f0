#pragma once
// Helpers of the map engine tests: a fresh library in a temporary folder, and simple figures.

#include "mapengine/MapLibrary.h"
#include "mapengine/PointList.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace mapengine::test {

/// The layer of the rights' figures that most engine tests write to.
inline const QString kRightsLayer = QStringLiteral("采矿申请登记");

/// A new empty library (MapLibrary::createEmpty) in a temporary folder, opened.
class TempLibrary {
 public:
  TempLibrary() : mPath(mDir.filePath("map.gpkg")) {
    EXPECT_EQ(MapLibrary::createEmpty(mPath), MapError::None);
    EXPECT_EQ(library.open(mPath), MapError::None);
  }
  QString path() const { return mPath; }
  QString folder() const { return mDir.path(); }
  /// Closes and opens the file again.
  void reopen() {
    library.close();
    ASSERT_EQ(library.open(mPath), MapError::None);
  }

  MapLibrary library;

 private:
  QTemporaryDir mDir;
  QString mPath;
};

/// A closed axis-parallel square ring with its lower left corner at (x, y).
inline Ring square(double x, double y, double size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

inline Figure squareArea(double x, double y, double size) {
  return Figure::area(square(x, y, size));
}

/// Adds a square area to a layer and returns its OID (0 on failure).
inline qint64 addSquare(MapLayer layer, double x, double y, double size) {
  return layer.addFigure(squareArea(x, y, size)).first();
}

/// ogrinfo's summary of a file ("" when ogrinfo is not on PATH).
inline QString ogrinfoSummary(const QString& path) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
  if (program.isEmpty()) return {};
  QProcess process;
  process.start(program, {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), path});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace mapengine::test
