#pragma once
// The figure of one case in the registration layer named like its table, tied to the case by a row
// (OID, 申请序号 as text) of the attribute table of the same name. A figure and its row are written
// and removed together in one unit of work (the caller's, when one is open): no row without a figure,
// no figure without a row. Every change ends with the temporary layers cleared, the map window
// redrawn and the library committed.

#include "common/core/ui/Message.h"
#include "forms/coords/MapContext.h"

#include <QString>
#include <optional>

namespace mapengine {
class UnitOfWork;
}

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

/// The question asked before a case's figure is replaced: "该项目图形已存在，是否覆盖？"; 是 replaces it.
ui::Message figureOverwriteQuestion();

/// Whether the case has a figure in the layer named like the table (a row of its attribute table).
/// Read outside a unit of work (the attribute database's own connection); nullopt when it cannot be
/// read, after telling ask why.
std::optional<bool> caseHasFigure(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask);
/// The same read inside a unit of work; nullopt when it cannot be read (the unit has failed).
std::optional<bool> caseHasFigure(mapengine::UnitOfWork& unit, const QString& table, qint64 sqxh);

enum class FigureAsk {
  GoOn,      // no figure, or the clerk agreed to replace it
  Declined,  // the clerk kept the figure
  Failed     // the rows could not be read (told)
};
/// Before a unit of work: asks figureOverwriteQuestion when the case has a figure; *existed notes
/// whether it had one, for the unit to see whether that still holds.
FigureAsk askFigureOverwrite(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask,
                             bool* existed);

/// Writes the figure of case 申请序号 of a registration table (采矿申请登记, 采矿申请受理, 划定矿区范围,
/// 国家规划区域) from its 区域坐标 into the layer of that name, in a unit of work of its own (not
/// inside another one). When the case has a figure already, asks figureOverwriteQuestion first, before
/// the unit opens; when the figure came or went meanwhile (another clerk), the unit is given up and the
/// question asked afresh. For 采矿申请登记 (a completed new registration) the case's figure and row
/// leave 采矿申请受理. The question goes to ask; the refusals and failures too, after the unit closed.
ProjectMapResult Write_ProjectMap(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask);

/// As Write_ProjectMap, inside the caller's unit of work and without a question: whatever figure the
/// case has is replaced (the caller asked askFigureOverwrite before its unit and made sure inside it,
/// through caseHasFigure, that the answer still holds). Refusals and failures go to ask.
ProjectMapResult writeProjectFigure(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask);

/// Removes the figure of case 申请序号 from the layer named like the table, with its members and its
/// attribute row. True when done (also when the case had none); false after telling ask the failure.
bool Delete_ProjectMap(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask);

}  // namespace casecoords
