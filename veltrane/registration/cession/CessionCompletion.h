#pragma once
// The completion of a transfer application: only the application's own row changes, its 项目类型
// going from pending (60) to completed (1060). The registered right is rewritten later, by the change
// that takes the transfer over; but a transfer is approved only of the right as the clerk opened the
// case: when another clerk ended or renumbered it since, nothing is written.

#include "common/core/db/Connection.h"
#include "veltrane/registration/caselogic/RightLookup.h"

namespace registration {

namespace cessioncompletion {

struct TransferCompletion {
  bool takenMeanwhile = false;  // another clerk completed the application or moved its right first: nothing written
  db::DbResult error;           // the statement failed, or the row is gone ("无法更新数据! ")
  bool ok() const { return error.ok && !takenMeanwhile; }
};

/// Marks the application completed, while its 项目类型 is still readType, the value the screen read
/// (the statement touches the row only then, so two clerks cannot both complete it), and while the
/// right opened registered (OpenedRights; source None: not tested) is still that row of the register,
/// read under a lock against the writers that end or renumber it. One transaction.
TransferCompletion completeTransfer(db::Connection& connection, qint32 serial, qint16 readType,
                                    const rightlookup::RightRow& opened = {});

}  // namespace cessioncompletion

}  // namespace registration
