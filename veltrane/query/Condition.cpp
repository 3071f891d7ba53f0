/*
 * Writes conditions as SQL text and checks single terms against the columns of a table.
 * checkedTerm has to come before rendering: renderTerm quotes texts and dates but writes the
 * field, the operator and numbers exactly as they stand. renderCondition joins the parts in order
 * and does not check that parentheses balance or that connectors stand between terms.
 */
#include "veltrane/query/Condition.h"

#include "common/core/db/SqlQuote.h"
#include "common/core/runtime/VbDates.h"

#include <QRegularExpression>
#include <algorithm>

namespace query {

namespace {

// Also the spelling that ends up in the SQL: checkedTerm replaces "LIKE" by "Like" from this list,
// and its later test for Like depends on that.
const QStringList kOperators = {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral(">="),  QStringLiteral("<"),
                                QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("Like")};

// A plain decimal number, blanks around it allowed: the only form written bare into SQL.
bool isNumberText(const QString& text) {
  // Accepts "12", " -3.5 ", "5." and ".5"; refuses an empty text, "1e5" and "1 or 1".
  static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+)\s*$)"));
  return number.match(text).hasMatch();
}

}  // namespace

ValueKind valueKindOf(int adoType) {
  if (db::isDateType(adoType)) return ValueKind::Date;
  if (db::isTextType(adoType)) return ValueKind::Text;
  return ValueKind::Number;
}

// Field A, operator ">=" and number "10" give " A >= 10", with the leading blank included.
QString renderTerm(const ConditionTerm& term, bool fileDatabase) {
  QString literal;
  switch (term.literal) {
    case ValueKind::Number:
      literal = term.value;
      break;
    case ValueKind::Text:
      literal = db::quote(term.value);
      break;
    case ValueKind::Date:
      literal = fileDatabase ? QStringLiteral("DATEVALUE(") + db::quote(term.value) + u')' : db::quote(term.value);
      break;
  }
  return u' ' + term.field + u' ' + term.op + u' ' + literal;
}

QString renderConnector(ConditionPart::Kind kind, const ConnectorWords& words) {
  // Any kind but And yields the "or" word, so only And and Or may be passed in.
  return u' ' + (kind == ConditionPart::And ? words.andWord : words.orWord) + u' ';
}

QString renderCondition(const Condition& condition, bool fileDatabase, const ConnectorWords& words) {
  QString out;
  for (const ConditionPart& part : condition) {
    switch (part.kind) {
      case ConditionPart::Term:
        out += renderTerm(part.term, fileDatabase);
        break;
      case ConditionPart::And:
      case ConditionPart::Or:
        out += renderConnector(part.kind, words);
        break;
      case ConditionPart::Open:
        // Parentheses add no blanks, since terms and connectors bring their own: "( A = 1 and  B =
        // 2)".
        out += u'(';
        break;
      case ConditionPart::Close:
        out += u')';
        break;
    }
  }
  return out;
}

std::optional<ConditionTerm> checkedTerm(const ConditionTerm& term, const std::vector<db::ColumnInfo>& columns) {
  const db::ColumnInfo* column = nullptr;
  for (const db::ColumnInfo& c : columns)
    if (c.name.compare(term.field.trimmed(), Qt::CaseInsensitive) == 0) column = &c;
  if (!column) return std::nullopt;
  ConditionTerm out = term;
  out.field = column->name;
  const auto op = std::find_if(kOperators.begin(), kOperators.end(), [&](const QString& o) {
    return o.compare(term.op.trimmed(), Qt::CaseInsensitive) == 0;
  });
  if (op == kOperators.end()) return std::nullopt;
  out.op = *op;
  const ValueKind kind = valueKindOf(column->adoType);
  if (out.op == QLatin1String("Like") && kind != ValueKind::Text) return std::nullopt;
  switch (kind) {
    case ValueKind::Text:
      // A bare number is refused for a text column; 12 has to be given as '12'.
      if (out.literal != ValueKind::Text) return std::nullopt;
      return out;
    case ValueKind::Number:
      if (out.literal != ValueKind::Number || !isNumberText(out.value)) return std::nullopt;
      return out;
    case ValueKind::Date:
      // A bare number keeps its Number literal and is rendered without quotes or DATEVALUE.
      if (out.literal == ValueKind::Number && isNumberText(out.value)) return out;
      if (out.literal == ValueKind::Number || !vb::cDate(out.value.trimmed())) return std::nullopt;
      // A quoted text and a DATEVALUE both arrive here; marking them as Date lets renderTerm
      // choose the form the database needs.
      out.literal = ValueKind::Date;
      return out;
  }
  return std::nullopt;
}

}  // namespace query
