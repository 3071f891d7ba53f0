#pragma once
// The completion of a new registration (办理完成) after the screen's coordinate and field checks: the
// district and overlap checks, the questions, and then, in one unit of work over the register, the map
// library and its attribute database, the new 项目类型 stored with the boxes and the figure moved from
// the layer of pending applications to the layer of registered rights. The operation log gets its line only when all of
// it is stored.

#include "veltrane/registration/newreg/ApplicationRecord.h"
#include "veltrane/registration/newreg/SpatialChecks.h"

#include <QString>
#include <functional>

struct MapContext;
class QWidget;
namespace db {
class Connection;
}

enum class CompletionStatus {
  Completed,  // stored, figure moved, logged
  Stopped,    // the clerk answered No or cancelled: nothing changed
  Refused,    // the case cannot be completed (message shown): nothing changed
  Failed      // a store or the figure failed (message shown): nothing changed (when the map could not
              // be put back at once, the message says so and the next login does it)
};

struct CompletionOutcome {
  CompletionStatus status = CompletionStatus::Failed;
  qint32 serial = 0;  // the case's 申请序号 (a new one when the case had to be inserted first)
};

struct CompletionRun {
  db::Connection& connection;  // gMainConn
  MapContext* map = nullptr;   // the map library and its attribute database
  SpatialChecks& checks;
  QString logPath;            // gLogFile
  QWidget* parent = nullptr;  // owner of the messages
  /// The confirmation wkFin: true when the clerk pressed "完成 ".
  std::function<bool()> confirmFinish;
};

/// The text of the question asked before a case completed before is completed again.
QString completedBeforeQuestion();

/// Completes the case in the boxes once the grid's check, Check01 and Check02 have passed: the licence
/// number's type, the clerk's confirmations, the store of a case never saved, the registration of the
/// right, its figure on the map and the log line. licenceNo is the number in the licence box;
/// mineName the mine name box.
/// On Completed the record's project type holds the new value; otherwise it is unchanged.
CompletionOutcome completeNewRegistration(CompletionRun& run, ApplicationRecord& record, qint32 serial,
                                          const QString& licenceNo, const QString& mineName);
