#pragma once
// The names of the layers and compound maps that the programs expect to find in a library, as a new
// one holds them (EmptyLibrary.h).

#include <QString>
#include <QStringList>

namespace mapengine::EmptyLibrary {

/// The registration layers, each with an attribute table of the same name ("OID", "申请序号").
QStringList registrationLayers();  // 采矿申请登记, 采矿申请受理, 划定矿区范围, 国家规划区域
/// The district layers, each with an attribute table ("OID", "geo_code", "NAME").
QStringList districtLayers();  // 省行政区, 地区级行政区, 县行政区
/// The Gauss-plane template layer (申请); the geographic template is 采矿申请登记.
QString planeTemplateLayer();
QString geographicTemplateLayer();
/// The compound maps: "项目范围" (the main window's hidden map) and "矿业权图" (the map window's).
QString projectMap();
QString rightsMap();

}  // namespace mapengine::EmptyLibrary
