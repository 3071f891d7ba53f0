#pragma once
// Run_Checks without its window: the records of the list query are read once, one at a time; every
// ticked row takes the first record of its key in query order (许可证号, or 申请序号 for
// delineations), which is checked once for all the rows of its key, and the row shows its counts and
// texts. A row whose record is gone is left as it was.

#include "common/core/db/DbError.h"
#include "veridane/checks/CheckListQuery.h"
#include "veridane/checks/RecordChecks.h"

#include <functional>

namespace db {
class Connection;
}

namespace checks {

class CheckList;

struct CheckRunHooks {
  /// After each ticked row checked: the number of rows done; at the end the number of rows.
  std::function<void(int done)> progress;
  /// A failure of one row's check or of its result texts (the run goes on with the next row).
  std::function<void(const db::DbResult& failure, const QString& source)> failed;
};

/// Checks every ticked row of the list. Returns the failure of the list query itself (the rows
/// checked before it keep their results); a failure inside one row goes to hooks.failed.
db::DbResult Run_Checks(db::Connection& connection, const BoundSql& listQuery, CheckList& list,
                        const RecordCheckContext& context, const QList<ErrDesc>& catalogue,
                        const CheckRunHooks& hooks = {});

}  // namespace checks
