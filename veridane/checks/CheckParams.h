#pragma once
// The tool's parameter database: 数据核查参数.sys ships in the program folder, its working copy
// 数据核查参数.mdb beside it holds the three parameter sets (核查参数表) and the check marks. The error
// catalogue (数据错误描述) is read from the shipped file. Load_Check_Para is the login's last step,
// Save_Check_Para runs when the main window closes.

#include "common/core/db/DbError.h"

#include <QString>

namespace veridane {
struct CheckState;
}

namespace veridane::checks {

/// The shipped file and the working copy in the given folder.
QString shippedParamsPath(const QString& folder);
QString workingParamsPath(const QString& folder);

/// Load_Check_Para: makes the working copy when it is missing (an existing copy keeps the saved
/// parameters and marks), opens the state's parameter connection on it, fills parameter sets 1 to 3 (adding a missing
/// row with its defaults), then loads the catalogue and enables every code. A failure (missing or locked file, a Null
/// where a value is required) is returned for the login to report; the state then holds what was loaded before it.
db::DbResult Load_Check_Para(CheckState& state, const QString& folder);

/// Save_Check_Para: writes the three parameter sets into 核查参数表 of the working copy (a missing
/// row is added). Nothing is written when the copy is not open.
db::DbResult Save_Check_Para(CheckState& state);

}  // namespace veridane::checks
