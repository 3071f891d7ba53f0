#pragma once
// The completion of a cancellation (办理完成) after the screen's Check01 and Check02: the saved
// application must name a registered licence, the clerk confirms, and then in one unit of work the
// right's row goes into the archive 项目档案 (with 矿权终止时间 on an upgraded database: the issue date
// or the right's own end of validity, whichever is earlier), leaves the register, the application
// becomes 1090, and the right's figure and attribute row leave the map; when another clerk completed
// a case of the right meanwhile, nothing is kept. The log line is written only after all of it is
// stored.

#include "common/core/ui/Message.h"
#include "forms/cases/CompletionRunner.h"
#include "veltrane/registration/caselogic/RightLookup.h"

#include <QString>
#include <functional>

namespace forms {
struct MapContext;
}  // namespace forms
namespace db {
class Connection;
}

namespace registration {

struct FinishCompletionRun {
  db::Connection& connection;        // the register
  forms::MapContext* map = nullptr;  // the map library and its attribute database
  bool upgraded = false;             // the register has the upgraded structure
  QString logPath;                   // the operation log (VOR.LOG)
  ui::Ask ask;                       // shows the messages and asks the questions, the finish question last
  /// The right as the clerk opened the case (OpenedRights): a right opened registered that another
  /// clerk ended or renumbered since is refused as handled meanwhile. None: taken as found.
  rightlookup::RightRow opened = {};
};

/// Completes the stored cancellation serial; mineName is the box 矿山名称 for the log line. On
/// Completed the right is archived and gone from register and map; otherwise nothing changed.
forms::CompletionOutcome completeCancellation(FinishCompletionRun& run, qint32 serial, const QString& mineName);

}  // namespace registration
