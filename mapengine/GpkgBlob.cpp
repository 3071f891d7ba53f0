#include "mapengine/GpkgBlob.h"

#include "mapengine/GdalHandles.h"
#include "mapengine/OgrFigure.h"

#include <QSysInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

namespace mapengine::GpkgBlob {

namespace {

/// Reads WKB (ISO or the old 2.5D flag, byte order per geometry) into a figure.
class WkbReader {
 public:
  WkbReader(const unsigned char* data, size_t size) : mData(data), mEnd(data + size) {}

  bool read(Figure& figure) { return read(&figure, nullptr); }

  // The box of the figure as Figure::bounds() gives it (the outer rings and the points), without
  // building the figure.
  bool box(MapRect& box) { return read(nullptr, &box); }

 private:
  // Reads into the figure (emptied first, its lists' room kept), or (figure nullptr) only grows
  // the box.
  bool read(Figure* figure, MapRect* box) {
    Figure unused;
    Figure& out = figure ? *figure : unused;
    empty(out);
    const bool read = readInto(out, figure ? &out : nullptr, box);
    out.polygons.resize(mPolygons);
    return read;
  }

  // The figure's points and rings cleared, the lists themselves kept for the next figure.
  void empty(Figure& figure) {
    figure.type = EntityType::None;
    figure.points.clear();
    for (Polygon& polygon : figure.polygons) {
      polygon.outer.clear();
      polygon.holes.clear();
    }
    mPolygons = 0;
  }

  // The next polygon of the figure: one kept from a figure before, else a new one.
  Polygon* nextPolygon(Figure* figure) {
    if (!figure) return nullptr;
    if (mPolygons == figure->polygons.size()) figure->polygons.emplace_back();
    return &figure->polygons[mPolygons++];
  }

  bool readInto(Figure& out, Figure* figure, MapRect* box) {
    const std::optional<unsigned> type = header();
    if (!type) return false;
    switch (*type) {
      case 1:
        out.type = EntityType::Point;
        return point(figure ? &out.points : nullptr, box);
      case 2:
        out.type = EntityType::Line;
        return points(figure ? &out.points : nullptr, box);
      case 3:
        out.type = EntityType::Area;
        return polygon(nextPolygon(figure), box);
      case 6: {
        out.type = EntityType::Area;
        std::optional<quint32> count = number();
        if (!count || *count > size_t(mEnd - mData)) return false;
        if (figure) out.polygons.reserve(*count);
        for (quint32 i = 0; i < *count; ++i)
          if (header() != 3u || !polygon(nextPolygon(figure), box)) return false;
        return true;
      }
      default:
        return false;
    }
  }

  std::optional<unsigned> header() {
    if (mEnd - mData < 5) return std::nullopt;
    mSwap = (*mData++ == 0) == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    const std::optional<quint32> raw = number();
    if (!raw) return std::nullopt;
    mDims = 2;
    unsigned type = *raw & 0x0fffffff;
    if (*raw & 0x80000000u) ++mDims;  // old 2.5D flag
    if (*raw & 0x40000000u) ++mDims;
    if (type > 1000) {
      mDims = 2 + (type / 1000 == 1 || type / 1000 == 2 ? 1 : 2);
      type %= 1000;
    }
    return type;
  }
  std::optional<quint32> number() {
    if (mEnd - mData < 4) return std::nullopt;
    quint32 value;
    std::memcpy(&value, mData, 4);
    mData += 4;
    return mSwap ? qbswap(value) : value;
  }
  double coordinate() {
    quint64 raw;
    std::memcpy(&raw, mData, 8);
    mData += 8;
    if (mSwap) raw = qbswap(raw);
    double value;
    std::memcpy(&value, &raw, 8);
    return value;
  }
  // The points go to out, or (out nullptr) into the box when there is one.
  static void keep(std::vector<MapPoint>* out, MapRect* box, const MapPoint& p) {
    if (out)
      out->push_back(p);
    else if (box)
      box->include(p);
  }
  bool point(std::vector<MapPoint>* out, MapRect* box) {
    if (size_t(mEnd - mData) < 8 * mDims) return false;
    const double x = coordinate();
    const double y = coordinate();
    mData += 8 * (mDims - 2);
    if (!std::isnan(x)) keep(out, box, {x, y});  // POINT EMPTY is NaN, NaN
    return true;
  }
  bool points(std::vector<MapPoint>* out, MapRect* box) {
    const std::optional<quint32> count = number();
    if (!count || *count > size_t(mEnd - mData) / (8 * mDims)) return false;
    if (out && !mSwap && mDims == 2) {
      // Plain points in this machine's byte order are a MapPoint list as they stand.
      static_assert(sizeof(MapPoint) == 16 && std::is_trivially_copyable_v<MapPoint>);
      const size_t first = out->size();
      out->resize(first + *count);
      std::memcpy(out->data() + first, mData, 16 * size_t(*count));
      mData += 16 * size_t(*count);
      return true;
    }
    if (out) out->reserve(*count);
    for (quint32 i = 0; i < *count; ++i) {
      const double x = coordinate();
      const double y = coordinate();
      mData += 8 * (mDims - 2);
      keep(out, box, {x, y});
    }
    return true;
  }
  // The holes lie inside the outer ring: the box takes the outer ring only.
  bool polygon(Polygon* out, MapRect* box) {
    const std::optional<quint32> rings = number();
    if (!rings) return false;
    for (quint32 i = 0; i < *rings; ++i)
      if (!points(out ? (i == 0 ? &out->outer : &out->holes.emplace_back()) : nullptr, i == 0 ? box : nullptr))
        return false;
    return true;
  }

  const unsigned char* mData;
  const unsigned char* mEnd;
  bool mSwap = false;
  size_t mDims = 2;
  size_t mPolygons = 0;  // of the figure read into, those holding this figure's rings
};

constexpr int kEnvelopeBytes[8] = {0, 32, 48, 48, 64, -1, -1, -1};

// The figures the direct reader does not read (curves and the like), through OGR.
Figure fromOgrWkb(const unsigned char* wkb, size_t size) {
  OGRGeometry* geometry = nullptr;
  if (OGRGeometryFactory::createFromWkb(wkb, nullptr, &geometry, size) != OGRERR_NONE) return {};
  const OgrGeometryPtr owned(geometry);
  return OgrFigure::fromOgr(owned.get());
}

}  // namespace

Figure toFigure(const unsigned char* data, int size) {
  Figure figure;
  toFigure(data, size, figure);
  return figure;
}

void toFigure(const unsigned char* data, int size, Figure& into) {
  if (!data || size < 8 || data[0] != 'G' || data[1] != 'P') return void(into = {});
  const unsigned flags = data[3];
  if (flags & 0x10) return void(into = {});  // empty geometry
  const int envelope = kEnvelopeBytes[(flags >> 1) & 7];
  if (envelope < 0 || size < 8 + envelope) return void(into = {});
  const unsigned char* wkb = data + 8 + envelope;
  const size_t wkbSize = size_t(size - 8 - envelope);
  if (flags & 0x20) return void(into = fromOgrWkb(wkb, wkbSize));  // an extended geometry
  fromWkb(wkb, wkbSize, into);
}

Figure fromWkb(const unsigned char* wkb, size_t size) {
  Figure figure;
  fromWkb(wkb, size, figure);
  return figure;
}

void fromWkb(const unsigned char* wkb, size_t size, Figure& into) {
  if (!wkb || size == 0) return void(into = {});
  if (!WkbReader(wkb, size).read(into)) into = fromOgrWkb(wkb, size);
}

MapRect wkbBounds(const unsigned char* wkb, size_t size) {
  MapRect box;
  if (!wkb || size == 0) return box;
  if (WkbReader(wkb, size).box(box)) return box;
  return fromOgrWkb(wkb, size).bounds();
}

}  // namespace mapengine::GpkgBlob
