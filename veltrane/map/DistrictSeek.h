#pragma once
// The query engine of the map window: finds the figures of the registration layers (and of the
// first remote layer) in a query area and writes them as hits to kyqwk.txt, in the layer order
// 采矿申请登记, 采矿申请受理, 国家规划区域, 划定矿区范围, then the remote layer; also the name of a
// picked figure and the removal of temporary layers.

#include "common/core/db/ReadResults.h"
#include "veltrane/map/MapQueryContext.h"

#include "mapengine/MapLayer.h"
#include "mapengine/MapTypes.h"
#include "mapengine/OidList.h"

#include <QStringList>

namespace DistrictSeek {

/// The searched registration layers in the order of their hits.
QStringList searchedLayers();
/// The district layers whose figures the district query accepts.
QStringList districtLayers();
/// The first layer of the library whose name begins with "远程" and is longer than four
/// characters; invalid when there is none.
mapengine::MapLayer remoteLayer(const mapengine::MapLibrary& library);

/// Searches an area (in the layers' coordinates): figures inside it. False when the hit file
/// could not be written; the failure when the hits' rows cannot be read (nothing is written then).
db::ReadResult<bool> searchArea(const mapwindow::MapQueryContext& context, const mapengine::Figure& area);
/// Searches a circle: figures coming within radiusMetres of the centre.
db::ReadResult<bool> searchRadius(const mapwindow::MapQueryContext& context, const mapengine::MapPoint& centre,
                                  double radiusMetres);

enum class DistrictResult {
  Written,      // the district's figures were searched and the file written
  NotDistrict,  // the figure is no district figure ("请点行政区域！")
  NoRow         // the district figure has no attribute row; nothing happened
};
/// Seek_By_District on the figure of the last selection; the failure when a row cannot be read.
db::ReadResult<DistrictResult> Seek_By_District(const mapwindow::MapQueryContext& context, qint64 oid);

/// The lines of the hits of a registration layer: layer + "," + 申请序号 of the attribute row; a
/// figure without a row or with a Null 申请序号 gives none. The failure when the rows cannot be read.
db::ReadResult<QStringList> Write_SeekResult(const mapwindow::MapQueryContext& context, const mapengine::OidList& oids);
/// The lines of remote hits: layer + "," + OID.
QStringList Write_RemoteSeekResult(const mapwindow::MapQueryContext& context, const mapengine::OidList& oids);

/// The name of a picked figure (the case row's name for the three registration layers, the
/// attribute row's NAME otherwise); empty when none is found (the window then shows "未设置"); the
/// failure when a row cannot be read.
db::ReadResult<QString> Show_EntityName(const mapwindow::MapQueryContext& context, qint64 oid);

/// Takes a layer out of the map and deletes it from the library (absent names are ignored).
void Remove_TempLayer(const mapwindow::MapQueryContext& context, const QString& layerName);

}  // namespace DistrictSeek
