#pragma once
// The completion of a case that archives its registered right and rewrites it under a new 申请序号
// (change, extension), after the screen's grid check, Check01 and Check02: the district and overlap
// checks, the uniqueness of the mine name and of the new licence number, the clerk's confirmation,
// and then in one unit of work the register rewrite (forms/cases/RightRewrite: the right archived,
// rewritten under a new 申请序号 from the case row, the case marked completed, the price rows moved to
// the new licence) and the right's figure redrawn under the new number. Inside the unit the case and
// its right are read again first: when another clerk completed a case of the right meanwhile, nothing
// is kept. The log line is written only after all of it is stored.

#include "common/core/ui/Message.h"
#include "forms/cases/CompletionRunner.h"
#include "forms/cases/RightRewrite.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"

#include <QString>
#include <functional>

namespace forms {
class FieldTable;
struct MapContext;
}  // namespace forms
namespace db {
class Connection;
}

namespace registration {

struct ChangeCompletionRun {
  db::Connection& connection;        // the register
  forms::MapContext* map = nullptr;  // the map library and its attribute database
  SpatialChecks& checks;
  bool upgraded = false;  // the register has the upgraded structure
  QString logPath;        // the operation log (VOR.LOG)
  ui::Ask ask;            // shows the messages and asks the questions, the finish question last
  /// The right as the clerk opened the case (OpenedRights): a right opened registered that another
  /// clerk ended or renumbered since is refused as handled meanwhile. None: taken as found.
  rightlookup::RightRow opened = {};
};

/// The texts of the change screen the completion reads.
struct ChangeCompletionTexts {
  QString mineName;       // bgDATA(4)
  QString formerLicence;  // bgDATA(5), trimmed
  QString newLicence;     // SPdata(7)
};

/// A kind of case whose completion archives its registered right and rewrites it under a new 申请序号
/// (change, extension): what differs between them.
struct RewriteCaseKind {
  QString caseTable;                    // 采矿变更登记
  QList<forms::RewriteColumn> columns;  // the register's columns written from the case row
  qint16 completedType = 1020;          // the case row's 项目类型 afterwards
  bool archiveToo = true;               // a split right may be found only in the archive
  bool spatialChecks = true;            // the district and overlap checks before the questions
  QString name;         // "变更": "【mine】变更申请登记办理完成!", "变更申请序号n办理完成"
  QString illegalText;  // "变更表单中存在非法数据!"
  /// The screen's field table: the refusal of illegal data names the box holding it (none: not named).
  const forms::FieldTable* fields = nullptr;
};

/// Completes the stored case serial of the kind: its right archived and rewritten, the case marked
/// completed, the price rows moved to the new licence and the figure re-keyed, in one unit of work.
/// On Completed the register holds the rewritten right; otherwise nothing changed.
forms::CompletionOutcome completeRightRewrite(ChangeCompletionRun& run, const RewriteCaseKind& kind, qint32 serial,
                                              const ChangeCompletionTexts& texts);

/// The refusal of a licence number used already ("该许可证号在系统中已被使用!" or "...[项目档案]中已存在!",
/// a line feed, a carriage return and "请重新配置许可证号!"); empty when the number is free; the failure
/// when a query fails.
db::ReadResult<QString> usedLicenceText(db::Connection& connection, const QString& licence);

}  // namespace registration
