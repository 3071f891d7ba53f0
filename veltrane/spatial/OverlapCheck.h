#pragma once
// The overlap check of one case's area against a register: every pair of blocks (case block, row
// block) whose figures share an area, as result lines, rows for 重叠信息 and a
// Boolean per compared table. Check_Overlap_CK compares with the mining registers, _TK with the
// exploration registers, _YQ with the oil-and-gas registers; they take any connection.

#include "veltrane/session/OverlapState.h"
#include "veltrane/spatial/BlockOverlay.h"

#include "common/core/db/DbError.h"
#include "common/core/helpers/CoordExtent.h"
#include "common/core/helpers/CoordTokens.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Record;
}  // namespace db

namespace spatial {

/// The case under check.
struct OverlapCase {
  QString cood;                // the case's area
  coords::CoordRect rect;      // the box the register is searched with
  QString table;               // the case's table
  qint32 sqxh = 0;             // the case's 申请序号
  bool leaveOwnRowOut = true;  // the case's own row (same table, same 申请序号) is not compared: a local run
  QString oldXkzh;             // the former licence of a change, whose registered figure is left out
};

/// A row of 重叠信息. oid is Null when no figure was drawn.
struct OverlapInfoRow {
  QVariant oid;
  QString areaCoord;
  QString kind;
  QString source;
};

/// Where overlapping pairs are drawn: the case block into 临时项目 and the row block into 查重临时层,
/// so that afterwards the two layers hold the last pair. drawPair returns the row block's figure id.
class OverlapFigures {
 public:
  virtual ~OverlapFigures() = default;
  virtual qint64 drawPair(const QString& caseBlock, const QString& rowBlock) = 0;
};

/// The outcome of one per-table check.
struct TableOutcome {
  bool overlapped = false;
  db::DbResult failure = db::DbResult::success();  // a failure ends the check at once
};

class OverlapCheck {
 public:
  /// figures may be null: nothing is drawn and the rows carry no figure id.
  OverlapCheck(const OverlapCase& overlapCase, OverlapState& state, OverlapFigures* figures = nullptr);

  TableOutcome Check_Overlap_CK(db::Connection& connection, const QString& table);
  TableOutcome Check_Overlap_TK(db::Connection& connection, const QString& table);
  /// kind: 油气勘查登记, 油气勘查受理, 油气Veltrane or 油气采矿受理 (the 受理 kinds read their 登记 table).
  TableOutcome Check_Overlap_YQ(db::Connection& connection, const QString& kind);

  /// The 重叠信息 rows of every pair found so far, in order.
  const std::vector<OverlapInfoRow>& infoRows() const { return mRows; }

 private:
  enum class Kind { Mining, Exploration, OilGas };
  TableOutcome run(db::Connection& connection, Kind kind, const QString& compared, const QString& queried);
  bool skipRow(Kind kind, const QString& compared, const db::Record& row) const;
  bool comparePairs(Kind kind, const QString& compared, const db::Record& row, int ordinal);
  /// The name line of a compared row ("重叠矿区：..."); empty for a table without a name rule.
  QString nameLine(Kind kind, const QString& compared, const db::Record& row) const;
  struct CaseBlock {
    QString text;  // the one-block string
    std::optional<BlockFigure> figure;
    std::vector<coords::ElevationRange> elevations;
    double zoneWidth = 6;
  };
  const std::vector<CaseBlock>& caseBlocks();

  OverlapCase mCase;
  OverlapState& mState;
  OverlapFigures* mFigures;
  std::vector<OverlapInfoRow> mRows;
  std::vector<CaseBlock> mCaseBlocks;
  bool mCaseBlocksRead = false;
};

}  // namespace spatial
