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

/// What a WkbReader reads into: a figure's polygons, kept from figure to figure so that a reader of
/// many makes its lists once.
class IntoFigure {
 public:
  explicit IntoFigure(Figure& figure) : mFigure(figure) {
    mFigure.type = EntityType::None;
    mFigure.points.clear();
    for (Polygon& polygon : mFigure.polygons) {
      polygon.outer.clear();
      polygon.holes.clear();
    }
  }
  ~IntoFigure() { mFigure.polygons.resize(mPolygons); }
  IntoFigure(const IntoFigure&) = delete;
  IntoFigure& operator=(const IntoFigure&) = delete;

  void setType(EntityType type) { mFigure.type = type; }
  std::vector<MapPoint>* points() { return &mFigure.points; }
  void reservePolygons(size_t count) { mFigure.polygons.reserve(count); }
  // The outer ring opens the next polygon: one kept from a figure before, else a new one.
  std::vector<MapPoint>* ring(bool outer) {
    if (!outer) return &mFigure.polygons[mPolygons - 1].holes.emplace_back();
    if (mPolygons == mFigure.polygons.size()) mFigure.polygons.emplace_back();
    return &mFigure.polygons[mPolygons++].outer;
  }
  void ringRead(size_t) {}

 private:
  Figure& mFigure;
  size_t mPolygons = 0;  // those holding this figure's rings
};

/// What a WkbReader reads into: one list of points and the sizes of the rings.
class IntoFlatFigure {
 public:
  explicit IntoFlatFigure(FlatFigure& figure) : mFigure(figure) { mFigure.clear(); }

  void setType(EntityType type) { mFigure.type = type; }
  std::vector<MapPoint>* points() { return &mFigure.points; }
  void reservePolygons(size_t) {}
  std::vector<MapPoint>* ring(bool) { return &mFigure.points; }
  void ringRead(size_t count) { mFigure.ringSizes.push_back(int(count)); }

 private:
  FlatFigure& mFigure;
};

/// What a WkbReader reads into when only the box is wanted: nothing.
struct IntoNothing {
  void setType(EntityType) {}
  std::vector<MapPoint>* points() { return nullptr; }
  void reservePolygons(size_t) {}
  std::vector<MapPoint>* ring(bool) { return nullptr; }
  void ringRead(size_t) {}
};

/// Reads WKB (ISO or the old 2.5D flag, byte order per geometry) into what Into gives (see above),
/// and the box of the figure as Figure::bounds() gives it (the outer rings and the points) when
/// one is asked for.
template <typename Into>
class WkbReader {
 public:
  WkbReader(const unsigned char* data, size_t size, Into& into, MapRect* box = nullptr)
      : mData(data), mEnd(data + size), mInto(into), mBox(box) {}

  bool read() {
    const std::optional<unsigned> type = header();
    if (!type) return false;
    switch (*type) {
      case 1:
        mInto.setType(EntityType::Point);
        return point();
      case 2:
        mInto.setType(EntityType::Line);
        return line();
      case 3:
        mInto.setType(EntityType::Area);
        return polygon();
      case 6: {
        mInto.setType(EntityType::Area);
        std::optional<quint32> count = number();
        if (!count || *count > size_t(mEnd - mData)) return false;
        mInto.reservePolygons(*count);
        for (quint32 i = 0; i < *count; ++i)
          if (header() != 3u || !polygon()) return false;
        return true;
      }
      default:
        return false;
    }
  }

 private:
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
  bool point() {
    if (size_t(mEnd - mData) < 8 * mDims) return false;
    const double x = coordinate();
    const double y = coordinate();
    mData += 8 * (mDims - 2);
    std::vector<MapPoint>* out = mInto.points();
    size_t kept = 0;
    if (!std::isnan(x)) {  // POINT EMPTY is NaN, NaN
      if (out) out->push_back({x, y});
      if (mBox) mBox->include(MapPoint{x, y});
      kept = 1;
    }
    mInto.ringRead(kept);
    return true;
  }
  bool line() {
    if (!points(mInto.points(), mBox)) return false;
    mInto.ringRead(mRead);
    return true;
  }
  // The holes lie inside the outer ring: the box takes the outer ring only.
  bool polygon() {
    const std::optional<quint32> rings = number();
    if (!rings) return false;
    for (quint32 i = 0; i < *rings; ++i) {
      if (!points(mInto.ring(i == 0), i == 0 ? mBox : nullptr)) return false;
      mInto.ringRead(mRead);
    }
    return true;
  }
  // Appends a list of points to out (when there is one) and grows the box (when there is one).
  bool points(std::vector<MapPoint>* out, MapRect* box) {
    const std::optional<quint32> count = number();
    if (!count || *count > size_t(mEnd - mData) / (8 * mDims)) return false;
    mRead = *count;
    const size_t first = out ? out->size() : 0;
    if (out && !mSwap && mDims == 2) {
      // Plain points in this machine's byte order are a MapPoint list as they stand.
      static_assert(sizeof(MapPoint) == 16 && std::is_trivially_copyable_v<MapPoint>);
      out->resize(first + *count);
      std::memcpy(out->data() + first, mData, 16 * size_t(*count));
      mData += 16 * size_t(*count);
      if (box)
        for (size_t i = first; i < out->size(); ++i) box->include((*out)[i]);
      return true;
    }
    if (out) out->reserve(first + *count);
    for (quint32 i = 0; i < *count; ++i) {
      const double x = coordinate();
      const double y = coordinate();
      mData += 8 * (mDims - 2);
      if (out) out->push_back({x, y});
      if (box) box->include(MapPoint{x, y});
    }
    return true;
  }

  const unsigned char* mData;
  const unsigned char* mEnd;
  Into& mInto;
  MapRect* mBox;
  bool mSwap = false;
  size_t mDims = 2;
  size_t mRead = 0;  // the points of the list read last
};

constexpr int kEnvelopeBytes[8] = {0, 32, 48, 48, 64, -1, -1, -1};

// The figures the direct reader does not read (curves and the like), through OGR.
Figure fromOgrWkb(const unsigned char* wkb, size_t size) {
  OGRGeometry* geometry = nullptr;
  if (OGRGeometryFactory::createFromWkb(wkb, nullptr, &geometry, size) != OGRERR_NONE) return {};
  const OgrGeometryPtr owned(geometry);
  return OgrFigure::fromOgr(owned.get());
}

/// The WKB of a blob: where it starts and its size, and whether it is an extended geometry (which
/// only OGR reads); nullopt for an empty, damaged or unknown blob.
struct BlobWkb {
  const unsigned char* wkb;
  size_t size;
  bool extended;
};
std::optional<BlobWkb> wkbOf(const unsigned char* data, int size) {
  if (!data || size < 8 || data[0] != 'G' || data[1] != 'P') return std::nullopt;
  const unsigned flags = data[3];
  if (flags & 0x10) return std::nullopt;  // empty geometry
  const int envelope = kEnvelopeBytes[(flags >> 1) & 7];
  if (envelope < 0 || size < 8 + envelope) return std::nullopt;
  return BlobWkb{data + 8 + envelope, size_t(size - 8 - envelope), (flags & 0x20) != 0};
}

bool readWkb(const unsigned char* wkb, size_t size, Figure& into) {
  IntoFigure figure(into);
  return WkbReader(wkb, size, figure).read();
}

}  // namespace

Figure toFigure(const unsigned char* data, int size) {
  Figure figure;
  toFigure(data, size, figure);
  return figure;
}

void toFigure(const unsigned char* data, int size, Figure& into) {
  const std::optional<BlobWkb> wkb = wkbOf(data, size);
  if (!wkb) return void(into = {});
  if (wkb->extended) return void(into = fromOgrWkb(wkb->wkb, wkb->size));
  fromWkb(wkb->wkb, wkb->size, into);
}

void toFlatFigure(const unsigned char* data, int size, FlatFigure& into) {
  const std::optional<BlobWkb> wkb = wkbOf(data, size);
  if (!wkb) return into.clear();
  if (!wkb->extended && wkb->size > 0) {
    IntoFlatFigure flat(into);
    if (WkbReader(wkb->wkb, wkb->size, flat).read()) return;
  }
  into.assign(fromOgrWkb(wkb->wkb, wkb->size));
}

Figure fromWkb(const unsigned char* wkb, size_t size) {
  Figure figure;
  fromWkb(wkb, size, figure);
  return figure;
}

void fromWkb(const unsigned char* wkb, size_t size, Figure& into) {
  if (!wkb || size == 0) return void(into = {});
  if (!readWkb(wkb, size, into)) into = fromOgrWkb(wkb, size);
}

MapRect wkbBounds(const unsigned char* wkb, size_t size) {
  MapRect box;
  if (!wkb || size == 0) return box;
  IntoNothing nothing;
  if (WkbReader(wkb, size, nothing, &box).read()) return box;
  return fromOgrWkb(wkb, size).bounds();
}

}  // namespace mapengine::GpkgBlob
