#pragma once
// What the figure viewers show: one record's area (MineView1) or the overlap figure of the last
// overlap check (MineView2): the checked area, the compared blocks (重叠信息) and the overlap regions
// (cd000001.txt), joined into one area string.

#include "common/core/db/ReadResults.h"

#include <QString>

namespace db {
class Connection;
}

namespace spatial {

/// Region_To_Cood: the blocks of the string without its block count, x and y trimmed, every other
/// token as it stands, every token followed by ","; "" when the string ends before its counts.
QString Region_To_Cood(const QString& areaCoord);

/// The string with every Gauss plane point (x and y both above 10000) turned into packed degrees
/// ("0.0000"), so that register blocks (mostly packed degrees) and overlap regions (Gauss metres) make
/// one figure; other tokens as they stand. Only for display.
QString toPackedDegrees(const QString& areaCoord);

/// Show_Overlap's figure string: the 区域坐标 of every 重叠信息 row that has one, in table order, then
/// the regions of the region file when it exists; "" when there are no blocks. Points are given in
/// packed degrees throughout. The failure when 重叠信息 cannot be read.
db::ReadResult<QString> overlapFigure(db::Connection& mapDb, const QString& regionFile);

/// The row Show_Area reads: 区域坐标, 采深上限, 采深下限, 矿区面积 of the 申请序号 in the table
/// (采矿申请受理 is read from 采矿申请登记). found is false when there is no such row or it cannot be
/// read (message says why for a failure).
struct MineViewRecord {
  bool found = false;
  QString cood;
  QString upper;
  QString lower;
  QString area;
  QString message;
};
MineViewRecord Show_Area(db::Connection& mainConn, const QString& sqxh, const QString& table);

}  // namespace spatial
