/*
 * Turns a column value or a text into a serial, or into nullopt when it is not a whole number;
 * fromValue hands texts on to fromText.
 */
#include "common/core/db/CaseSerial.h"

#include <cmath>

namespace db {

std::optional<CaseSerial> CaseSerial::fromText(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? std::optional<CaseSerial>(CaseSerial(value)) : std::nullopt;
}

std::optional<CaseSerial> CaseSerial::fromValue(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return fromText(value.toString());
    case QMetaType::Double:
    case QMetaType::Float: {
      const double number = value.toDouble();
      // Casting a double outside the 64-bit range is undefined, and 9.2e18 lies just below 2^63. A
      // value such as 12.5 is refused because truncation changes it.
      if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) >= 9.2e18) return std::nullopt;
      return CaseSerial(qint64(number));
    }
    default: {
      bool ok = false;
      const qint64 number = value.toLongLong(&ok);
      return ok ? std::optional<CaseSerial>(CaseSerial(number)) : std::nullopt;
    }
  }
}

}  // namespace db
