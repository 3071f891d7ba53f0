/*
 * Turns stored area strings into the single string the figure viewers draw. For the overlap figure
 * each area text is first put into packed degrees and its blocks are counted, then the blocks are
 * appended without their own count, so that one total can stand in front of them all. For a single
 * record the area, depths and size are fetched by serial number.
 */
#include "veltrane/spatial/MineViewSource.h"

#include "common/core/coords/AreaCoord.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "forms/coords/GaussZones.h"

#include <QFileInfo>

namespace spatial {

QString Region_To_Cood(const QString& areaCoord) {
  const coords::AreaCoord coord = coords::AreaCoord::read(areaCoord);
  if (!coord.isOk()) return {};
  QString out;
  for (const coords::AreaBlock& block : coord.blocks()) {
    out += block.countText + QLatin1Char(',');
    for (const coords::AreaPoint& p : block.points)
      out += p.number + QLatin1Char(',') + p.xText.trimmed() + QLatin1Char(',') + p.yText.trimmed() + QLatin1Char(',');
    // Four values close each block. A missing one gives an empty token, so a reader that skips
    // four tokens still lands on the next block's count.
    for (int i = 0; i < 4; ++i) out += block.values.value(i) + QLatin1Char(',');
  }
  return out;
}

QString toPackedDegrees(const QString& areaCoord) {
  coords::AreaCoord coord = coords::AreaCoord::read(areaCoord);
  if (!coord.isOk()) return areaCoord;
  for (coords::AreaBlock& block : coord.blocks())
    for (coords::AreaPoint& p : block.points) {
      if (coords::AreaCoord::pointKind(p, coords::KindTest::BothValues) != coords::CoordKind::Plane) continue;
      const forms::CoordPoint lb = forms::Trans_XY_To_LB_Auto(p.x, p.y);
      if (!lb.isConverted()) continue;
      p.xText = QString::number(coords::DegToDMS(lb.x), 'f', 4);
      p.yText = QString::number(coords::DegToDMS(lb.y), 'f', 4);
    }
  return coord.toText();
}

db::ReadResult<QString> overlapFigure(db::Connection& mapDb, const QString& regionFile) {
  int total = 0;
  QString blocks;
  const auto add = [&](const QString& text) {
    if (text.isEmpty()) return;
    const QString packed = toPackedDegrees(text);
    // The count is taken while the text still has it. Two rows with 2 and 1 blocks and a region
    // file with 3 add up to 6, and the result begins "6,".
    total += coords::GetBlockCount(packed);
    blocks += Region_To_Cood(packed);
  };
  const db::DbResult read =
      mapDb.forEachRow(QStringLiteral("select 区域坐标 from 重叠信息"), [&](const db::Record& row) {
        if (!row.isNull(schema::kAreaCoords)) add(row.text(schema::kAreaCoords));
        return true;
      });
  if (!read) return read;
  // A region file that was emptied and not filled again joins to an empty text, which add passes
  // over.
  if (QFileInfo::exists(regionFile)) add(TextFile::readLines(regionFile).lines.join(QString()));
  return total > 0 ? QString::number(total) + QLatin1Char(',') + blocks : QString();
}

MineViewRecord Show_Area(db::Connection& mainConn, const QString& sqxh, const QString& table) {
  MineViewRecord out;
  const QString source = table == u"采矿申请受理" ? schema::kRegisterTable : table;
  // A table name cannot be a bound value, so it is joined into the statement; only the serial
  // number is bound. Text that is no number becomes 0 here.
  const auto rows = mainConn.query(
      QStringLiteral("select 区域坐标,采深上限,采深下限,矿区面积 from ") + source + QStringLiteral(" where 申请序号=?"),
      {sqxh.toLongLong()});
  if (!rows) {
    out.message = rows.error().message;
    return out;
  }
  // The message stays empty here, which tells a missing row from a failed read.
  if (rows.isEmpty()) return out;
  const db::Record& row = rows.at(0);
  out.found = true;
  out.cood = db::FieldText(row, schema::kAreaCoords);
  out.upper = db::FieldText(row, QStringLiteral("采深上限"));
  out.lower = db::FieldText(row, QStringLiteral("采深下限"));
  out.area = db::FieldText(row, schema::kMineArea);
  return out;
}

}  // namespace spatial
