#pragma once
// Exact decimal numbers for money and areas: sums, comparisons, place splits and rounding work on
// decimal digits, never on binary fractions, so 0.1 + 0.2 equals 0.3. A value is a signed integer
// coefficient times a power of ten; up to 36 significant digits are kept exactly, which covers every
// amount and area the registers hold. Products and quotients beyond that are rounded (half to even).
//
// Numbers held in binary (a DOUBLE column, a double computed elsewhere) enter through their shortest
// decimal text: the double nearest 0.1 becomes exactly 0.1.

#include <QString>
#include <QStringView>
#include <optional>

namespace money {

class Decimal {
 public:
  /// How a value is taken to fewer decimals: an exact half to the even neighbour (the old runtime's
  /// CLng/Round) or away from zero (its display patterns such as "0.0").
  enum class Rounding { HalfEven, HalfAwayFromZero };

  Decimal() = default;
  Decimal(int value) : mCoefficient(value) {}  // NOLINT(google-explicit-constructor): whole numbers convert freely
  static Decimal fromLong(qint64 value);

  /// The strict reading of a text: blanks around, a sign, digits with at most one decimal point and
  /// an optional exponent (E or D): "  12.5 ", "-.5", "1e3". nullopt for any other text, empty text
  /// included. Hexadecimal and octal forms (&H, &O) read through their integer value.
  static std::optional<Decimal> parse(QStringView text);
  /// The leading number of a text as Val reads it (0 when the text does not start with a number).
  static Decimal val(QStringView text);
  /// A double through its shortest decimal text (0.1 gives exactly 0.1); nullopt for NaN and infinities.
  static std::optional<Decimal> fromDouble(double value);

  /// The nearest double.
  double toDouble() const;
  /// The plain decimal text: no exponent, no grouping, no trailing zeros, "0" before the point
  /// (0.5 gives "0.5", -3 gives "-3", 10 / 3 to 15 digits gives "3.33333333333333").
  QString toString() const;
  /// The value with exactly `decimals` decimals (0 or more), an exact half away from zero, as the
  /// display pattern "0.0" writes it ("-0.0" is written "0.0").
  QString toFixed(int decimals) const;

  bool isZero() const { return mCoefficient == 0; }
  bool isNegative() const { return mCoefficient < 0; }
  Decimal abs() const;
  /// The whole part, towards zero (-2.7 gives -2).
  Decimal truncated() const;
  /// The greatest whole number not above the value (-2.3 gives -3).
  Decimal floor() const;
  /// The value rounded to `decimals` decimals (may be negative: -1 rounds to tens).
  Decimal rounded(int decimals, Rounding rounding = Rounding::HalfEven) const;
  /// The value rounded to `digits` significant digits, an exact half to the even one.
  Decimal significant(int digits) const;
  /// The value as a 32-bit integer (CLng: rounded half to even); nullopt outside the 32-bit range.
  std::optional<qint32> toLong() const;

  Decimal operator-() const;
  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const;
  Decimal operator*(const Decimal& other) const;
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  /// The quotient to `digits` significant digits (1 to 18; 15 by default, as the old runtime wrote a double),
  /// an exact half to the even one; nullopt when the divisor is 0.
  std::optional<Decimal> dividedBy(const Decimal& divisor, int digits = 15) const;
  /// The value times 10^power (exact).
  Decimal scaled(int power) const;

  friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
  friend bool operator!=(const Decimal& a, const Decimal& b) { return a.compare(b) != 0; }
  friend bool operator<(const Decimal& a, const Decimal& b) { return a.compare(b) < 0; }
  friend bool operator<=(const Decimal& a, const Decimal& b) { return a.compare(b) <= 0; }
  friend bool operator>(const Decimal& a, const Decimal& b) { return a.compare(b) > 0; }
  friend bool operator>=(const Decimal& a, const Decimal& b) { return a.compare(b) >= 0; }

 private:
  using Wide = __int128;
  Decimal(Wide coefficient, int exponent);
  int compare(const Decimal& other) const;
  void normalize();

  Wide mCoefficient = 0;  // value = mCoefficient × 10^mExponent
  int mExponent = 0;      // normalized: the coefficient ends in no 0 (0 has exponent 0)
};

}  // namespace money
