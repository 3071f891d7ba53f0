#pragma once
// Reads the text of a condition expression box back into terms (Condition.h). Accepted are terms
// "field operator value" joined by and/or (any case), with parentheses; values are quoted texts (a
// doubled quote inside), plain numbers and DATEVALUE('date'). Every field must be a column of the
// table and every value must read as its column's kind. Anything else — a second statement, a
// comment, a sub-select, a function call, an unknown name, an unbalanced parenthesis, a dangling
// connector — is refused, and nothing of the text is used.

#include "veltrane/query/Condition.h"

#include <optional>

namespace query {

/// The terms of the text; an empty text gives an empty condition. Nothing when the text is refused.
std::optional<Condition> parseCondition(const QString& text, const std::vector<db::ColumnInfo>& columns);

}  // namespace query
