/*
 * Converts the state of the condition controls into a single term, and tells which fields offer a
 * value list instead of free typing. A shown list decides the value by itself; typed text goes on
 * through the Like, date and blank steps, whose order matters because each may replace the value
 * set before.
 */
#include "veltrane/query/TermInput.h"
#include "common/core/db/SchemaNames.h"

namespace query {

namespace {

/// The 变更类型 pattern: "1" at the position named by the number the text begins with, "_" elsewhere.
QString changeTypePattern(const QString& text) {
  // "3.开采方式变更" gives "__1__"; text without a leading digit from 1 to 5 leaves five underscores.
  QString pattern(5, u'_');
  const int position = text.left(1).toInt();
  if (position >= 1 && position <= 5) pattern[position - 1] = u'1';
  return pattern;
}

}  // namespace

std::optional<ConditionTerm> termOf(const TermInput& input, TermStyle style) {
  if (input.field.isEmpty() || input.op.isEmpty()) return std::nullopt;
  ConditionTerm term;
  term.field = input.field;
  term.op = input.op.trimmed() == QStringLiteral("包含") ? QStringLiteral("Like") : input.op.trimmed();
  const ValueKind kind = valueKindOf(input.adoType);
  term.literal = kind;
  if (input.valueList) {
    // Other lists give their first five characters, so "1020 变更" yields "1020 " with the blank.
    term.value = input.field == QStringLiteral("变更类型") ? changeTypePattern(input.listText) : input.listText.left(5);
    return term;
  }
  term.value = term.op == QLatin1String("Like") ? u'%' + input.value + u'%' : input.value;
  if (kind == ValueKind::Date) {
    const bool dated = style == TermStyle::QueryScreen || !input.value.isEmpty();
    // A date takes the typed text back without the "%" signs that Like put around it.
    if (dated) term.value = input.value;
  }
  // Two blanks count as empty on the query screen, but not in the builder.
  const bool blank = style == TermStyle::QueryScreen ? input.value.trimmed().isEmpty() : input.value.isEmpty();
  if (kind != ValueKind::Text && blank) {
    term.value = QStringLiteral("0");
    term.literal = ValueKind::Number;
  }
  return term;
}

ValueList valueListOf(const QString& field, TermStyle style) {
  if (field == schema::kMainMineral) return {true, {}, QStringLiteral("=")};
  if (field == schema::kProjectType) {
    const QString transfer = style == TermStyle::Builder ? QStringLiteral("1050 转让") : QStringLiteral("1060 转让");
    return {true, {"1010 新立", "1020 变更", "1030 延续", "1040 换证", transfer}, QStringLiteral("=")};
  }
  if (field == QStringLiteral("变更类型"))
    return {
        true, {"1.矿山企业名称变更", "2.开采主矿种变更", "3.开采方式变更", "4.矿区范围变更"}, QStringLiteral("包含")};
  return {};
}

}  // namespace query
