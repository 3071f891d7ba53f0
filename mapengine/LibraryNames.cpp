/*
 * Gives the fixed names of layers and compound maps, partly from the shared schema constants. The
 * geographic template is also the first registration layer, so both functions must keep using the
 * same constant.
 */
#include "mapengine/LibraryNames.h"

#include "common/core/db/SchemaNames.h"

namespace mapengine::EmptyLibrary {

QStringList registrationLayers() {
  return {schema::kRegisterTable, QStringLiteral("采矿申请受理"), schema::kDelineationTable,
          schema::kPlanningAreaTable};
}

QStringList districtLayers() {
  return {QStringLiteral("省行政区"), QStringLiteral("地区级行政区"), QStringLiteral("县行政区")};
}

QString planeTemplateLayer() {
  return QStringLiteral("申请");
}

QString geographicTemplateLayer() {
  return schema::kRegisterTable;
}

QString projectMap() {
  return QStringLiteral("项目范围");
}

QString rightsMap() {
  return QStringLiteral("矿业权图");
}

}  // namespace mapengine::EmptyLibrary
