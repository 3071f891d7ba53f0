/*
 * Compares the blocks of one case's area with the blocks of register rows and records the pairs
 * that share an area. The three entry points differ only in the kind and table they hand to run,
 * which fetches the rows in the case's box, passes over those that must not count and gives the
 * rest to comparePairs. The case's blocks are prepared once and used again for later tables. The
 * result lines in the shared state are cleared when a table's check starts, so a caller must take
 * them before the next check, while the rows for 重叠信息 pile up over all checks.
 */
#include "veltrane/spatial/OverlapCheck.h"

#include "veltrane/spatial/BlockOverlay.h"

#include "common/core/coords/AreaCoord.h"
#include "common/core/db/BoxIndex.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/coords/GaussZones.h"
#include "veltrane/coords/AreaComputation.h"

namespace spatial {

namespace {

const QString& kPlanning = schema::kPlanningAreaTable;
const QString& kDelineation = schema::kDelineationTable;
const QString& kChange = schema::kChangeTable;
const QString kPrefix = QStringLiteral("重叠矿区：");
const QString kPending = QStringLiteral("(受理中)");

// The licence number decides the ending: 甲 with licence 123 gives "重叠矿区：甲(123)", and 甲 without one
// counts as pending and gives "重叠矿区：甲(受理中)".
QString licenceForm(const db::Record& row, const QString& nameColumn) {
  if (!row.isNull(schema::kLicenceNo))
    return kPrefix + db::FieldText(row, nameColumn) + QLatin1Char('(') + db::FieldText(row, schema::kLicenceNo) +
           QLatin1Char(')');
  return kPrefix + db::FieldText(row, nameColumn) + kPending;
}

// The table an oil-and-gas kind is read from.
QString oilGasTable(const QString& kind) {
  // The 受理 kinds read the same table as their 登记 partners; oilGasTypeTaken then picks the rows
  // that belong to the kind.
  if (kind == u"油气采矿受理") return QStringLiteral("油气Veltrane");
  if (kind == u"油气勘查受理") return QStringLiteral("油气勘查登记");
  return kind;
}

// The 项目类型 rule of the oil-and-gas kinds: 登记 kinds take completed rows, 受理 kinds pending
// ones; an empty type passes both.
bool oilGasTypeTaken(const QString& kind, const db::Record& row) {
  // A row without the column passes as well. That is asked first, so a missing column is not read.
  if (!row.contains(schema::kProjectType) || row.isNull(schema::kProjectType)) return true;
  const QString text = db::FieldText(row, schema::kProjectType);
  if (text.trimmed().isEmpty()) return true;
  const double type = vb::val(text);
  if (kind == u"油气Veltrane" || kind == u"油气勘查登记") return type >= 1000;
  if (kind == u"油气采矿受理" || kind == u"油气勘查受理") return type <= 1000;
  return true;
}

// The region of an overlapping pair whose overlay gave no polygon: the smaller block, with its own
// coordinate tokens (equal areas keep the row block).
OverlapRegion smallerBlock(const QString& caseBlock, const QString& rowBlock) {
  const double rowArea = casecoords::Get_Cood_Area(rowBlock);
  const double caseArea = casecoords::Get_Cood_Area(caseBlock);
  // A case block of 300 against a row block of 500 gives the case block with 300, the most the two
  // could share.
  return caseArea < rowArea ? OverlapRegion{caseArea, caseBlock} : OverlapRegion{rowArea, rowBlock};
}

// The vertex and separator lines of a region string: per polygon its vertices, and between polygons
// 16 "-" with (polygon number + 3 × ordinal) blanks.
void appendRegionLines(QStringList& lines, const QString& region, int ordinal) {
  coords::CoordTokenReader reader(region);
  const int polygons = reader.nextCount().value_or(0);
  for (int i = 1; i <= polygons; ++i) {
    const std::optional<int> n = reader.nextCount();
    if (!n) return;
    for (int j = 1; j <= *n; ++j) {
      // The point's own number is dropped; the lines number the corners of each polygon from 1
      // with j.
      reader.next();
      const std::optional<QString> x = reader.next();
      const std::optional<QString> y = reader.next();
      // A region that breaks off inside a point keeps the lines written up to there.
      if (!x || !y) return;
      lines << QStringLiteral("     ") + QString::number(j) + QLatin1Char(',') + *x + QLatin1Char(',') + *y;
    }
    // Steps over the four values that close a block, so that the next count is read from the right
    // token.
    reader.skip(4);
    // For ordinal 2 the line after polygon 1 ends in 1 + 3 × 2 = 7 blanks. It holds "--", so the
    // window run's Format_Line turns it down and its collector starts a new region after it.
    if (polygons > 1 && i < polygons)
      lines << QString(16, QLatin1Char('-')) + QString(i + 3 * ordinal, QLatin1Char(' '));
  }
}

// The columns the check reads from a mining register it knows: the key, the area and what its
// name rule and skip rules ask for. Other tables are read whole.
QString minedColumns(const QString& compared) {
  // A column that nameLine or skipRow comes to use for one of these tables must be added to its
  // list, or the fetched row will not have it.
  if (compared == schema::kRegisterTable || compared == kChange || compared == schema::kExtensionTable)
    return QStringLiteral("申请序号,区域坐标,许可证号,矿山名称");
  if (compared == kDelineation) return QStringLiteral("申请序号,区域坐标,矿区名称,项目类型");
  if (compared == kPlanning) return QStringLiteral("申请序号,区域坐标,区域名称");
  return QStringLiteral("*");
}

}  // namespace

QString OverlapCheck::nameLine(Kind kind, const QString& compared, const db::Record& row) const {
  const bool mining = kind == Kind::Mining;
  if (mining && (compared == schema::kRegisterTable || compared == kChange || compared == schema::kExtensionTable))
    return licenceForm(row, schema::kMineName);
  if (mining && compared == kDelineation) {
    // A missing type counts as pending here: type 1200 gives the bare name, while type 800 or none
    // adds "(受理中)".
    const bool completed =
        !row.isNull(schema::kProjectType) && vb::val(db::FieldText(row, schema::kProjectType)) >= 1000;
    return kPrefix + db::FieldText(row, QStringLiteral("矿区名称")) + (completed ? QString() : kPending);
  }
  if (kind != Kind::OilGas && compared == kPlanning) return kPrefix + db::FieldText(row, QStringLiteral("区域名称"));
  if (kind == Kind::Exploration && (compared == u"勘查项目登记" || compared == u"勘查项目受理"))
    return licenceForm(row, QStringLiteral("项目名称"));
  if (kind == Kind::OilGas && (compared == u"油气Veltrane" || compared == u"油气勘查登记"))
    return kPrefix + db::FieldText(row, QStringLiteral("项目名称")) + QLatin1Char('(') +
           db::FieldText(row, schema::kLicenceNo) + QLatin1Char(')');
  if (kind == Kind::OilGas && (compared == u"油气采矿受理" || compared == u"油气勘查受理"))
    return kPrefix + db::FieldText(row, QStringLiteral("项目名称")) + kPending;
  return {};
}

// The case is copied, but state and figures are only referred to, so both must outlive the check.
OverlapCheck::OverlapCheck(const OverlapCase& overlapCase, OverlapState& state, OverlapFigures* figures)
    : mCase(overlapCase), mState(state), mFigures(figures) {}

TableOutcome OverlapCheck::Check_Overlap_CK(db::Connection& connection, const QString& table) {
  return run(connection, Kind::Mining, table, table);
}

TableOutcome OverlapCheck::Check_Overlap_TK(db::Connection& connection, const QString& table) {
  return run(connection, Kind::Exploration, table, table);
}

// The kind travels on as the compared name while another table may be queried, so the type rule,
// the name line and the 重叠信息 rows all go by the kind.
TableOutcome OverlapCheck::Check_Overlap_YQ(db::Connection& connection, const QString& kind) {
  return run(connection, Kind::OilGas, kind, oilGasTable(kind));
}

TableOutcome OverlapCheck::run(db::Connection& connection, Kind kind, const QString& compared, const QString& queried) {
  mState.gOverlapLines.clear();
  TableOutcome outcome;
  const coords::CoordRect& box = mCase.rect;
  // Every side must be above 0.01. Written as a negated "and", the test also catches a side that
  // is not a number. The check then ends with no overlap and no failure, and with the old lines
  // already cleared.
  if (!(box.west > 0.01 && box.east > 0.01 && box.south > 0.01 && box.north > 0.01)) return outcome;
  const QString sql = db::boxQuery(connection, queried, {box.west, box.east, box.south, box.north},
                                   kind == Kind::Mining ? minedColumns(compared) : QStringLiteral("*"));
  int ordinal = 0;
  outcome.failure = connection.forEachRow(sql, [&](const db::Record& row) {
    if (kind == Kind::OilGas && !oilGasTypeTaken(compared, row)) return true;
    // Counted before skipRow, so a skipped row still uses up a number and the blanks of later
    // separator lines grow with it.
    ++ordinal;
    if (skipRow(kind, compared, row)) return true;
    // Only ever set to true: one overlapping row decides for the table, whatever rows follow.
    if (comparePairs(kind, compared, row, ordinal)) outcome.overlapped = true;
    return true;
  });
  return outcome;
}

bool OverlapCheck::skipRow(Kind kind, const QString& compared, const db::Record& row) const {
  if (db::FieldText(row, schema::kAreaCoords).trimmed().isEmpty()) return true;
  // The own-row rule and the former-licence rule below hold for mining registers only.
  if (kind != Kind::Mining) return false;
  // The table has to match too, since the same serial number in another register means another
  // row.
  if (mCase.leaveOwnRowOut && compared == mCase.table && qint64(row.number(schema::kCaseSerial)) == mCase.sqxh)
    return true;
  // For a change, the figure registered under its former licence would otherwise be reported
  // against its own successor. Delineation and planning rows are excepted; they are fetched
  // without 许可证号.
  return mCase.table == kChange && compared != kDelineation && compared != kPlanning &&
         db::FieldText(row, schema::kLicenceNo) == mCase.oldXkzh;
}

// Built on first use. The flag, not an empty list, marks the work as done, so a case without
// blocks is not read again for each table.
const std::vector<OverlapCheck::CaseBlock>& OverlapCheck::caseBlocks() {
  if (!mCaseBlocksRead) {
    mCaseBlocksRead = true;
    const int count = coords::GetBlockCount(mCase.cood);
    for (int c = 1; c <= count; ++c) {
      CaseBlock block;
      block.text = coords::ExtractBlock(mCase.cood, c);
      // A block that gives no figure stays in the list without one, and comparePairs passes over
      // it.
      block.figure = BlockFigure::of(block.text);
      block.elevations = coords::ElevationRanges(coords::GetBlockElevations(block.text));
      block.zoneWidth = forms::Get_ZoneWidth(block.text);
      mCaseBlocks.push_back(std::move(block));
    }
  }
  return mCaseBlocks;
}

bool OverlapCheck::comparePairs(Kind kind, const QString& compared, const db::Record& row, int ordinal) {
  const QString rowCood = db::FieldText(row, schema::kAreaCoords);
  // A planning area on either side turns the depth test off, so it can overlap a mine at any
  // depth.
  const bool elevations = kind == Kind::Mining && mCase.table != kPlanning && compared != kPlanning;
  // The row's blocks are read and made figures once, for every case block.
  struct RowBlock {
    QString text;
    std::optional<BlockFigure> figure;
    std::vector<coords::ElevationRange> elevations;
  };
  std::vector<RowBlock> rowBlocks;
  for (int k = 1, count = coords::GetBlockCount(rowCood); k <= count; ++k) {
    RowBlock b{
        kind == Kind::Mining ? coords::ExtractBlock(rowCood, k) : coords::Get_Cood_Block(rowCood, k), std::nullopt, {}};
    b.figure = BlockFigure::of(b.text);
    if (elevations && b.figure) b.elevations = coords::ElevationRanges(coords::GetBlockElevations(b.text));
    rowBlocks.push_back(std::move(b));
  }
  bool found = false;
  for (const CaseBlock& block : caseBlocks()) {
    const QString& caseBlock = block.text;
    const std::optional<BlockFigure>& caseFigure = block.figure;
    if (!caseFigure) continue;
    const std::vector<coords::ElevationRange>& caseElevations = block.elevations;
    const double zoneWidth = block.zoneWidth;
    for (const RowBlock& part : rowBlocks) {
      const QString& rowBlock = part.text;
      const std::optional<BlockFigure>& rowFigure = part.figure;
      if (!rowFigure) continue;
      // Blocks one above the other at separate depths do not count. Asking this before the
      // intersection saves the figure work for them.
      if (elevations && !coords::ElevationOverlap(caseElevations, part.elevations)) continue;
      // One intersection answers both questions: polygons in it mean the blocks share an area. Only
      // when it has none (blocks apart or touching) is the relation asked, for interiors that meet
      // without a polygon coming out.
      OverlapRegion region = Get_Overlap_Region(*caseFigure, *rowFigure, zoneWidth);
      // A negative area stands for "no polygon"; an area of 0 goes on as a found pair.
      if (region.area < 0) {
        if (!region.met || !Check_LayerOverlay(*caseFigure, *rowFigure)) continue;
        region = smallerBlock(caseBlock, rowBlock);
      }
      // Drawn before the row is stored, because the row carries the id that drawing returns.
      const QVariant oid = mFigures ? QVariant(mFigures->drawPair(caseBlock, rowBlock)) : QVariant();
      // One entry per pair, not per register row: two case blocks that both meet the same row
      // block give two entries with the same area text.
      mRows.push_back({oid, rowBlock, compared, db::FieldText(row, schema::kCaseSerial)});
      // A table without a name rule loses the area line along with the name; the corner lines are
      // still written.
      if (const QString name = nameLine(kind, compared, row); !name.isEmpty()) {
        mState.gOverlapLines << name;
        mState.gOverlapLines << QStringLiteral("重叠面积：") + vb::generalNumber(region.area) +
                                    QStringLiteral("平方米");
      }
      // The "：" in this line also makes the window run's collector close the region before it. For
      // tables without a name line, nothing else parts the corners of two pairs.
      mState.gOverlapLines << QStringLiteral("重叠区拐点坐标：");
      appendRegionLines(mState.gOverlapLines, region.region, ordinal);
      found = true;
    }
  }
  return found;
}

}  // namespace spatial
