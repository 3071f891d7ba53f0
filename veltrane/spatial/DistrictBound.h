#pragma once
// The district containment check: whether the area of a case lies inside an administrative
// district, whose figure (one polygon or a compound entity of several) stands in a district layer of
// the map library (省行政区, 地区级行政区, 县行政区) with its code in the layer's attribute table
// (OID, geo_code). A district is looked up and prepared once and then tests any number of areas.
//
// An area lies inside when one single polygon of the district covers all its blocks; the boundary
// belongs to the district (an area along the border passes). Several polygons of a district are not
// joined: an area straddling two of them does not pass.

#include "common/core/db/DbError.h"
#include "mapengine/GeosHandles.h"

#include <QString>
#include <vector>

namespace db {
class Connection;
}
namespace mapengine {
class MapLibrary;
}

namespace spatial {

/// The district layer of a six-digit code: 省行政区 when characters 3 to 6 are "0000", 地区级行政区 when
/// characters 5 to 6 are "00", else 县行政区.
QString districtLayerOf(qint32 code);

/// The licence prefix of a district code: the first 2 characters for a province, 4 for a
/// prefecture, the whole text for a county.
QString districtPrefixOf(qint32 code);

class DistrictBound {
 public:
  enum class Status {
    Found,       // the district's figure is prepared
    NoTable,     // the district layer's attribute table is missing
    NoFigure,    // no row of the layer bears the code
    National,    // the code 100000: no district, nothing is checked
    ReadFailed,  // the layer's attribute table could not be read (readFailure)
  };

  /// Draw_District_Bound, once: finds the district's figure and prepares its polygons.
  static DistrictBound prepare(const mapengine::MapLibrary& library, db::Connection& mapDb, qint32 code);

  Status status() const { return mStatus; }
  /// The failure of the read, for ReadFailed.
  const db::DbResult& readFailure() const { return mRead; }
  qint32 code() const { return mCode; }
  /// The entity the attribute row names reports itself invalid ("实体非法"): no polygon to test.
  bool invalidEntity() const { return mInvalidEntity; }
  /// "行政区【code】图形面元未生成！"
  QString missingText() const;

  /// Check_In_District on the prepared district: true when a polygon of it covers the area, and
  /// also when the district was not found (Status other than Found); false when it was found and no
  /// polygon covers the area, or the area makes no figure.
  bool contains(const QString& areaCoord) const;

 private:
  Status mStatus = Status::NoFigure;
  db::DbResult mRead;
  qint32 mCode = 0;
  bool mInvalidEntity = false;
  std::vector<mapengine::GeosGeometryPtr> mPolygons;
  std::vector<mapengine::GeosPreparedPtr> mPrepared;
};

}  // namespace spatial
