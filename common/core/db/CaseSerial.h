#pragma once
// 申请序号, the number that keys a case in every case table of the register and ties a figure to
// its case in the attribute tables of the map library. The register stores it as a 32-bit number,
// the attribute tables as its decimal text ("123"); this type holds it as a number in the program
// and converts at those two boundaries.

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

namespace db {

class CaseSerial {
 public:
  /// No case (0).
  constexpr CaseSerial() = default;
  constexpr explicit CaseSerial(qint64 value) : mValue(value) {}

  constexpr qint64 value() const { return mValue; }
  /// False for the empty serial (0): no case is chosen.
  constexpr bool isSet() const { return mValue != 0; }

  /// The value to bind to a 申请序号 parameter of the register.
  QVariant toVariant() const { return QVariant::fromValue(mValue); }
  /// The text form the attribute tables store: decimal digits, no blanks, no leading zeros.
  QString toText() const { return QString::number(mValue); }

  /// Reads a column value: a number, or the text form of an attribute table (blanks around it are
  /// allowed). nullopt for Null, an empty text, or anything that is not a whole number.
  static std::optional<CaseSerial> fromValue(const QVariant& value);
  /// Reads the text form of an attribute table; nullopt as fromValue.
  static std::optional<CaseSerial> fromText(const QString& text);

  friend constexpr auto operator<=>(CaseSerial, CaseSerial) = default;

 private:
  qint64 mValue = 0;
};

}  // namespace db
