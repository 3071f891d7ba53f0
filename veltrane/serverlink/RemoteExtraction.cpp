/*
 * Copies the remote rows that meet a map rectangle into a local file and draws their areas.
 * RemoteMapQuery drives the run: it makes the file, clears the layers of earlier runs, lets
 * copyRows filter and insert, then draws each copied area and writes its id back to the row.
 * Filtering has two stages, a coarse test on the stored extents in SQL and an exact one on the
 * geometry. Its counter n carries the state throughout: -1 for a failure, otherwise the rows
 * copied.
 */
#include "veltrane/serverlink/RemoteExtraction.h"

#include "veltrane/serverlink/RemoteKinds.h"
#include "veltrane/serverlink/RemoteLogin.h"
#include "veltrane/serverlink/SiblingArea.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/MapContext.h"
#include "forms/coords/MapView.h"
#include "forms/shell/LOADPROM.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"

#include <QCoreApplication>
#include <QFile>

namespace serverlink {

namespace {

// Searched as one string by isReviewColumn(), not split at the commas.
const QString kReviewColumns = QStringLiteral("审查人意见,审查人,复查,审核,签发,复核,签发时间,备注,审查日期");

// Makes a table name usable inside SQL text, where it cannot be bound as a value. Inner quotes are
// doubled: a"b becomes "a""b".
QString quotedName(QString name) {
  return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Kind 0 has its own coordinate format and the other kinds share the sibling one. A kind 0 text
// with any status but Drawn gives no rings, which callers treat as no area.
std::vector<mapengine::Ring> ringsOf(int kind, const QString& text) {
  if (kind == 0) {
    casecoords::CoodRings rings = casecoords::Cood_Rings(text);
    return rings.status == casecoords::DrawStatus::Drawn ? std::move(rings.rings) : std::vector<mapengine::Ring>{};
  }
  return siblingRings(text).rings;
}

// Each ring becomes a polygon of its own, so two rings give two polygons in one figure.
mapengine::Figure areaOf(const std::vector<mapengine::Ring>& rings) {
  mapengine::Figure figure;
  figure.type = mapengine::EntityType::Area;
  for (const mapengine::Ring& ring : rings) figure.polygons.push_back({ring, {}});
  return figure;
}

// Draws a row's area into the layer: the figure of a mining AreaCoord, or one polygon per block of a
// sibling text, grouped into one compound entity when there are several. 0 when none was built.
qint64 drawArea(mapengine::MapLibrary& library, int kind, const QString& text, const QString& layerName) {
  if (text.trimmed().isEmpty()) return 0;
  if (kind == 0) return casecoords::Draw_CoodEntity(library, text, layerName).oid;
  const SiblingRings rings = siblingRings(text);
  if (rings.rings.empty()) return 0;
  mapengine::MapLayer layer = library.layer(layerName);
  mapengine::PointList points;
  QVector<int> sizes;
  // The layer takes one flat point list plus the length of each ring: rings of 5 and 4 points
  // become 9 points with sizes 5 and 4.
  for (const mapengine::Ring& ring : rings.rings) {
    for (const mapengine::MapPoint& p : ring) points.add(p);
    sizes << int(ring.size());
  }
  const mapengine::AddResult added = layer.addPolygons(points, sizes);
  if (!added.ok()) return 0;
  if (added.oids.count() == 1) return added.first();
  const mapengine::AddResult compound = layer.createCompound(added.oids);
  // If grouping fails, the row still gets the id of its first polygon.
  return compound.ok() ? compound.first() : added.first();
}

// Covers the layers of all kinds, not just the kind being extracted. The map may have no window,
// in which case only the library is changed.
void removeRemoteLayers(forms::MapContext& map) {
  forms::MapView* view = map.mapWindow();
  for (const QString& name : remoteLayerNames()) {
    if (view) view->layerConfigs().remove(name);
    map.library->deleteLayer(name);
  }
}

// Keeps what drawing needs after the scan has ended: the row to update and the text of its area.
struct Copied {
  qint64 rowId = 0;
  QString areaText;
};

// CheckMaplay: selects, tests and copies; the copied rows, whose areas are drawn afterwards, or the
// failure that stopped the copy.
db::ReadResult<std::vector<Copied>> copyRows(db::Connection& remote, db::Connection& extraction, int kind,
                                             const ExtractionSource& source, const RectParam& rect) {
  // Per axis, a row passes if its extent encloses the rectangle, starts inside it or ends inside
  // it. For a rectangle from 100 to 110, 95–120 passes by the first test, 105–120 by the second
  // and 95–105 by the third. Both axes must pass. The between tests need Left <= Right and Bottom
  // <= Top.
  const QString box = QStringLiteral(
      "((东经起 <? and 东经止 >?) or (东经起 between ? and ?) or (东经止 between ? and ?)) and "
      "((北纬起 <? and 北纬止 >?) or (北纬起 between ? and ?) or ( 北纬止 between ? and ?))");
  // Bound by position, so the pairs must follow the order of the question marks: three for the
  // east axis, then three for the north.
  const QVariantList values{rect.Left,   rect.Right, rect.Left,   rect.Right, rect.Left,   rect.Right,
                            rect.Bottom, rect.Top,   rect.Bottom, rect.Top,   rect.Bottom, rect.Top};
  const QStringList target = extraction.columns(source.extractionTable);
  std::vector<Copied> copied;
  db::DbResult stopped;  // a failure inside the scan, which ends it
  const db::DbResult scanned = remote.forEachRow(
      QStringLiteral("select * from %1 where ").arg(quotedName(source.remoteTable)) + box + source.typeCondition,
      values, [&](const db::Record& row) {
        // Lets the window repaint and respond during a long scan.
        QCoreApplication::processEvents();
        const QString area = row.text(schema::kAreaCoords);
        // Returning true goes on to the next row, and false ends the scan.
        if (!CheckIsIntersect(kind, area, rect)) return true;
        QStringList columns;
        QVariantList rowValues;
        // Columns are paired by position, not by name, so both tables must keep the same column
        // order. A skipped column still uses up its position, and columns beyond the shorter table
        // are dropped.
        for (int j = 0; j < row.count() && j < target.size(); ++j) {
          if (isReviewColumn(target.at(j)) || target.at(j) == u"Oid") continue;
          columns << target.at(j);
          rowValues << row.value(j);
        }
        if (db::DbResult r = extraction.insertRow(source.extractionTable, columns, rowValues); !r) {
          stopped = r;
          return false;
        }
        // Must follow the insert directly on the same connection, as another insert would change
        // the answer.
        const auto rowId = extraction.scalar(QStringLiteral("select last_insert_rowid()"));
        if (!rowId) {
          stopped = rowId.error();
          return false;
        }
        copied.push_back({rowId->toLongLong(), area});
        return true;
      });
  if (!scanned) return scanned;
  if (!stopped) return stopped;
  return copied;
}

}  // namespace

// By default the chosen table is read under its own name. The oil and gas choices are remapped:
// 油气勘查受理 reads 油气勘查登记 limited to types between 0 and 1000 and goes into yq油气勘查登记, while its layer
// keeps the chosen name. The condition starts with " and" because copyRows appends it to the
// extent test.
ExtractionSource extractionSourceOf(int kind, const QString& chosenTable) {
  const RemoteKind& k = remoteKind(kind);
  ExtractionSource source{chosenTable, {}, k.code + chosenTable, k.layerPrefix + chosenTable};
  const struct {
    const char* chosen;
    const char* remote;
    bool pending;
  } oilGas[] = {{"油气勘查受理", "油气勘查登记", true},
                {"油气勘查登记", "油气勘查登记", false},
                {"油气采矿受理", "油气Veltrane", true},
                {"油气Veltrane", "油气Veltrane", false}};
  for (const auto& o : oilGas)
    if (chosenTable == QString::fromUtf8(o.chosen)) {
      source.remoteTable = QString::fromUtf8(o.remote);
      source.typeCondition = o.pending ? QStringLiteral(" and 项目类型>0 and 项目类型<1000 ")
                                       : QStringLiteral(" and 项目类型>1000 and 项目类型<3000 ");
      source.extractionTable = QStringLiteral("yq") + source.remoteTable;
    }
  return source;
}

bool isReviewColumn(const QString& column) {
  // A substring test, so 审查 matches as well because it is part of 审查人. The empty name is ruled out
  // first, since every string contains it.
  return !column.isEmpty() && kReviewColumns.contains(column);
}

bool CheckIsIntersect(int kind, const QString& areaText, const RectParam& rect) {
  const std::vector<mapengine::Ring> rings = ringsOf(kind, areaText);
  if (rings.empty()) return false;
  // The ring is closed by repeating its first corner as the fifth point.
  const mapengine::Ring outline{{rect.Left, rect.Bottom},
                                {rect.Right, rect.Bottom},
                                {rect.Right, rect.Top},
                                {rect.Left, rect.Top},
                                {rect.Left, rect.Bottom}};
  return mapengine::GeometryOps::relation(areaOf(rings), areaOf({outline}), mapengine::SpatialRelation::Intersects);
}

// Builds names by the same prefix-plus-table pattern as extractionSourceOf(), which is how
// removeRemoteLayers() finds what an earlier run drew. Keep the two in step.
QStringList remoteLayerNames() {
  QStringList names;
  for (int k = 0; k < kRemoteKindCount; ++k)
    for (const QString& table : remoteKind(k).layers) names << remoteKind(k).layerPrefix + table;
  return names;
}

int RemoteMapQuery(QWidget* parent, const ExtractionContext& context, db::Connection& remote, int kind,
                   const QString& chosenTable, const RectParam& rect) {
  const QString file = context.programFolder + QStringLiteral("/RemoteMapData.MDB");
  const QString templ = context.programFolder + QStringLiteral("/remotemap.sys");
  // QFile::copy does not overwrite, so the old file must go first. If it cannot be removed, the
  // copy fails and the run stops here.
  QFile::remove(file);
  if (!QFile::copy(templ, file)) return -1;
  db::Connection extraction;
  if (!extraction.openFile(file)) return -1;
  forms::LOADPROM box(parent);
  box.setWindowTitle(QStringLiteral("进程提示"));
  box.setText(QStringLiteral("正在进行空间提取..."));
  forms::MapContext& map = *context.map;
  // Happens before the table check, so the layers of the previous run are gone even when this one
  // is refused.
  removeRemoteLayers(map);

  const ExtractionSource source = extractionSourceOf(kind, chosenTable);
  // Only a table the remote database lists is read.
  if (!listRemoteTables(remote).contains(source.remoteTable)) {
    box.unload();
    ui::notify(parent, u'[' + source.remoteTable + QStringLiteral("]表不存在！数据库内容不完整。"),
               ui::MsgIcon::Critical, QStringLiteral("错误"));
    return -1;
  }
  int n = 0;
  // The extraction file's rows are written in the library's unit where the library takes that file
  // beside it; a library that commits with its own connection only (a server's) leaves them to a
  // transaction of their own, committed after the library's.
  const bool apart = !map.library->takesRegister(extraction);
  if (apart && !extraction.beginTransaction()) return -1;
  {
    mapengine::UnitOfWork unit(*map.library, apart ? nullptr : &extraction, {}, QStringLiteral("远程矩形空间提取"));
    const db::ReadResult<std::vector<Copied>> read =
        unit.started() ? copyRows(remote, extraction, kind, source, rect) : std::vector<Copied>{};
    const std::vector<Copied>& copied = *read;
    n = unit.started() && read.ok() ? int(copied.size()) : -1;
    if (n > 0) {
      // The layer is made only when rows were copied, so an empty result creates none.
      if (!casecoords::Create_Maplayer(map, source.layerName, mapengine::EntityType::Area, map.mapWindow()).isValid())
        n = -1;
      // Any failure sets n to -1, which also ends the loop. An area that could not be built gives
      // id 0 and does not fail the run.
      for (size_t i = 0; n > 0 && i < copied.size(); ++i) {
        QCoreApplication::processEvents();
        const qint64 oid = drawArea(*map.library, kind, copied[i].areaText, source.layerName);
        if (!extraction.execute(
                QStringLiteral("update %1 set Oid=? where rowid=?").arg(quotedName(source.extractionTable)),
                {oid, copied[i].rowId}))
          n = -1;
      }
    }
    if (n < 0) unit.fail(read.error().message);
    // The commit is attempted only while n is not negative.
    if (n < 0 || !unit.commit().ok()) n = -1;
  }
  // A failed library commit has already made n -1, so the rows are rolled back with it. If this
  // commit is the one that fails, the library's work is already kept, and the layer removal below
  // takes the drawn areas out.
  if (apart && !(n >= 0 ? extraction.commit() : extraction.rollback())) n = -1;
  if (n < 0) {
    box.unload();
    removeRemoteLayers(map);
    return -1;
  }
  if (forms::MapView* view = map.mapWindow()) view->refresh();
  box.unload();
  const QString counted = QStringLiteral("本次远程查询检索对应记录共为%1条！").arg(n);
  if (n < 1) {
    ui::information(parent, counted);
  } else if (ui::askYesNo(parent, counted + QStringLiteral("\n\r是否进行数据库保存？"), QStringLiteral("提示"),
                          ui::MsgAnswer::Yes, ui::MsgIcon::Question)) {
    // Declining, cancelling or having no save callback leaves the result unchanged: the count is
    // returned either way.
    const QString copy = context.chooseCopyFile ? context.chooseCopyFile(parent) : QString();
    if (!copy.isEmpty()) {
      QFile::remove(copy);
      QFile::copy(file, copy);
    }
  }
  return n;
}

}  // namespace serverlink
