#pragma once
// A where-condition of the query windows, kept as terms and never as typed SQL: each term names a
// column of the queried table, an operator and a value of the column's kind. One function renders
// the terms as SQL text; the text a clerk edits by hand is parsed back into terms (ConditionParser)
// before anything runs, so no typed text reaches the database except through the quoting helper.

#include "common/core/db/ColumnInfo.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace query {

/// How a column's values are written in a condition.
enum class ValueKind { Number, Text, Date };

/// The kind of an ADO data-type number: dates 7, 133, 134, 135; texts 129, 130, 200 to 203; any
/// other type a number.
ValueKind valueKindOf(int adoType);

/// One comparison: column, operator and value.
struct ConditionTerm {
  QString field;  // a column name exactly as the table spells it
  QString op;     // "=", ">", ">=", "<", "<=", "<>" or "Like"
  /// The value as the clerk gave it, without quotes: a text (Like patterns carry their "%" and "_"),
  /// a number text (blanks around it kept, as "1010 " from a value list), or a date text.
  QString value;
  /// How the value is written: texts quoted, numbers bare, dates in the date form of the database
  /// ("DATEVALUE('…')" on a database file, quoted on a server). A date column compared with a bare
  /// number (the "0" of an empty value box) is written bare.
  ValueKind literal = ValueKind::Text;

  bool operator==(const ConditionTerm&) const = default;
};

/// One piece of a condition, in reading order.
struct ConditionPart {
  enum Kind { Term, And, Or, Open, Close };
  Kind kind = Term;
  ConditionTerm term;  // Term only

  bool operator==(const ConditionPart&) const = default;
};

/// The spelling of the connectors: "and"/"or" in the condition builder, "And"/"Or" in the database
/// query screen.
struct ConnectorWords {
  QString andWord = QStringLiteral("and");
  QString orWord = QStringLiteral("or");
};

using Condition = std::vector<ConditionPart>;

/// The text of one term: " " + field + " " + op + " " + the value's literal. Texts go through the
/// quoting helper (quotes doubled); dates as DATEVALUE('text') when fileDatabase, else 'text'.
QString renderTerm(const ConditionTerm& term, bool fileDatabase);

/// The text of a connector as the windows append it: " and " / " or " (with the given words).
QString renderConnector(ConditionPart::Kind kind, const ConnectorWords& words);

/// The whole condition as SQL text (no "where"); "" for an empty condition.
QString renderCondition(const Condition& condition, bool fileDatabase, const ConnectorWords& words = {});

/// Checks a term against the table's columns: the field must be one of them (compared without regard
/// to case; the table's spelling is taken), the operator one of the six comparisons or Like (Like
/// only on texts), and the value must read as the column's kind: a number for a number column, a date
/// text (or a bare number) for a date column. Returns the corrected term, or nothing when it fails.
std::optional<ConditionTerm> checkedTerm(const ConditionTerm& term, const std::vector<db::ColumnInfo>& columns);

}  // namespace query
