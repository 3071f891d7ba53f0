/*
 * Writes numbers and dates as text according to masks. A number first becomes a string of
 * significant decimal digits in toDecimal, and rounding and layout work on those digits, so binary
 * noise beyond the chosen precision does not show. A date mask is walked from left to right,
 * replacing runs of date letters by parts of the date and time. formatText chooses between the two
 * ways from the mask and hands the text back unchanged when it cannot be read accordingly.
 */
#include "common/core/runtime/VbFormat.h"

#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vb {

namespace {

// A finite number as decimal digits: value = d1.d2d3... × 10^exponent, digits without leading or
// trailing zeros; zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  // The power of ten of the first digit: 1234.5 is "12345" with exponent 3, and 0.05 is "5" with
  // exponent -2.
  int exponent = 0;

  bool isZero() const { return digits.empty(); }
};

void trimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Zero loses its sign, so a small negative value rounded away is written without a minus.
  if (d.digits.empty()) d.negative = false;
}

// The value written with the significant digits of its precision, as the runtime converts a number
// to text before it formats it.
Decimal toDecimal(double value, Precision precision) {
  Decimal d;
  char buf[64];
  std::to_chars_result r;
  // The precision counts digits after the first one, so 6 and 14 give 7 and 15 significant digits.
  // The double sum 0.1 + 0.2 is written 3.00000000000000e-01 and ends as the single digit 3 with
  // exponent -1.
  if (precision == Precision::Single)
    r = std::to_chars(buf, buf + sizeof buf, std::fabs(float(value)), std::chars_format::scientific, 6);
  else
    r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const std::string text(buf, r.ptr);
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits.push_back(text[i]);
  d.exponent = std::stoi(text.substr(e + 1));
  d.negative = std::signbit(value);
  trimTrailingZeros(d);
  return d;
}

// Rounds to the given number of decimals, an exact half away from zero.
void roundToDecimals(Decimal& d, int decimals) {
  const long keep = long(d.exponent) + decimals + 1;  // digits whose place is 10^-decimals or more
  if (keep >= long(d.digits.size())) return;
  // Below 0, even the first digit lies two or more places under the last kept one, so the value
  // becomes zero. At exactly 0 the first digit still decides: 0.06 to one decimal gives 0.1.
  if (keep < 0) {
    d.digits.clear();
    trimTrailingZeros(d);
    return;
  }
  const bool up = d.digits[std::size_t(keep)] >= '5';
  d.digits.resize(std::size_t(keep));
  if (up) {
    // Carries through trailing nines. For 9.96 to one decimal, "99" turns into "00", a 1 goes in
    // front and the exponent rises to 1, which gives 10.
    int i = int(keep) - 1;
    while (i >= 0 && d.digits[std::size_t(i)] == '9') d.digits[std::size_t(i--)] = '0';
    if (i >= 0) {
      ++d.digits[std::size_t(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  trimTrailingZeros(d);
}

// The digits before the point ("" when the value is below 1).
std::string integerDigits(const Decimal& d) {
  if (d.isZero() || d.exponent < 0) return {};
  std::string s = d.digits.substr(0, std::size_t(d.exponent) + 1);
  // Puts back the zeros that were trimmed: 1200 is stored as "12" with exponent 3 and needs four
  // digits.
  s.resize(std::size_t(d.exponent) + 1, '0');
  return s;
}

// The first `count` digits after the point.
std::string fractionDigits(const Decimal& d, int count) {
  std::string s;
  for (int j = 1; j <= count; ++j) {
    // A negative index stands for a zero between the point and the first digit: 0.05 gives '0' and
    // then '5'.
    const long i = long(d.exponent) + j;
    s.push_back(i >= 0 && i < long(d.digits.size()) ? d.digits[std::size_t(i)] : '0');
  }
  return s;
}

QString plainNumber(double value, Precision precision, bool leadingZero) {
  if (!std::isfinite(value)) return {};
  const Decimal d = toDecimal(value, precision);
  if (d.isZero()) return QStringLiteral("0");
  const int significant = precision == Precision::Single ? 7 : 15;
  std::string out = d.negative ? "-" : "";
  // Values with more whole digits than the precision, or below 0.0001, are written with an
  // exponent of at least two digits: 10^15 as a double gives "1E+15", 0.00001 gives "1E-05".
  if (d.exponent >= significant || d.exponent < -4) {
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    const int e = std::abs(d.exponent);
    out += std::string(d.exponent < 0 ? "E-" : "E+") + (e < 10 ? "0" : "") + std::to_string(e);
    return QString::fromStdString(out);
  }
  const std::string whole = integerDigits(d);
  const int fractionCount = std::max(0, int(d.digits.size()) - d.exponent - 1);
  // Only this zero separates the two public spellings of one half, "0.5" and ".5".
  out += whole.empty() && leadingZero ? "0" : whole;
  if (fractionCount > 0) out += "." + fractionDigits(d, fractionCount);
  return QString::fromStdString(out);
}

bool isGeneralNumberMask(QStringView mask) {
  return mask.trimmed().isEmpty() || mask.trimmed().compare(u"General Number", Qt::CaseInsensitive) == 0;
}

bool isDigitPlaceholder(QChar c) {
  return c == u'0' || c == u'#';
}

QString formatNumberMask(double value, QStringView mask, Precision precision) {
  const qsizetype point = mask.indexOf(u'.');
  const qsizetype intEnd = point < 0 ? mask.size() : point;
  int intPlaces = 0, firstIntZero = -1, decimals = 0, lastDecimalZero = -1;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    if (!isDigitPlaceholder(mask[i])) continue;
    if (i < intEnd) {
      if (mask[i] == u'0' && firstIntZero < 0) firstIntZero = intPlaces;
      ++intPlaces;
    } else {
      if (mask[i] == u'0') lastDecimalZero = decimals;
      ++decimals;
    }
  }

  Decimal d = toDecimal(value, precision);
  roundToDecimals(d, decimals);
  std::string whole = integerDigits(d);
  // From the first 0 onwards every integer place is filled, even a # after it: "#00" asks for at
  // least two digits, so 5 gives "05".
  const int minWhole = firstIntZero < 0 ? 0 : intPlaces - firstIntZero;
  if (int(whole.size()) < minWhole) whole.insert(0, std::size_t(minWhole) - whole.size(), '0');
  // Decimals after the last 0 of the mask are optional, so their trailing zeros go: with "0.0#",
  // 1.25 stays whole, 1.5 gives "1.5" and 1 gives "1.0".
  std::string fraction = fractionDigits(d, decimals);
  while (int(fraction.size()) > lastDecimalZero + 1 && fraction.back() == '0') fraction.pop_back();

  QString out = d.negative ? QStringLiteral("-") : QString();
  // Digits are handed to the integer placeholders from the right; the leftmost takes any surplus.
  const int surplus = int(whole.size()) - intPlaces;
  int intIndex = 0, decimalIndex = 0;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (i == point) {
      // Without an integer placeholder the whole part goes in front of the point: 12.5 with ".00"
      // gives "12.50".
      if (intPlaces == 0) out += QString::fromStdString(whole);
      out += u'.';
    } else if (isDigitPlaceholder(c) && i < intEnd) {
      // For 12345 with "00-00" the surplus is 1, so the first placeholder writes "12" and the
      // result is "123-45". With fewer digits than places the index is negative at first, and
      // those placeholders write nothing.
      const int at = intIndex + surplus;
      if (intIndex == 0 && surplus > 0)
        out += QString::fromStdString(whole.substr(0, std::size_t(surplus) + 1));
      else if (at >= 0)
        out += QChar(whole[std::size_t(at)]);
      ++intIndex;
    } else if (isDigitPlaceholder(c)) {
      if (decimalIndex < int(fraction.size())) out += QChar(fraction[std::size_t(decimalIndex)]);
      ++decimalIndex;
    } else {
      out += c;
    }
  }
  if (intPlaces == 0 && point < 0) out += QString::fromStdString(whole);
  return out;
}

bool isDateMask(QStringView mask) {
  for (QChar c : mask)
    if (QStringLiteral("ymdhns").contains(c.toLower())) return true;
  return false;
}

/// The mask's character in lower case; the date letters and the separator are ASCII, and no other
/// character becomes one of them in lower case, so the rest stay as they are.
QChar maskLetter(QChar c) {
  return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

qsizetype runLength(QStringView mask, qsizetype from) {
  const QChar c = maskLetter(mask[from]);
  qsizetype n = 0;
  while (from + n < mask.size() && maskLetter(mask[from + n]) == c) ++n;
  return n;
}

void appendNumber(QString& out, int v) {
  char text[16];
  const char* end = std::to_chars(text, text + sizeof text, v).ptr;
  out += QLatin1String(text, end - text);
}

void appendTwoDigits(QString& out, int v) {
  // The remainder of a year before year 0 is negative, which the two-digit arithmetic below cannot
  // write.
  if (v < 0 || v > 99) {
    out += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    return;
  }
  out += QChar(u'0' + v / 10);
  out += QChar(u'0' + v % 10);
}

QString formatDateMask(const QDate& date, const QTime& time, QStringView mask) {
  QString out;
  out.reserve(mask.size() + 8);
  qsizetype i = 0;
  while (i < mask.size()) {
    // The lower-case letter serves only for recognising date parts; other characters are copied
    // from the mask itself and keep their case.
    const QChar c = maskLetter(mask[i]);
    const qsizetype run = QStringLiteral("ymdhns").contains(c) ? runLength(mask, i) : 1;
    qsizetype take = std::min<qsizetype>(run, 2);
    if (c == u'y') {
      // A single y stands for the day of the year, so 1 February gives 32.
      take = run >= 4 ? 4 : run >= 2 ? 2 : 1;
      if (take == 4)
        appendNumber(out, date.year());
      else if (take == 2)
        appendTwoDigits(out, date.year() % 100);
      else
        appendNumber(out, date.dayOfYear());
    } else if (c == u'm' || c == u'd' || c == u'h' || c == u'n' || c == u's') {
      // The letter m always means the month; minutes have their own letter n.
      const int v = c == u'm'   ? date.month()
                    : c == u'd' ? date.day()
                    : c == u'h' ? time.hour()
                    : c == u'n' ? time.minute()
                                : time.second();
      if (take == 2)
        appendTwoDigits(out, v);
      else
        appendNumber(out, v);
    } else if (c == u'/') {
      out += gDateSep;
    } else {
      out += mask[i];
    }
    i += take;
  }
  return out;
}

}  // namespace

QString format(double value, QStringView mask, Precision precision) {
  if (!std::isfinite(value)) return {};
  if (isGeneralNumberMask(mask)) return generalNumber(value, precision);
  return formatNumberMask(value, mask, precision);
}

double roundedAsFormatted(double value, int decimals, Precision precision) {
  if (!std::isfinite(value)) return 0.0;
  // Rounding on decimal digits gives the number that the formatted text shows: 2.675 is stored
  // slightly lower in binary, but its 15 digits read 2.675, so two decimals give 2.68.
  Decimal d = toDecimal(value, precision);
  roundToDecimals(d, decimals);
  if (d.isZero()) return 0.0;
  // The rounded digits in exponent form read back exactly as their fixed-point text would be.
  char text[48];
  char* out = text;
  if (d.negative) *out++ = '-';
  *out++ = d.digits.front();
  if (d.digits.size() > 1) {
    *out++ = '.';
    out = std::copy(d.digits.begin() + 1, d.digits.end(), out);
  }
  *out++ = 'e';
  out = std::to_chars(out, text + sizeof text, d.exponent).ptr;
  double result = 0.0;
  // Both conversions ignore the locale, so the point is read as a decimal point on any desktop.
  std::from_chars(text, out, result);
  return result;
}

QString format(const QDate& date, QStringView mask) {
  if (!date.isValid()) return {};
  return mask.isEmpty() ? formatDateMask(date, QTime(0, 0), u"yyyy/m/d") : formatDateMask(date, QTime(0, 0), mask);
}

QString format(const QDateTime& dateTime, QStringView mask) {
  if (!dateTime.isValid()) return {};
  if (!mask.isEmpty()) return formatDateMask(dateTime.date(), dateTime.time(), mask);
  // A time of exactly midnight cannot be told from no time at all, so without a mask only the date
  // is written.
  const bool midnight = dateTime.time() == QTime(0, 0);
  return formatDateMask(dateTime.date(), dateTime.time(), midnight ? u"yyyy/m/d" : u"yyyy/m/d h:nn:ss");
}

QString formatText(QStringView text, QStringView mask) {
  if (text.isEmpty()) return {};
  // General Number is tested first because its letters n and m would make isDateMask take it for a
  // date mask.
  if (isGeneralNumberMask(mask) || !isDateMask(mask)) {
    const bool numberMask = isGeneralNumberMask(mask) || mask.contains(u'0') || mask.contains(u'#');
    // A mask without digit placeholders skips the conversion, so the text comes back as it is.
    const std::optional<double> number = numberMask ? cDbl(text) : std::nullopt;
    return number ? format(*number, mask) : text.toString();
  }
  const std::optional<QDateTime> dateTime = cDateTime(text);
  return dateTime ? format(*dateTime, mask) : text.toString();
}

QString generalNumber(double value, Precision precision) {
  return plainNumber(value, precision, false);
}

QString cStr(double value, Precision precision) {
  return plainNumber(value, precision, true);
}

QString str(double value, Precision precision) {
  const QString s = generalNumber(value, precision);
  // The blank holds the place of the sign: 5 gives " 5", 0.5 gives " .5" and -5 gives "-5". The
  // empty text of a NaN or infinity stays empty.
  return s.startsWith(u'-') || s.isEmpty() ? s : u' ' + s;
}

}  // namespace vb
