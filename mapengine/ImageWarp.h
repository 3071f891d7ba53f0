#pragma once
// Warps a raster image onto longitude and latitude (Krassovsky 1940): its pixels map affinely onto
// the plane of an image projection, and every pixel of the result takes the colour of the source
// pixel at its place (nearest neighbour); outside the image the result is transparent. The result
// is a PNG, about as many pixels as the source.

#include "mapengine/ImageProjection.h"

#include <QString>
#include <array>
#include <optional>

namespace mapengine {

/// Plane coordinates of a pixel (column c, row r): x = t[0] + c·t[1] + r·t[2], y = t[3] + c·t[4] + r·t[5].
using GeoTransform = std::array<double, 6>;

/// The affine mapping that takes three pixel positions onto three points exactly; nullopt when the
/// pixel positions or the points lie on a line.
std::optional<GeoTransform> affineThrough(const std::array<MapPoint, 3>& pixels, const std::array<MapPoint, 3>& points);

/// Warps the raster at source, placed on the projection's plane by pixelToPlane, and writes the
/// result to target. Gives the result's own transform (pixels to degrees); nullopt, with nothing
/// left at target, when the source does not open, part of the image has no longitude and latitude,
/// or GDAL fails.
std::optional<GeoTransform> warpToGeographic(const QString& source, const GeoTransform& pixelToPlane,
                                             const ImageProjection& projection, const QString& target);

}  // namespace mapengine
