#pragma once
// The drawing configuration of one layer in a compound map: visibility, display scale range,
// drawing style, annotation styles, and for image layers the raster file and its georeferencing.
// Plain values; CompoundMap stores them in the library.

#include "mapengine/ImageProjection.h"
#include "mapengine/MapTypes.h"

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <array>

namespace mapengine {

/// How the figures of a layer are drawn.
struct DrawingStyle {
  int styleCode = 0;  // the callers' own style code (kind of line or symbol)
  QColor lineColour = QColor(0, 0, 0);
  double lineWidth = 1;  // in pixels on the screen
  QColor fillColour = QColor(255, 255, 255);
  int fillStyle = 1;      // 0 no fill, 1 solid, larger values hatchings
  int symbol = 0;         // symbol number of point figures
  double symbolSize = 3;  // millimetres
  bool showOutline = true;
  bool showFill = true;

  QJsonObject toJson() const;
  static DrawingStyle fromJson(const QJsonObject& json);
  friend bool operator==(const DrawingStyle&, const DrawingStyle&) = default;
};

/// A style of texts attached to point entities of a layer.
struct AnnotationStyle {
  QString fontName;
  double size1 = 0;  // the two size values the callers pass (height and width)
  double size2 = 0;
  QColor colour = QColor(0, 0, 0);
  int placement = 0;  // placement code relative to the point
  bool enabled = true;
  QMap<qint64, QString> texts;  // OID of a point entity → text shown there

  QJsonObject toJson() const;
  static AnnotationStyle fromJson(const QJsonObject& json);
  friend bool operator==(const AnnotationStyle&, const AnnotationStyle&) = default;
};

struct LayerConfig {
  QString name;  // the library layer's name (or the image layer's)
  bool visible = true;
  bool usable = true;
  double minScale = 0;  // display scale range (scale denominators); drawn when min <= scale <= max
  double maxScale = 1e12;
  DrawingStyle style;
  QMap<QString, AnnotationStyle> annotations;
  bool image = false;          // an image layer: a raster file, no library layer
  QString imagePath;           // the raster drawn: the file added, or its warped copy once georeferenced
  QString sourcePath;          // the raster file added
  ImageProjection projection;  // the projection the image was georeferenced in
  /// Map coordinates of a pixel (column c, row r): x = t[0] + c·t[1] + r·t[2], y = t[3] + c·t[4] + r·t[5].
  std::array<double, 6> geoTransform{0, 1, 0, 0, 0, -1};

  QJsonObject toJson() const;
  static LayerConfig fromJson(const QJsonObject& json);
  friend bool operator==(const LayerConfig&, const LayerConfig&) = default;
};

}  // namespace mapengine
