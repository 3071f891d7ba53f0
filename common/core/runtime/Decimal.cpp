/*
 * Does decimal arithmetic on a 128-bit whole coefficient and a power of ten. Texts and doubles
 * come in through parse, and results are built by the private constructor, which cuts the
 * coefficient to its permitted length and strips trailing zeros. Addition, multiplication and
 * division first limit their operands so that the intermediate values fit 128 bits. Rounding goes
 * through one integer helper, roundedQuotient, and values with different exponents are compared by
 * subtracting them.
 */
#include "common/core/runtime/Decimal.h"

#include "common/core/runtime/VbNumbers.h"

#include <QLocale>
#include <cmath>

namespace money {

namespace {

using Wide = __int128;
constexpr int kMaxDigits = 36;  // coefficients stay below 10^36, well inside the 128-bit range

Wide pow10(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

Wide absWide(Wide x) {
  return x < 0 ? -x : x;
}

// Zero counts as one digit; parse relies on this when it skips leading zeros.
int digitCount(Wide x) {
  x = absWide(x);
  int n = 1;
  while (x >= 10) {
    x /= 10;
    ++n;
  }
  return n;
}

// num / den (den > 0) rounded to a whole number.
Wide roundedQuotient(Wide num, Wide den, Decimal::Rounding rounding) {
  // Division cuts towards zero, so rounding up means one step away from zero. The sign comes from
  // num because q may already be 0. For -25 / 10, q is -2 and the remainder is exactly half:
  // HalfEven keeps -2, HalfAwayFromZero gives -3.
  Wide q = num / den;
  const Wide r = num % den;
  if (r == 0) return q;
  const Wide twice = absWide(r) * 2;
  const int sign = num < 0 ? -1 : 1;
  const bool up = twice > den || (twice == den && (rounding == Decimal::Rounding::HalfAwayFromZero || q % 2 != 0));
  return up ? q + sign : q;
}

// Drops digits from the right of a coefficient until it has at most maxDigits; returns how many went.
int shorten(Wide& coefficient, int maxDigits) {
  const int excess = digitCount(coefficient) - maxDigits;
  if (excess <= 0) return 0;
  // Rounding may carry into one digit more than maxDigits: 995 cut to two digits becomes 100.
  // Callers must leave room for that extra digit.
  coefficient = roundedQuotient(coefficient, pow10(excess), Decimal::Rounding::HalfEven);
  return excess;
}

// The loop runs at least once, so zero gives "0" and not an empty text. The sign is left to the
// caller.
QString wideDigits(Wide x) {
  QString digits;
  x = absWide(x);
  do {
    digits.prepend(QChar(u'0' + int(x % 10)));
    x /= 10;
  } while (x != 0);
  return digits;
}

}  // namespace

Decimal::Decimal(Wide coefficient, int exponent) : mCoefficient(coefficient), mExponent(exponent) {
  // The digits cut off are added to the exponent, which keeps the magnitude; normalize then
  // removes the zeros that a carry leaves behind.
  mExponent += shorten(mCoefficient, kMaxDigits);
  normalize();
}

void Decimal::normalize() {
  // Zero has to leave here: 0 % 10 is 0, so the loop below would never end.
  if (mCoefficient == 0) {
    mExponent = 0;
    return;
  }
  while (mCoefficient % 10 == 0) {
    mCoefficient /= 10;
    ++mExponent;
  }
}

Decimal Decimal::fromLong(qint64 value) {
  return Decimal(Wide(value), 0);
}

std::optional<Decimal> Decimal::parse(QStringView text) {
  const QStringView s = text.trimmed();
  // Texts with a leading & are left to the number reader and come back as whole numbers.
  if (s.startsWith(u'&')) {
    const std::optional<double> number = vb::cDbl(s);
    if (!number) return std::nullopt;
    return fromLong(qint64(*number));
  }
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  Wide coefficient = 0;
  int exponent = 0;
  int digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'.' && !point) {
      point = true;
    } else if (c.isDigit() && c.unicode() < 128) {
      ++digits;
      // Leading zeros use up no precision, as the coefficient stays 0, but after the point they
      // still lower the exponent: 0.05 ends as 5 with exponent -2. Digits past the kept length are
      // dropped without rounding.
      if (digitCount(coefficient) < kMaxDigits) {
        coefficient = coefficient * 10 + (c.unicode() - u'0');
        if (point) --exponent;
      } else if (!point) {
        ++exponent;  // digits beyond the kept precision still count their place
      }
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size()) {
    const QChar marker = s[i].toUpper();
    if (marker != u'E' && marker != u'D') return std::nullopt;
    ++i;
    bool negativePower = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negativePower = s[i++] == u'-';
    int power = 0;
    int powerDigits = 0;
    // The cap keeps power inside an int however many exponent digits follow, and a capped value is
    // still far above the limit of 400.
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, ++powerDigits)
      power = qMin(power * 10 + (s[i].unicode() - u'0'), 100000);
    // An exponent mark without digits ("1e") or with text after them ("1e5x") makes the whole text
    // no number.
    if (powerDigits == 0 || i < s.size()) return std::nullopt;
    exponent += negativePower ? -power : power;
    if (std::abs(exponent) > 400) return std::nullopt;  // beyond any double: no number, as the numeric test says
  }
  return Decimal(negative ? -coefficient : coefficient, exponent);
}

Decimal Decimal::val(QStringView text) {
  return fromDouble(vb::val(text)).value_or(Decimal());
}

std::optional<Decimal> Decimal::fromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return parse(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

double Decimal::toDouble() const {
  if (mExponent >= 0 && mExponent < 300) return toString().toDouble();
  // The coefficient and exponent are handed over unchanged, 12.5 as "125e-1", so the only rounding
  // is the one to the nearest double.
  return (wideDigits(mCoefficient).prepend(isNegative() ? u"-" : u"") + u'e' + QString::number(mExponent)).toDouble();
}

QString Decimal::toString() const {
  QString digits = wideDigits(mCoefficient);
  if (mExponent >= 0) {
    digits += QString(mExponent, u'0');
  } else {
    const int decimals = -mExponent;
    // Pads so that at least one digit stands before the point: 5 with exponent -2 becomes "005",
    // then "0.05".
    if (digits.size() <= decimals) digits.prepend(QString(decimals - digits.size() + 1, u'0'));
    digits.insert(digits.size() - decimals, u'.');
  }
  return isNegative() ? u'-' + digits : digits;
}

QString Decimal::toFixed(int decimals) const {
  // The sign is taken from the rounded value, not the original, so -0.04 to one decimal is written
  // "0.0". toString drops trailing zeros, hence the padding below: 1.5 to two decimals gets one
  // zero back.
  const Decimal r = rounded(decimals, Rounding::HalfAwayFromZero);
  QString text = r.abs().toString();
  if (decimals > 0) {
    qsizetype point = text.indexOf(u'.');
    if (point < 0) {
      text += u'.';
      point = text.size() - 1;
    }
    text += QString(decimals - (text.size() - point - 1), u'0');
  }
  return r.isNegative() ? u'-' + text : text;
}

Decimal Decimal::abs() const {
  return isNegative() ? -*this : *this;
}

Decimal Decimal::truncated() const {
  if (mExponent >= 0) return *this;
  // A coefficient has at most 36 digits, so the value is below 1 here; leaving early also keeps
  // pow10 within 128 bits.
  if (-mExponent >= kMaxDigits + 2) return Decimal();
  return Decimal(mCoefficient / pow10(-mExponent), 0);
}

Decimal Decimal::floor() const {
  const Decimal whole = truncated();
  return (isNegative() && whole != *this) ? whole - 1 : whole;
}

Decimal Decimal::rounded(int decimals, Rounding rounding) const {
  // 12.345 is 12345 with exponent -3; to two decimals drop is 1, and 1234.5 goes to the even 1234,
  // giving 12.34. When drop is 0 or less there is nothing finer to remove.
  const int drop = -decimals - mExponent;  // digits to remove from the right
  if (drop <= 0) return *this;
  if (drop > kMaxDigits + 1) return Decimal();
  return Decimal(roundedQuotient(mCoefficient, pow10(drop), rounding), -decimals);
}

Decimal Decimal::significant(int digits) const {
  Wide coefficient = mCoefficient;
  const int dropped = shorten(coefficient, qMax(digits, 1));
  return Decimal(coefficient, mExponent + dropped);
}

std::optional<qint32> Decimal::toLong() const {
  // Rounding comes before the range test, so 2147483647.4 is accepted while 2147483647.5 rounds to
  // 2147483648 and is refused.
  const Decimal whole = rounded(0, Rounding::HalfEven);
  if (whole < fromLong(-2147483648LL) || whole > fromLong(2147483647LL)) return std::nullopt;
  // The exponent cannot be negative after rounding, and the range test keeps it small, so the
  // product fits.
  return qint32(whole.mCoefficient * pow10(whole.mExponent));
}

Decimal Decimal::operator-() const {
  return Decimal(-mCoefficient, mExponent);
}

Decimal Decimal::operator+(const Decimal& other) const {
  if (other.isZero()) return *this;
  if (isZero()) return other;
  // Bring both to the smaller exponent; when that would overflow, the finer one is rounded first.
  const Decimal& coarse = mExponent >= other.mExponent ? *this : other;
  Decimal fine = mExponent >= other.mExponent ? other : *this;
  // Limits the widened coarse coefficient to 37 digits, so that adding the fine one cannot leave
  // 128 bits. In the usual case nothing is rounded: 1.5 + 0.25 has shift 1 and adds 150 and 25 to
  // get 175 with exponent -2.
  const int room = kMaxDigits + 1 - digitCount(coarse.mCoefficient);
  if (coarse.mExponent - fine.mExponent > room) fine = fine.rounded(-(coarse.mExponent - room));
  const int shift = coarse.mExponent - fine.mExponent;
  if (shift < 0) return coarse;  // the fine one rounded to nothing at the coarse one's last place
  return Decimal(coarse.mCoefficient * pow10(shift) + fine.mCoefficient, fine.mExponent);
}

Decimal Decimal::operator-(const Decimal& other) const {
  return *this + -other;
}

Decimal Decimal::operator*(const Decimal& other) const {
  Wide a = mCoefficient;
  Wide b = other.mCoefficient;
  // Each factor is cut to 18 digits, since the product of two such coefficients is at most 10^36.
  // A longer factor is therefore rounded before the multiplication, not after it.
  const int exponent = mExponent + other.mExponent + shorten(a, 18) + shorten(b, 18);
  return Decimal(a * b, exponent);
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& divisor, int digits) const {
  if (divisor.isZero()) return std::nullopt;
  if (isZero()) return Decimal();
  digits = qBound(1, digits, 18);
  Wide num = mCoefficient;
  Wide den = divisor.mCoefficient;
  int exponent = mExponent - divisor.mExponent - shorten(den, 18) + shorten(num, 18);
  // roundedQuotient needs a positive divisor, so the sign moves to the numerator.
  if (den < 0) {
    den = -den;
    num = -num;
  }
  // Scale the numerator so that the quotient has at least `digits` whole digits, then round once.
  const int k = qMax(0, digits + digitCount(den) - digitCount(num) + 1);
  num *= pow10(k);
  exponent -= k;
  const int excess = digitCount(num / den) - digits;
  if (excess > 0) {
    // Enlarging the divisor, rather than cutting the quotient, keeps the whole remainder for the
    // one rounding. For 1 / 3 to 15 digits, k is 16 and the quotient has 16 digits, so den becomes
    // 30 and the result is 333333333333333 with exponent -15.
    den *= pow10(excess);
    exponent += excess;
  }
  return Decimal(roundedQuotient(num, den, Rounding::HalfEven), exponent);
}

Decimal Decimal::scaled(int power) const {
  return Decimal(mCoefficient, mExponent + power);
}

int Decimal::compare(const Decimal& other) const {
  // The same value can have two exponents: the int constructor keeps 10 as 10 with exponent 0,
  // while a computed 10 is 1 with exponent 1. Only equal exponents allow comparing the
  // coefficients directly.
  if (mExponent == other.mExponent) return mCoefficient < other.mCoefficient ? -1 : (mCoefficient > other.mCoefficient);
  const Decimal difference = *this - other;
  return difference.isNegative() ? -1 : (difference.isZero() ? 0 : 1);
}

}  // namespace money
