#pragma once
// The figures of cases in the registration layers, written inside a unit of work (mapengine/
// UnitOfWork): each case's figure with its attribute row (OID, 申请序号) in the attribute table named
// like the layer. Also what settles a unit the register refused or a kill left unfinished: the
// journaled cases drawn again from the register as it stands.

#include "forms/coords/MapContext.h"
#include "mapengine/UnitOfWork.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace casecoords {

/// Removes the case's rows of a layer's attribute table and the figures they name. An empty text when
/// done (also when the case had none); otherwise the message, and the unit has failed.
QString removeCaseFigures(forms::MapContext& context, mapengine::UnitOfWork& unit, const QString& layer,
                          const QString& key);

/// The figure of a right rewritten under a new 申请序号 (a completed change, extension, transfer):
/// when the layer holds rows of oldKey, the figure of newKey is drawn from the register first and
/// then the old figures and rows go; without rows of oldKey the map stays as it is. The cases changed
/// (for the unit's journal) or, after showing nothing, nullopt with *failure set and the unit failed.
std::optional<QList<mapengine::CaseRef>> replaceCaseFigure(forms::MapContext& context, mapengine::UnitOfWork& unit,
                                                           const QString& layer, const QString& oldKey,
                                                           const QString& newKey, QString* failure);

/// Draws the cases again from the register: a case's figures and rows in the layer go, and it gets the
/// figure of its 区域坐标 again when the register puts it in that layer: 采矿申请受理 an accepted
/// application of 采矿申请登记 (0 < 项目类型 < 100, coordinates of at least 30 characters),
/// 采矿申请登记 a registered right (项目类型 above 1000), any other registration layer a row of its
/// table of that name (项目类型 above 0; every row for 国家规划区域). Coordinates that make no sound
/// figure leave the case without one. An empty text when done, otherwise what failed.
QString redrawCases(forms::MapContext& context, mapengine::UnitOfWork& unit, const QList<mapengine::CaseRef>& cases);

/// The redraw of the context, for a unit that writes the register.
mapengine::UnitOfWork::Redraw caseRedraw(forms::MapContext& context);

/// The note added to a register failure when the map could not be put back at once.
QString recoveryPendingNote();

struct RecoveryResult {
  QStringList settled;  // labels of the units settled
  QString failure;      // what failed (the rest stay for the next start)
};

/// Settles every unit the journal of the context's library holds (left by a kill or by a failed
/// settling): their cases drawn again from the register, each unit's entry removed with its drawing.
RecoveryResult recoverUnfinishedWork(forms::MapContext& context);

}  // namespace casecoords
