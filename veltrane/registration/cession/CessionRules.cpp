/*
 * Turns box texts into column writes by the column's type; an empty optional tells the caller to
 * refuse the column, whereas a Null write stores an empty value.
 */
#include "veltrane/registration/cession/CessionRules.h"

#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

namespace registration {

using recordrules::ColumnWrite;

namespace cessionrules {

std::optional<ColumnWrite> generic(const db::ColumnDef* column, const QString& text) {
  const QString trimmed = text.trimmed();
  if (!column || column->type == db::ColumnType::Text || column->type == db::ColumnType::Memo) {
    // The length is measured after trimming, and a size of 0 sets no limit.
    if (column && column->size > 0 && trimmed.size() > column->size) return std::nullopt;
    return ColumnWrite::of(trimmed);
  }
  // Settled before the conversions, so a blank number or date box is written as Null and not
  // refused.
  if (trimmed.isEmpty()) return ColumnWrite::null();
  switch (column->type) {
    case db::ColumnType::Date:
      if (const auto date = vb::cDate(text)) return ColumnWrite::of(*date);
      return std::nullopt;
    case db::ColumnType::Byte:
    case db::ColumnType::Integer:
    case db::ColumnType::Long:
    case db::ColumnType::Single:
    case db::ColumnType::Double:
    case db::ColumnType::Currency:
      if (const auto number = vb::cDbl(text)) return ColumnWrite::of(*number);
      return std::nullopt;
    default:
      return ColumnWrite::of(text);
  }
}

ColumnWrite code(const QString& comboText) {
  if (comboText.trimmed().isEmpty()) return ColumnWrite::null();
  return ColumnWrite::of(vb::val(comboText));
}

double fee(const QString& text) {
  return vb::val(text);
}

std::optional<ColumnWrite> joinedDate(const QString& year, const QString& month, const QString& day) {
  const ColumnWrite write = recordrules::issueDate(year, month, day);
  // Unchanged would leave the old value unnoticed; nullopt makes writeOrRefuse put the column on
  // the refused list instead.
  if (write.kind == ColumnWrite::Unchanged) return std::nullopt;
  return write;
}

}  // namespace cessionrules

}  // namespace registration
