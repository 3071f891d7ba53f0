#pragma once
// Check_Project_Overlap: the overlap check that the completions of a new registration, a change and
// a delineation run on their stored case against the local register (划定矿区范围, 国家规划区域,
// 采矿申请登记), with 重叠信息 rewritten in one write at the end of the run.

#include "veltrane/spatial/OverlapCheck.h"

#include "common/core/coords/ProjectCood.h"
#include "forms/cases/SpatialVerdict.h"

namespace spatial {

/// What a run works on and writes to.
struct OverlapServices {
  db::Connection* mainConn = nullptr;  // the register
  db::Connection* mapDb = nullptr;     // the map attribute database holding 重叠信息; null: not written
  OverlapFigures* figures = nullptr;   // where overlapping pairs are drawn; null: not drawn
};

enum class OverlapVerdict {
  NoOverlap,  // the run completed and no pair overlapped
  Overlap,    // at least one pair overlapped
  NotRun      // the case row could not be read or a step failed: not passed
};

struct ProjectOverlapResult {
  OverlapVerdict verdict = OverlapVerdict::NotRun;
  QString message;  // NotRun: "错误代码：..." for the user
};

/// Reads the case row (table, sqxh) into project (cood, rect, printSqxh), then runs the mining check
/// against the three tables on the main connection, the case's own row left out, with oldXkzh the
/// former licence of a change. The state's no-overlap flag is cleared at entry and set only by a run
/// that completed.
ProjectOverlapResult Check_Project_Overlap(const OverlapServices& services, OverlapState& state,
                                           coords::CurrentProject& project, const QString& table, qint32 sqxh,
                                           const QString& oldXkzh = {});

/// The run's verdict for a completion: no overlap passes, an overlap is refused (the pairs are drawn,
/// nothing is said), a run that failed did not run, with its text under the program's title.
forms::SpatialVerdict overlapVerdict(const ProjectOverlapResult& result);

/// Rewrites 重叠信息 in one transaction: every row deleted, then the header (类别 = the case table,
/// 数据来源 = its 申请序号, 区域坐标 = headerCood) and the rows of the pairs found.
db::DbResult writeOverlapInfo(db::Connection& mapDb, const QString& caseTable, qint32 sqxh, const QString& headerCood,
                              const std::vector<OverlapInfoRow>& rows);

/// The text of a failed run: "错误代码：", the number, a line feed, a carriage return, the description.
QString overlapFailureText(const db::DbResult& failure);

}  // namespace spatial
