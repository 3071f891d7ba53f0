/*
 * Reads box and field texts as numbers without raising errors: fixedText hands back what it cannot
 * parse, and wholeNumber falls back to 0.
 */
#include "veltrane/fees/FeeTexts.h"

#include "common/core/runtime/Decimal.h"
#include "common/core/runtime/VbNumbers.h"

#include <QDate>

namespace fees {

QString fixedText(const QString& text, int decimals) {
  if (text.isEmpty()) return text;
  const std::optional<money::Decimal> value = money::Decimal::parse(text);
  return value ? value->toFixed(decimals) : text;
}

int wholeNumber(const QString& text) {
  return vb::cInt(vb::val(text)).value_or(0);
}

QString currentYearText() {
  return QString::number(QDate::currentDate().year());
}

}  // namespace fees
