#pragma once
// Maintenance of the layers of the map library and of a map's layer configurations: creation from a
// template layer, renewal of a layer (empty, at its old drawing position, in its old style), the
// clearing of the temporary layers, and the closing steps of every change of a case figure.

#include "forms/coords/MapContext.h"

#include "common/core/db/ReadResults.h"
#include "mapengine/MapLayer.h"

#include <QString>
#include <QStringList>

namespace casecoords {

/// True for a registration layer (采矿申请登记, 采矿申请受理, 划定矿区范围, 国家规划区域), which has an
/// attribute table of the same name (OID, 申请序号).
bool isRegistrationLayer(const QString& name);

/// Creates the layer afresh: the configuration entry of that name is removed from the view's map
/// and the library layer of that name deleted (absent names are ignored), then a new empty layer of
/// the kind is made with the projection type and map scale of a template layer, titled with the
/// trimmed name, and given a configuration entry in the view's map. The template: on the map window
/// 省行政区 when the map shows it, else 采矿申请登记; on other maps (and without a view) 申请 for the
/// plane and 采矿申请登记 for the geographic template kind of the context.
/// The registration layers, and layers that exist in the library file, are made in the file; other
/// new layers (temporary and working ones) in memory. A layer of the kind kept in the library is
/// emptied of its figures instead of deleted and made again (in a server library its table stays:
/// the clerks' roles may not drop or make one), and set as above. An invalid layer when the library
/// refuses.
mapengine::MapLayer Create_Maplayer(forms::MapContext& context, const QString& name, mapengine::EntityType kind,
                                    forms::MapView* view);

/// Makes an area layer of that name anew on the map window's map: empty, at the drawing position and
/// with the drawing style of its old configuration entry (a new entry when it had none). Returns the
/// new layer (invalid when the library refused).
mapengine::MapLayer Renew_Maplayer(forms::MapContext& context, const QString& name);
/// Renew_Maplayer with the library's reason (its own words) when it refused.
db::ReadResult<mapengine::MapLayer> renewLayer(forms::MapContext& context, const QString& name);

/// Removes the temporary layers (Celiang, areaceliang, BB1, PolyORCircle, Note, 查重临时层,
/// ReadFileToSeek) from the map window's map and the library, and renews 勘探申请 and 临时项目.
void Reset_TempMaplayers(forms::MapContext& context);

/// The closing steps of every write or removal of a case figure: the temporary layers reset, the
/// map window's map redrawn, the library committed. False when the library could not commit.
bool finishFigureChange(forms::MapContext& context);

}  // namespace casecoords
