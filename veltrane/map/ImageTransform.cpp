/*
 * Turns the raw texts of the transform window into a checked ImageTransformInput and passes it on
 * to the map engine. The order is read, then setUp on a projection object, then apply with the
 * same input and that object.
 */
#include "veltrane/map/ImageTransform.h"

#include "common/core/runtime/VbNumbers.h"
#include "mapengine/CompoundMap.h"

#include <limits>

namespace mapwindow {

const std::vector<ProjectionChoice>& ImageTransform::projections() {
  static const std::vector<ProjectionChoice> list = {
      {QStringLiteral("无投影"), 0},
      {QStringLiteral("自动投影"), 1},
      {QStringLiteral("等角圆柱"), 1000},
      {QStringLiteral("等距离圆柱"), 1001},
      {QStringLiteral("等面积圆柱"), 1002},
      {QStringLiteral("等角圆锥"), 2000},
      {QStringLiteral("等距离圆锥"), 2001},
      {QStringLiteral("等面积圆锥"), 2002},
      {QStringLiteral("方位等角"), 3000},
      {QStringLiteral("方位等距离"), 3001},
      {QStringLiteral("方位等面积"), 3002},
      {QStringLiteral("方位日癸"), 3003},
      {QStringLiteral("方位正射"), 3004},
      {QStringLiteral("方位平射"), 3005},
      {QStringLiteral("方位Bona"), 3006},
      {QStringLiteral("方位Eckert"), 3007},
      {QStringLiteral("方位HammerAitoff"), 3008},
      {QStringLiteral("方位Mollweide"), 3009},
      {QStringLiteral("方位Sanson"), 3010},
      {QStringLiteral("方位SOM"), 3011},
      {QStringLiteral("高斯-克吕格"), 4000},
      {QStringLiteral("高斯-DLC"), 4001},
      {QStringLiteral("高斯-UTM"), 4002},
  };
  return list;
}

std::optional<ImageTransformInput> ImageTransform::read(const QStringList& coordinates, const QString& projectionText,
                                                        const QString& scale) {
  // The count must be checked first, because the loop below reads the indexes 0 to 11 without
  // looking at the size.
  if (coordinates.size() != 12 || projectionText.isEmpty() || !vb::isNumeric(scale)) return std::nullopt;
  for (const QString& text : coordinates)
    if (!vb::isNumeric(text)) return std::nullopt;
  // Rounding is done in double and the range tested before the cast, since converting a double
  // that does not fit into qint32 is undefined. Halves go to the even neighbour: 2501.5 gives
  // 2502.
  const double rounded = vb::roundHalfEven(vb::val(scale));
  if (rounded > std::numeric_limits<qint32>::max() || rounded < std::numeric_limits<qint32>::min()) return std::nullopt;
  ImageTransformInput input;
  // Each control point takes four texts in a row: for k = 1 the pixel comes from 4 and 5 and the
  // map point from 6 and 7.
  for (int k = 0; k < 3; ++k) {
    input.pixels[k] = {vb::val(coordinates[4 * k]), vb::val(coordinates[4 * k + 1])};
    input.mapPoints[k] = {vb::val(coordinates[4 * k + 2]), vb::val(coordinates[4 * k + 3])};
  }
  // -1 marks a text that matches no entry. 0 cannot serve for that, as it is the code of 无投影; a
  // new entry must therefore not have a negative code.
  input.projection = -1;
  for (const ProjectionChoice& choice : projections())
    if (choice.text == projectionText) input.projection = choice.code;
  if (input.projection < 0) return std::nullopt;
  input.scale = qint32(rounded);
  return input;
}

// Only the map points and the scale shape the projection; the pixel positions come in with apply.
bool ImageTransform::setUp(mapengine::ImageProjection& projection, const ImageTransformInput& input) {
  return projection.setup(input.projection, input.mapPoints, input.scale);
}

bool ImageTransform::apply(mapengine::CompoundMap& map, const QString& layer, const ImageTransformInput& input,
                           const mapengine::ImageProjection& projection) {
  return map.georeference(layer, input.pixels, input.mapPoints, projection);
}

}  // namespace mapwindow
