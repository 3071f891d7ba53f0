#include "veltrane/shell/PendingLayer.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/FieldHelpers.h"
#include "forms/coords/MapView.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"

#include <optional>
#include <vector>

namespace veltrane {

namespace {

const QString kPending = QStringLiteral("采矿申请受理");
const QString& kRegistered = schema::kRegisterTable;
constexpr int kMinCoordLength = 30;

PendingLayerResult failed(const QString& why) {
  return {false, why, 0};
}

const QString kPendingSql = QStringLiteral("select 申请序号,区域坐标 from ") + schema::kRegisterTable +
                            QStringLiteral(" where 项目类型<100 and 项目类型>0 order by 矿区面积 ;");

// The number of figures when the layer shows exactly what a rebuild from the pending rows would
// draw: one figure per row whose coordinates make one, drawn from them, in the order of the rows,
// the layer holding nothing else and its attribute table one row per figure naming its application;
// nullopt when it shows anything else (or cannot be read).
std::optional<int> pendingShown(forms::MapContext& context, const db::Recordset& pending) {
  if (!context.mapDb) return std::nullopt;
  struct Drawn {
    QString serial;
    std::vector<mapengine::Polygon> polygons;
  };
  std::vector<Drawn> expected;
  for (const db::Record& row : pending) {
    const QString coords = db::FieldText(row, schema::kAreaCoords);
    if (coords.size() < kMinCoordLength) continue;
    const casecoords::CoodRings rings = casecoords::Cood_Rings(coords);
    if (rings.status != casecoords::DrawStatus::Drawn) continue;
    Drawn drawn{db::FieldText(row, schema::kCaseSerial), {}};
    for (const mapengine::Ring& ring : rings.rings)
      drawn.polygons.push_back(mapengine::Figure::area(ring).polygons.front());
    expected.push_back(std::move(drawn));
  }
  const auto rows =
      context.mapDb->query(QStringLiteral("select OID, 申请序号 from ") + kPending + QStringLiteral(" order by OID"));
  mapengine::MapLayer layer = context.library->layer(kPending);
  if (!rows || rows.rowCount() != int(expected.size()) || !layer.isValid()) return std::nullopt;
  const mapengine::OidList shown = layer.entitiesOfType(mapengine::EntityType::None);
  if (shown.count() != qsizetype(expected.size())) return std::nullopt;
  for (int i = 0; i < rows.rowCount(); ++i) {
    const qint64 oid = db::FieldText(rows.at(i), QStringLiteral("OID")).toLongLong();
    const mapengine::MapEntity entity = context.library->entity(oid);
    const Drawn& drawn = expected[size_t(i)];
    if (db::FieldText(rows.at(i), schema::kCaseSerial) != drawn.serial || !shown.contains(oid) ||
        entity.isCompound() != (drawn.polygons.size() > 1) || entity.figure().polygons != drawn.polygons)
      return std::nullopt;
  }
  return int(expected.size());
}

// The layer left as it stands: its configuration on the map window's map where it has none, the
// temporary layers reset as after a rebuild.
PendingLayerResult keptAsShown(forms::MapContext& context, int figures) {
  if (forms::MapView* view = context.mapWindow(); view && view->layerConfigs().position(kPending) < 0)
    view->layerConfigs().create(kPending);
  casecoords::finishFigureChange(context);
  return {true, {}, figures};
}

// The layer (made like 采矿申请登记) and its attribute table, when missing.
QString ensureLayer(forms::MapContext& context, const QString& layerName) {
  mapengine::MapLibrary& library = *context.library;
  const mapengine::MapLayer reference = library.layer(kRegistered);
  if (!reference.isValid()) return QStringLiteral("图库中缺少[%1]图层").arg(kRegistered);
  if (!library.layer(layerName).isValid()) {
    if (const mapengine::MapOutcome made =
            library.createLayer(layerName, mapengine::EntityType::Area, reference.mapScale());
        !made.ok())
      return QStringLiteral("图层[%1]创建失败: %2").arg(layerName, made.message);
    library.layer(layerName).setProjType(reference.projType());
    if (forms::MapView* view = context.mapWindow()) view->layerConfigs().create(layerName);
  }
  if (!context.mapDb->tableExists(layerName)) {
    mapengine::AttributeDatabase attributes;
    mapengine::MapOutcome made = attributes.open(library.attributeDatabasePath());
    if (made.ok()) made = attributes.createLayerTable(layerName);
    if (!made.ok()) return QStringLiteral("图形属性表[%1]创建失败: %2").arg(layerName, made.message);
  }
  return {};
}

}  // namespace

PendingLayerResult Map_CN_Database_SL(forms::MapContext& context, const QString& layerName) {
  if (!context.library || !context.library->reloadIfPending().ok() || !context.mapDb || !context.mainConn)
    return failed(QStringLiteral("图库未打开"));
  if (const QString problem = ensureLayer(context, layerName); !problem.isEmpty()) return failed(problem);
  // A layer that shows exactly the pending applications already (as this clerk's last login or a
  // colleague's drew them) stands as it is: the rebuild's outcome, without taking the library's
  // write lock.
  if (const db::QueryResult pending = context.mainConn->query(kPendingSql))
    if (const std::optional<int> shown = pendingShown(context, pending)) return keptAsShown(context, *shown);

  // Figures and attribute rows in one write of the library: both change or neither does. The pending
  // cases are read inside it, with the register's writers of 采矿申请登记 finished and held off: a
  // completion of another clerk that has taken its figure out of the layer but not yet committed its
  // row is not drawn back as pending, and one that begins later waits for this write. The register
  // is let go before the drawing (the order of the locks as in every unit of work).
  db::Transaction registerRead(*context.mainConn);
  std::optional<mapengine::UnitOfWork> unit(std::in_place, *context.library);
  if (!registerRead.started())
    return failed(QStringLiteral("读取采矿申请登记失败: ") + registerRead.startResult().message);
  if (!unit->started()) return failed(QStringLiteral("图形写入图库失败: ") + unit->failure());
  const db::DbResult locked = db::lockAgainstWriters(*context.mainConn, kRegistered);
  const auto pending = locked ? context.mainConn->query(kPendingSql) : db::QueryResult(locked);
  const db::DbResult read = pending ? registerRead.commit() : pending.error();
  if (!read) return failed(QStringLiteral("读取采矿申请登记失败: ") + read.message);
  // Under the lock: a colleague's login may have drawn the layer so just now. The unit goes unwritten.
  if (const std::optional<int> shown = pendingShown(context, pending)) {
    unit.reset();
    return keptAsShown(context, *shown);
  }
  if (!unit->deleteRows(kPending)) return failed(QStringLiteral("图形属性表写入失败: ") + unit->failure());
  if (const auto renewed = casecoords::renewLayer(context, kPending); !renewed.ok())
    return failed(QStringLiteral("图层[%1]重建失败: %2").arg(kPending, renewed.error().message));

  std::vector<std::pair<qint64, QString>> rows;
  for (const db::Record& row : pending) {
    const QString coords = db::FieldText(row, schema::kAreaCoords);
    if (coords.size() < kMinCoordLength) continue;
    const casecoords::DrawResult drawn = casecoords::Draw_CoodEntity(*context.library, coords, kPending);
    if (drawn.status == casecoords::DrawStatus::Failed)
      return failed(QStringLiteral("申请序号=%1: %2").arg(db::FieldText(row, schema::kCaseSerial), drawn.message));
    if (drawn.isDrawn()) rows.emplace_back(drawn.oid, db::FieldText(row, schema::kCaseSerial));
  }
  if (!unit->insertRows(kPending, rows)) return failed(QStringLiteral("图形属性表写入失败: ") + unit->failure());
  if (const mapengine::WorkOutcome outcome = unit->commit(); !outcome.ok())
    return failed(QStringLiteral("图形写入图库失败: ") + outcome.failure);
  casecoords::finishFigureChange(context);
  return {true, {}, int(rows.size())};
}

}  // namespace veltrane
