#pragma once
// What the condition controls of a query window hold when a term is added (field, operator, value
// box or value list), and the term text they give. The record picker's builder and the database
// query screen fill the value slightly differently (TermStyle).

#include "veltrane/query/Condition.h"

namespace query {

enum class TermStyle {
  Builder,     // sql_exp: dates only with a typed value, connectors "and"/"or"
  QueryScreen  // dataQuery1: the date form also for a blank value, connectors "And"/"Or"
};

struct TermInput {
  QString field;  // the field box's text
  int adoType = 0;
  QString op;              // the operator box's text ("包含" for Like)
  QString value;           // the value box's text
  bool valueList = false;  // the value list is shown in place of the value box
  QString listText;        // the value list's text
};

/// The term the controls give; nothing when the field or the operator is empty.
std::optional<ConditionTerm> termOf(const TermInput& input, TermStyle style);

/// The value list of a field (rule 2): the items and the operator shown with them; empty items and
/// operator for a field without a list. 开采主矿种 has a list without items.
struct ValueList {
  bool shown = false;
  QStringList items;
  QString op;
};
ValueList valueListOf(const QString& field, TermStyle style);

}  // namespace query
