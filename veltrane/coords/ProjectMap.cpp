/*
 * Draws, replaces and deletes the map figure of one case and keeps its attribute rows in step,
 * with every change made in a UnitOfWork. Write_ProjectMap is the path that asks the user: it puts
 * the question before opening its unit, looks again inside the unit, and then calls
 * writeProjectFigure, whose own unit joins the open one. writeProjectFigure can also be called
 * directly, alone or inside a caller's unit. Whoever owns the outermost unit runs
 * finishFigureChange after the commit.
 */
#include "veltrane/coords/ProjectMap.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"

#include <QList>
#include <optional>

namespace casecoords {

namespace {

const QString kErrorTitle = QStringLiteral("错误");
const QString kPendingLayer = QStringLiteral("采矿申请受理");
const QString& kRegisteredLayer = schema::kRegisterTable;

// The user has been told by the time this returns, so a caller passes the result on without
// showing its message again.
ProjectMapResult report(const ui::Ask& ask, ProjectMapStatus status, const QString& message) {
  ui::answerOf(ask, {message, kErrorTitle, ui::MsgIcon::Critical});
  return {status, 0, message};
}

QString unknownLayerMessage(const QString& table) {
  return QStringLiteral("地理底图上缺少[%1]图层！").arg(table);
}

QString attributeFailure(const QString& why) {
  return QStringLiteral("图形属性表写入失败：%1").arg(why);
}

QString writeFailure(const mapengine::WorkOutcome& outcome) {
  return QStringLiteral("图形写入图库失败：%1").arg(outcome.failure);
}

// For failures that arise outside the unit, such as a query or the drawing: the unit learns of
// them only through fail. Failures from replaceCase go straight to report, as the unit has already
// failed there.
ProjectMapResult failUnit(const ui::Ask& ask, mapengine::UnitOfWork& unit, ProjectMapStatus status,
                          const QString& message) {
  unit.fail(message);
  return report(ask, status, message);
}

// Replaces the case's rows and figures by the new figure and its row (none for no figure); for a
// registered right also removes its pending figure and row. Empty on success, else the message (the
// unit has failed).
QString replaceCase(forms::MapContext& context, mapengine::UnitOfWork& unit, const QString& table, const QString& key,
                    qint64 oid) {
  // The removal goes by the case's key, so it must come before the insert; afterwards it would
  // find the new row as well.
  if (QString problem = removeCaseFigures(context, unit, table, key); !problem.isEmpty()) return problem;
  // An oid of 0 means the case has no coordinates: its old figure is gone and no row takes its
  // place.
  if (oid > 0 && !unit.insertRows(table, {{oid, key}})) return attributeFailure(unit.failure());
  if (table == kRegisteredLayer) return removeCaseFigures(context, unit, kPendingLayer, key);
  return {};
}

}  // namespace

ui::Message figureOverwriteQuestion() {
  return {QStringLiteral("该项目图形已存在，是否覆盖？"), QString(), ui::MsgIcon::Information, ui::MsgButtons::YesNo,
          ui::MsgAnswer::Yes};
}

// Reads through the map database connection before a unit is opened, to decide whether a question
// is needed. nullopt means that the failure has already been told.
std::optional<bool> caseHasFigure(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask) {
  if (!context.mapDb) {
    report(ask, ProjectMapStatus::Failed, attributeFailure(QStringLiteral("图形属性库未连接")));
    return std::nullopt;
  }
  // The layer names are the program's own registration layers, never typed text.
  const auto rows =
      context.mapDb->query(QStringLiteral("select OID from %1 where 申请序号=?").arg(table), {QString::number(sqxh)});
  if (!rows) {
    report(ask, ProjectMapStatus::Failed, attributeFailure(rows.error().message));
    return std::nullopt;
  }
  return !rows.isEmpty();
}

// The same test inside an open unit. It tells nothing itself, so the caller has to report
// unit.failure() on nullopt.
std::optional<bool> caseHasFigure(mapengine::UnitOfWork& unit, const QString& table, qint64 sqxh) {
  const std::optional<QList<qint64>> ids = unit.figureIds(table, QString::number(sqxh));
  if (!ids) return std::nullopt;
  return !ids->isEmpty();
}

// existed is set for GoOn and Declined but left untouched on Failed. Without a figure there is no
// question and the answer is GoOn.
FigureAsk askFigureOverwrite(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask,
                             bool* existed) {
  const std::optional<bool> has = caseHasFigure(context, table, sqxh, ask);
  if (!has) return FigureAsk::Failed;
  *existed = *has;
  if (*has && ui::answerOf(ask, figureOverwriteQuestion()) != ui::MsgAnswer::Yes) return FigureAsk::Declined;
  return FigureAsk::GoOn;
}

ProjectMapResult Write_ProjectMap(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask) {
  if (!isRegistrationLayer(table)) return report(ask, ProjectMapStatus::Failed, unknownLayerMessage(table));
  // No unit is open while the user thinks, so the state may change before the write. If no figure
  // was found at first (existed is false) and one is there now (*has is true), the round ends
  // without a commit and the next one asks about overwriting. When the rounds run out, the write
  // is given up with a message.
  for (int round = 0; round < ui::kAskAfreshRounds; ++round) {
    bool existed = false;
    const FigureAsk asked = askFigureOverwrite(context, table, sqxh, ask, &existed);
    if (asked == FigureAsk::Declined) return {ProjectMapStatus::Declined, 0, {}};
    if (asked == FigureAsk::Failed) return {ProjectMapStatus::Failed, 0, {}};
    // Locals are destroyed in reverse order, so this must stay declared above the unit to outlive
    // it.
    ui::HeldMessages later;  // what the write tells comes after its unit
    mapengine::UnitOfWork unit(*context.library);
    const std::optional<bool> has = caseHasFigure(unit, table, sqxh);
    if (!has) return report(ask, ProjectMapStatus::Failed, attributeFailure(unit.failure()));
    // Another clerk drew or removed the figure since the question: it is asked afresh.
    if (*has != existed) continue;
    const ProjectMapResult written = writeProjectFigure(context, table, sqxh, ask);
    if (!written.isStored()) return written;  // told; the unit rolls back
    if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok())
      return report(ask, ProjectMapStatus::Failed, writeFailure(outcome));
    // writeProjectFigure leaves this step out when its unit has joined, so it falls to the owner
    // here.
    finishFigureChange(context);
    return written;
  }
  return report(ask, ProjectMapStatus::Failed, caserecheck::takenMeanwhileText());
}

ProjectMapResult writeProjectFigure(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask) {
  if (!isRegistrationLayer(table)) return report(ask, ProjectMapStatus::Failed, unknownLayerMessage(table));
  // The attribute rows hold the case number as text, while the register query below binds it as a
  // number.
  const QString key = QString::number(sqxh);
  // Joins the caller's unit when there is one (a completion commits it with the register).
  mapengine::UnitOfWork unit(*context.library);
  const auto cases =
      context.mainConn->query(QStringLiteral("select 区域坐标 from %1 where 申请序号=?").arg(table), {sqxh});
  if (!cases) return failUnit(ask, unit, ProjectMapStatus::Failed, cases.error().message);
  if (cases.isEmpty())
    return failUnit(ask, unit, ProjectMapStatus::Failed,
                    QStringLiteral("[%1]中没有申请序号为%2的项目！").arg(table, key));

  // NoCoordinates is not a failure here: it passes both tests below with an oid of 0, and
  // replaceCase then just clears the old figure. The result is NoFigure.
  const DrawResult drawn = Draw_CoodEntity(*context.library, db::FieldText(cases.at(0), schema::kAreaCoords), table);
  if (drawn.status == DrawStatus::Refused) return failUnit(ask, unit, ProjectMapStatus::Refused, drawn.message);
  if (drawn.status == DrawStatus::Failed) return failUnit(ask, unit, ProjectMapStatus::Failed, drawn.message);

  if (const QString problem = replaceCase(context, unit, table, key, drawn.oid); !problem.isEmpty())
    return report(ask, ProjectMapStatus::Failed, problem);
  unit.noteCases({{table, key}, {kPendingLayer, key}});
  if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok())
    return report(ask, ProjectMapStatus::Failed, writeFailure(outcome));
  if (!unit.joined()) finishFigureChange(context);  // else the outer unit's owner does it
  return {drawn.isDrawn() ? ProjectMapStatus::Written : ProjectMapStatus::NoFigure, drawn.oid, {}};
}

// Asks no question before deleting, so any confirmation is up to the caller. The removal is
// requested for the named layer alone; unlike replaceCase, it makes no second call for the pending
// layer.
bool Delete_ProjectMap(forms::MapContext& context, const QString& table, qint64 sqxh, const ui::Ask& ask) {
  if (!isRegistrationLayer(table)) {
    report(ask, ProjectMapStatus::Failed, unknownLayerMessage(table));
    return false;
  }
  mapengine::UnitOfWork unit(*context.library);
  const QString key = QString::number(sqxh);
  // Returning here leaves the unit without a commit, so a removal that got only part of the way is
  // not kept.
  if (const QString problem = removeCaseFigures(context, unit, table, key); !problem.isEmpty()) {
    report(ask, ProjectMapStatus::Failed, problem);
    return false;
  }
  unit.noteCases({{table, key}});
  if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok()) {
    report(ask, ProjectMapStatus::Failed, writeFailure(outcome));
    return false;
  }
  if (!unit.joined()) finishFigureChange(context);  // else the outer unit's owner does it
  return true;
}

}  // namespace casecoords
