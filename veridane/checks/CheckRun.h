#pragma once
// Run_Checks without its window: the records of the list query are read once, one at a time; every
// ticked row takes the first record of its key in query order (许可证号, or 申请序号 for
// delineations), which is checked once for all the rows of its key, and the row shows its counts and
// texts. A row whose record is gone is left as it was. With workers, the records are checked in
// batches on several threads and every result is shown in query order, as one thread would show it.

#include "common/core/db/DbError.h"
#include "veridane/checks/CheckListQuery.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/RecordChecks.h"

#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace veridane::checks {

class CheckList;

/// One thread's share of a run: its own lookups (with its own overlap search), and what the record
/// it checked last left to be done on the calling thread, in order (messages, a kept overlap list).
struct CheckWorker {
  std::unique_ptr<CheckLookups> lookups;
  std::function<std::function<void()>()> takeDeferred;  // may be empty
};

struct CheckRunHooks {
  /// After each ticked row checked: the number of rows done; at the end the number of rows.
  std::function<void(int done)> progress;
  /// A failure of one row's check or of its result texts (the run goes on with the next row).
  std::function<void(const db::DbResult& failure, const QString& source)> failed;
  /// Makes one worker, called on the calling thread before the first record. Without it every
  /// record is checked on the calling thread with the context's lookups. A record whose check fails
  /// on a worker is checked again on the calling thread with the context's lookups.
  std::function<CheckWorker()> makeWorker;
};

/// Checks every ticked row of the list. Returns the failure of the list query itself (the rows
/// checked before it keep their results); a failure inside one row goes to hooks.failed.
db::DbResult Run_Checks(db::Connection& connection, const BoundSql& listQuery, CheckList& list,
                        const RecordCheckContext& context, const QList<ErrDesc>& catalogue,
                        const CheckRunHooks& hooks = {});

}  // namespace veridane::checks
