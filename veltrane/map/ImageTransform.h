#pragma once
// The placing of an image layer by three control points (图象坐标转换), without widgets: the input
// check of the twelve coordinates, the projection choice and the scale, the set-up of the projection
// object, and the hand-over of the three pairs to the map, which places the image exactly on the
// projection's plane and warps it to longitude and latitude (as it stands under 无投影).

#include "mapengine/ImageProjection.h"
#include "mapengine/MapTypes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace mapengine {
class CompoundMap;
}

namespace mapwindow {

struct ProjectionChoice {
  QString text;
  int code = 0;
};

struct ImageTransformInput {
  std::array<mapengine::MapPoint, 3> pixels;     // 原X坐标, 原Y坐标 of control points 1 to 3
  std::array<mapengine::MapPoint, 3> mapPoints;  // 新X坐标 (longitude), 新Y坐标 (latitude)
  int projection = 1002;
  qint32 scale = 10000;
};

class ImageTransform {
 public:
  /// The projection types in list order with their codes; 等面积圆柱 (1002) is the opening choice.
  static const std::vector<ProjectionChoice>& projections();

  /// The input as the window's boxes hold it (twelve coordinates, point by point: x, y, longitude,
  /// latitude), the projection list's text and the scale. Nothing when a box holds no number, no
  /// projection is chosen or the scale is no number or does not fit in 32 bits (it rounds half to
  /// even: 2500.5 gives 2500).
  static std::optional<ImageTransformInput> read(const QStringList& coordinates, const QString& projectionText,
                                                 const QString& scale);

  /// Sets up the projection object with the projection type, the three map points and the scale;
  /// false when it cannot be set up (a scale below 1, points that are no longitude and latitude).
  static bool setUp(mapengine::ImageProjection& projection, const ImageTransformInput& input);

  /// Places the layer by the three pairs in the projection; false, the layer unchanged, when the
  /// map refuses (no image layer, projection not set up, points on a line, no warp possible).
  static bool apply(mapengine::CompoundMap& map, const QString& layer, const ImageTransformInput& input,
                    const mapengine::ImageProjection& projection);
};

}  // namespace mapwindow
