#pragma once
// The rebuild of a registration layer from its registration table: all figures and attribute rows
// are replaced by one figure per row that has coordinates.

#include "forms/coords/MapContext.h"
#include "veltrane/coords/ImportProgress.h"

#include "common/core/db/Recordset.h"

#include <QString>

namespace casecoords {

/// Rebuilds the layer (a registration layer; its attribute table has the same name) from rows of its
/// registration table carrying 申请序号, 区域坐标 and, except for 国家规划区域, 项目类型. Rows of kind
/// (项目类型, 100 for 国家规划区域) 0 or less are passed over; a row without coordinates, or whose
/// coordinates make no sound figure, is reported and passed over. The layer is renewed at its old
/// drawing position and style and bound to its attribute table. progress (may be null) counts the
/// rows up to at most 32767. The library and the attribute table are one unit of work, written all or
/// nothing: when either refuses, the old layer and rows stay and false is returned after a message.
bool Import_TableToLayer(forms::MapContext& context, const db::Recordset& rows, const QString& layerName,
                         ImportProgress* progress);

}  // namespace casecoords
