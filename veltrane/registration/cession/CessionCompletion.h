#pragma once
// The completion of a transfer application: only the application's own row changes, its 项目类型
// going from pending (60) to completed (1060). The registered right is rewritten later, by the change
// that takes the transfer over.

#include "common/core/db/Connection.h"

/// Marks the application completed. A failure when the statement fails or the row is gone ("无法更新数据! ").
db::DbResult completeTransfer(db::Connection& connection, qint32 serial);
