/*
 * Keeps the map figures of cases in step with the register by deleting a case's figures and
 * drawing them again from its stored coordinates. The shared step is redrawCase, used when a case
 * gets a new key, when a list of cases is redrawn and when unfinished units are settled at a later
 * start. Attribute rows link a case to its figures, so they are read before they are deleted and
 * written only after a figure exists. An empty text means success, and any other text comes with a
 * unit that has been marked as failed.
 */
#include "veltrane/coords/CaseFigures.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/ProjectFigures.h"

#include <optional>

namespace casecoords {

using mapengine::CaseRef;
using mapengine::UnitOfWork;

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString kPending = QStringLiteral("采矿申请受理");
const QString& kPlanning = schema::kPlanningAreaTable;
const QString& kDelineation = schema::kDelineationTable;
constexpr int kMinPendingCoordLength = 30;

// The 区域坐标 the register gives the case in the layer; nullopt when it has no place there. A
// failed read sets *failure.
std::optional<QString> registerCoordinates(forms::MapContext& context, const CaseRef& c, QString* failure) {
  // Pending applications are looked up in the register table; the other layers have a table of
  // their own name.
  const QString table = c.layer == kPending ? kRegister : c.layer;
  const QString columns = c.layer == kPlanning ? QStringLiteral("区域坐标") : QStringLiteral("区域坐标,项目类型");
  // Only the key can be bound; the table and column names become part of the SQL, so the layer
  // must be a known table name.
  const auto rows = context.mainConn->query(QStringLiteral("select %1 from %2 where 申请序号=?").arg(columns, table),
                                            {c.key.toLongLong()});
  if (!rows) {
    *failure = QStringLiteral("读取[%1]失败：%2").arg(table, rows.error().message);
    return std::nullopt;
  }
  if (rows.isEmpty()) return std::nullopt;
  const QString coords = db::FieldText(rows.at(0), schema::kAreaCoords);
  // This must come before the type is read, because the planning query does not select that
  // column.
  if (c.layer == kPlanning) return coords;
  const double type = rows.at(0).number(schema::kProjectType);
  if (c.layer == kPending) {
    // A case moves between layers with its type: 20 places it among the pending applications, 1060
    // among the registered rights.
    if (type > 0 && type < 100 && coords.size() >= kMinPendingCoordLength) return coords;
    return std::nullopt;
  }
  // Registered rights and delineations have a figure once completed (项目类型 above 1000).
  if (c.layer == kRegister || c.layer == kDelineation) return type > 1000 ? std::optional(coords) : std::nullopt;
  return type > 0 ? std::optional(coords) : std::nullopt;
}

// Removes first and draws afterwards, so a case that the register no longer places in the layer
// ends without a figure and still counts as done.
QString redrawCase(forms::MapContext& context, UnitOfWork& unit, const CaseRef& c) {
  if (QString problem = removeCaseFigures(context, unit, c.layer, c.key); !problem.isEmpty()) return problem;
  QString failure;
  const std::optional<QString> coords = registerCoordinates(context, c, &failure);
  if (!failure.isEmpty()) {
    // The register is read outside the unit, which learns of the failure only through this call.
    unit.fail(failure);
    return failure;
  }
  if (!coords) return {};
  const DrawResult drawn = Draw_CoodEntity(*context.library, *coords, c.layer);
  if (drawn.status == DrawStatus::Failed) {
    unit.fail(drawn.message);
    return drawn.message;
  }
  // Coordinates that give no figure get no row either. A failed insert is already recorded in the
  // unit, so fail() is not called again.
  if (drawn.isDrawn() && !unit.insertRows(c.layer, {{drawn.oid, c.key}}))
    return QStringLiteral("图形属性表写入失败：%1").arg(unit.failure());
  return {};
}

}  // namespace

QString removeCaseFigures(forms::MapContext& context, UnitOfWork& unit, const QString& layer, const QString& key) {
  // The ids have to be fetched first, as the deleted rows are the only link from the case to its
  // figures.
  const std::optional<QList<qint64>> ids = unit.figureIds(layer, key);
  if (!ids || !unit.deleteRows(layer, key)) return QStringLiteral("图形属性表写入失败：%1").arg(unit.failure());
  for (qint64 oid : *ids) {
    const mapengine::MapOutcome deleted = Delete_Entity(*context.library, oid);
    if (!deleted.ok()) {
      const QString message = QStringLiteral("图形删除失败：%1").arg(mapengine::describeWithReason(deleted));
      // The figure is deleted through the library, so the unit has to be told of the failure; its
      // rows are already gone at this point.
      unit.fail(message);
      return message;
    }
  }
  return {};
}

// The two keys must differ: the old figures are removed by key, and with equal keys the one just
// drawn would go as well.
std::optional<QList<CaseRef>> replaceCaseFigure(forms::MapContext& context, UnitOfWork& unit, const QString& layer,
                                                const QString& oldKey, const QString& newKey, QString* failure) {
  const std::optional<QList<qint64>> ids = unit.figureIds(layer, oldKey);
  if (!ids) {
    *failure = QStringLiteral("图形属性表读取失败：%1").arg(unit.failure());
    return std::nullopt;
  }
  // An empty list means that nothing changed, while nullopt means failure.
  if (ids->isEmpty()) return QList<CaseRef>();
  const QList<CaseRef> cases{{layer, newKey}, {layer, oldKey}};
  if (QString problem = redrawCase(context, unit, cases.at(0)); !problem.isEmpty()) {
    *failure = problem;
    return std::nullopt;
  }
  if (QString problem = removeCaseFigures(context, unit, layer, oldKey); !problem.isEmpty()) {
    *failure = problem;
    return std::nullopt;
  }
  return cases;
}

// Stops at the first problem and leaves the later cases untouched; the unit has then failed as a
// whole.
QString redrawCases(forms::MapContext& context, UnitOfWork& unit, const QList<CaseRef>& cases) {
  for (const CaseRef& c : cases)
    if (QString problem = redrawCase(context, unit, c); !problem.isEmpty()) return problem;
  return {};
}

UnitOfWork::Redraw caseRedraw(forms::MapContext& context) {
  // The context is captured by reference and has to outlive the returned function.
  return [&context](UnitOfWork& unit, const QList<CaseRef>& cases) { return redrawCases(context, unit, cases); };
}

QString recoveryPendingNote() {
  return QStringLiteral("图形未能按登记库恢复，将在下次登录时更正。");
}

RecoveryResult recoverUnfinishedWork(forms::MapContext& context) {
  RecoveryResult result;
  const auto entries = UnitOfWork::unfinished(*context.library);
  if (!entries) {
    result.failure = entries.error().message;
    return result;
  }
  // Entries are settled one at a time. If the second of three fails, the first is listed as
  // settled and the other two are not.
  for (const mapengine::JournalEntry& entry : *entries) {
    const QString problem = UnitOfWork::settleEntry(*context.library, caseRedraw(context), entry);
    if (!problem.isEmpty()) {
      result.failure = problem;
      return result;
    }
    result.settled << entry.label;
  }
  return result;
}

}  // namespace casecoords
