#pragma once
// How a box bound to a column of the case table is written into the row (RecordBinder.h gives the rules).

namespace forms {

enum class BindKind { Text, Trimmed, Number, Date };

}  // namespace forms
