#pragma once
// The figure of one case in the registration layer named like its table, tied to the case by a row
// (OID, 申请序号 as text) of the attribute table of the same name. A figure and its row are written
// and removed together in one unit of work (the caller's, when one is open): no row without a figure,
// no figure without a row. Every change ends with the temporary layers cleared, the map window
// redrawn and the library committed.

#include "common/core/ui/Message.h"
#include "forms/coords/MapContext.h"

#include <QString>

namespace casecoords {

enum class ProjectMapStatus {
  Written,   // the new figure and its row are stored (the old ones, if any, are gone)
  NoFigure,  // the case has no coordinates: no figure and no row (an old figure was removed)
  Declined,  // the user kept the existing figure: nothing changed
  Refused,   // the coordinates make no sound figure: reported, nothing changed
  Failed     // the case, the layer or a database refused: reported, nothing changed
};

struct ProjectMapResult {
  ProjectMapStatus status = ProjectMapStatus::Failed;
  qint64 oid = 0;   // the new figure (Written)
  QString message;  // Refused and Failed: what was shown

  bool isStored() const { return status == ProjectMapStatus::Written || status == ProjectMapStatus::NoFigure; }
};

/// Writes the figure of case 申请序号 of a registration table (采矿申请登记, 采矿申请受理, 划定矿区范围,
/// 国家规划区域) from its 区域坐标 into the layer of that name. When the case has a figure already, asks
/// "该项目图形已存在，是否覆盖？" first. For 采矿申请登记 (a completed new registration) the case's
/// figure and row leave 采矿申请受理. The question, the refusals and the failures go to ask.
ProjectMapResult Write_ProjectMap(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask);

/// Removes the figure of case 申请序号 from the layer named like the table, with its members and its
/// attribute row. True when done (also when the case had none); false after telling ask the failure.
bool Delete_ProjectMap(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask);

}  // namespace casecoords
