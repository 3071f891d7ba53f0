#pragma once
// The built-in example the timeline shows when no project is traced: six records in four
// generations, a new right, its change, an extension and a licence exchange, a cancellation and a
// registered exchange.

#include "veridane/history/ProjectHistory.h"

namespace veridane {

/// Load_Example: fills the rows, RowCount and EntryCount; the archive number and the traced place
/// stay as they are.
void Load_Example(ProjectHistory& history);

}  // namespace veridane
