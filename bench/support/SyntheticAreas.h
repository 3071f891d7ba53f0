#pragma once
// Synthetic mining-area figures for the map benchmarks: one to three blocks each, in decimal degrees,
// inside one province, a share of them laid over an earlier area. The same count and seed always
// give the same figures, on every platform (no standard-library distributions are used).

#include "mapengine/MapTypes.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace mapengine {
class MapLibrary;
}

namespace bench {

/// The figure of one area: its blocks as closed rings (x longitude, y latitude).
struct AreaFigure {
  std::vector<mapengine::Ring> blocks;
};

/// Where the areas lie: by default the province of the synthetic register (RegisterGenerator).
struct AreaExtent {
  double west = 108.8;
  double east = 114.2;
  double south = 24.6;
  double north = 30.1;
};

/// The number of areas a map benchmark draws: 100 000, or MRR_BENCH_AREAS when set (above 0).
int areaCount();

/// count figures. Each block is a star-shaped polygon of 5 to 8 corners, 300 m to 1.6 km across;
/// the blocks of one area lie within about 3 km of each other. overlapShare (0 to 1) of the areas
/// are centred on an earlier area's first block, so that they overlap it.
std::vector<AreaFigure> makeAreaFigures(int count, quint64 seed = 1, double overlapShare = 0.1,
                                        const AreaExtent& extent = {});

/// Draws figures into a layer of an open library in one write: one area entity per block, and a
/// compound entity for an area of several blocks. Returns one OID per figure (the polygon or the
/// compound entity); empty when the layer is missing or the write fails.
std::vector<qint64> drawAreaFigures(mapengine::MapLibrary& library, const QString& layerName,
                                    const std::vector<AreaFigure>& figures);

}  // namespace bench
