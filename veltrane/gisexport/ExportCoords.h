#pragma once
// Reading the blocks of an area coordinate string (区域坐标) as the GIS export files need them: every
// vertex as longitude and latitude in decimal degrees, packed degrees and Gauss plane pairs converted.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace gisexport {

/// One block of the string: its vertices in the string's order (x longitude, y latitude).
using ExportRing = std::vector<QPointF>;

/// A vertex from its two tokens: each through DmsStr_To_Degree (packed degrees below 1000 become
/// decimal degrees); when both then exceed 10000 the pair is a Gauss plane pair (X, Y with the zone
/// in Y's leading digits) and is replaced by its longitude and latitude.
QPointF exportVertex(const QString& xToken, const QString& yToken);

/// True when the vertex lies inside longitude 65 to 140 and latitude 0 to 80, bounds included.
bool inExportRange(QPointF vertex);

/// The blocks of a string: the block count from the leading token (below 1: no block), per block its
/// point count, the (number, x, y) triples and the four block values; only the very last token of the
/// string may lack its closing comma. nullopt for an empty string and for one that ends before the
/// tokens its counts call for.
std::optional<std::vector<ExportRing>> readExportRings(const QString& coords);

/// A coordinate as the MapGIS text files write it: at least four integer digits and six decimals
/// ("0000.000000"): 116.5 gives "0116.500000".
QString mapGisNumber(double value);

/// A vertex as "x,y" in mapGisNumber form.
QString mapGisPoint(QPointF vertex);

}  // namespace gisexport
