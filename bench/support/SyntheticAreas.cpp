/*
 * Makes random area figures from a seed and draws them into a map layer. One Random runs through
 * the whole of makeAreaFigures, so each draw shifts those after it: adding, removing or reordering
 * a draw changes the figures that follow for the same seed. drawAreaFigures takes the finished
 * figures and stores them in one batch, with the OIDs in the order of the figures.
 */
#include "bench/support/SyntheticAreas.h"

#include "mapengine/MapLibrary.h"

#include <cmath>
#include <numbers>

namespace bench {

namespace {

/// SplitMix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(quint64 seed) : mState(seed) {}
  quint64 next() {
    quint64 z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double unit() { return double(next() >> 11) * 0x1.0p-53; }
  double between(double low, double high) { return low + (high - low) * unit(); }
  // n has to be above 0, as it is the divisor of the remainder.
  int below(int n) { return int(next() % quint64(n)); }

 private:
  quint64 mState;
};

constexpr double kMetresPerDegreeLat = 110900;

/// A star-shaped ring about a centre: corners at rising angles, each at 70 to 100 % of the radius,
/// so it never crosses itself.
mapengine::Ring starBlock(Random& random, mapengine::MapPoint centre, double radiusMetres) {
  const int corners = 5 + random.below(4);
  // A degree of longitude shrinks with the cosine of the latitude: at 27 degrees it is about 98
  // 800 m. Without this the blocks would come out squeezed from east to west.
  const double metresPerDegreeLon = kMetresPerDegreeLat * std::cos(centre.y * std::numbers::pi / 180);
  const double start = random.between(0, 2 * std::numbers::pi);
  mapengine::Ring ring;
  for (int i = 0; i < corners; ++i) {
    // Each corner keeps to the middle 80 % of its own sector. With 5 corners a sector is 72
    // degrees, so neighbours are 14.4 to 129.6 degrees apart: they never coincide, and the gap
    // stays below 180 degrees, which keeps the centre inside.
    const double angle = start + 2 * std::numbers::pi * (i + random.between(0.1, 0.9)) / corners;
    const double r = radiusMetres * random.between(0.7, 1.0);
    ring.push_back(
        {centre.x + r * std::cos(angle) / metresPerDegreeLon, centre.y + r * std::sin(angle) / kMetresPerDegreeLat});
  }
  // The first corner is repeated to close the ring, so 5 corners make 6 points.
  ring.push_back(ring.front());
  return ring;
}

mapengine::MapPoint ringCentre(const mapengine::Ring& ring) {
  return mapengine::Figure::area(ring).bounds().centre();
}

}  // namespace

int areaCount() {
  // Text that is not a number reads as 0 and so gives the default, as a negative value does.
  static const int count =
      qEnvironmentVariableIntValue("MRR_BENCH_AREAS") > 0 ? qEnvironmentVariableIntValue("MRR_BENCH_AREAS") : 100000;
  return count;
}

std::vector<AreaFigure> makeAreaFigures(int count, quint64 seed, double overlapShare, const AreaExtent& extent) {
  Random random(seed);
  std::vector<AreaFigure> figures;
  // A negative count would turn into a huge size_t without the max.
  figures.reserve(size_t(std::max(0, count)));
  for (int n = 0; n < count; ++n) {
    mapengine::MapPoint centre{random.between(extent.west, extent.east), random.between(extent.south, extent.north)};
    // The first figure has no earlier one to lie on. Later ones shift by up to 0.003 degrees,
    // about 333 m from south to north.
    if (!figures.empty() && random.unit() < overlapShare) {
      const mapengine::MapPoint earlier = ringCentre(figures[size_t(random.below(int(figures.size())))].blocks.front());
      centre = {earlier.x + random.between(-0.003, 0.003), earlier.y + random.between(-0.003, 0.003)};
    }
    AreaFigure figure;
    // About 80 % of the areas get one block, 10 % two and 10 % three.
    const int blocks = 1 + (random.unit() < 0.2 ? 1 + random.below(2) : 0);
    for (int b = 0; b < blocks; ++b) {
      const mapengine::MapPoint at = b == 0 ? centre
                                            : mapengine::MapPoint{centre.x + random.between(-0.025, 0.025),
                                                                  centre.y + random.between(-0.02, 0.02)};
      figure.blocks.push_back(starBlock(random, at, random.between(150, 800)));
    }
    figures.push_back(std::move(figure));
  }
  return figures;
}

std::vector<qint64> drawAreaFigures(mapengine::MapLibrary& library, const QString& layerName,
                                    const std::vector<AreaFigure>& figures) {
  mapengine::MapLayer layer = library.layer(layerName);
  if (!layer.isValid()) return {};
  std::vector<qint64> oids;
  oids.reserve(figures.size());
  // The early returns below leave this batch without a commit.
  mapengine::MapLibrary::Batch batch(library);
  for (const AreaFigure& figure : figures) {
    mapengine::PointList points;
    QVector<int> parts;
    for (const mapengine::Ring& block : figure.blocks) {
      for (const mapengine::MapPoint& p : block) points.add(p);
      // The points of all blocks lie in one list and parts tells them apart: blocks of 6 and 8
      // points give 14 points and the parts 6, 8. The closing point is counted.
      parts.append(int(block.size()));
    }
    const mapengine::AddResult polygons = layer.addPolygons(points, parts);
    if (!polygons.ok()) return {};
    if (polygons.oids.count() == 1) {
      oids.push_back(polygons.first());
      continue;
    }
    // Several polygons are joined so that the figure still answers to a single OID.
    const mapengine::AddResult compound = layer.createCompound(polygons.oids);
    if (!compound.ok()) return {};
    oids.push_back(compound.first());
  }
  if (batch.commit() != mapengine::MapError::None) return {};
  return oids;
}

}  // namespace bench
