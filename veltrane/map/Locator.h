#pragma once
// Locating a place of a district layer or a mining right by (part of) its name: the first match
// in the table's order is shown and highlighted, and becomes the return view (复位) unless it is a
// settlement point. Names are bound as LIKE patterns ("%" typed by the user still widens the
// search; a quote is just a character).

#include "common/core/db/ReadResults.h"
#include "mapengine/MapTypes.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace mapwindow {
struct MapQueryContext;
}

namespace Locator {

/// The layers of each mode, the first preselected.
QStringList placeLayers();  // 省行政区, 地区级行政区, 县行政区, 乡镇居民点
QStringList rightLayers();  // 采矿申请登记, 国家规划区域, 划定矿区范围
/// The name column of a right layer (矿山名称, 区域名称, 矿区名称); empty for another layer.
QString nameColumn(const QString& rightLayer);

/// The OID of the first place of the layer whose NAME contains the name; nullopt when none; the
/// failure when it cannot be read.
db::ReadResult<std::optional<qint64>> findPlace(const mapwindow::MapQueryContext& context, const QString& layer,
                                                const QString& name);
/// The OID of the figure of the first right whose name column contains the name; nullopt when
/// there is none or the first match has no figure; the failure when it cannot be read.
db::ReadResult<std::optional<qint64>> findRight(const mapwindow::MapQueryContext& context, const QString& layer,
                                                const QString& name);

}  // namespace Locator
