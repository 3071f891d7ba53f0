#include "common/core/runtime/VbNumbers.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vb {

namespace {

// The longest number at the start of a text, in the grammar shared by Val and IsNumeric.
struct NumberScan {
  qsizetype length = 0;  // characters taken; 0 when the text starts with no number
  double value = 0.0;
  bool inRange = true;  // false for an overflowing exponent or an &H/&O value beyond 32 bits
};

bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

int digitValue(QChar c, int radix) {
  const char16_t u = c.unicode();
  int d = -1;
  if (u >= u'0' && u <= u'9')
    d = u - u'0';
  else if (u >= u'a' && u <= u'f')
    d = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F')
    d = u - u'A' + 10;
  return d < radix ? d : -1;
}

// "&H" and "&O" numbers: up to FFFF they are 16-bit, up to FFFFFFFF 32-bit two's complement values.
NumberScan scanRadix(QStringView s) {
  NumberScan scan;
  if (s.size() < 3 || s[0] != u'&') return scan;
  const QChar kind = s[1].toUpper();
  const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
  if (radix == 0) return scan;
  quint64 v = 0;
  qsizetype i = 2;
  for (; i < s.size(); ++i) {
    const int d = digitValue(s[i], radix);
    if (d < 0) break;
    if (v <= 0xFFFFFFFFull) v = v * quint64(radix) + quint64(d);
  }
  if (i == 2) return scan;
  scan.length = i;
  if (v <= 0xFFFFull)
    scan.value = qint16(quint16(v));
  else if (v <= 0xFFFFFFFFull)
    scan.value = qint32(quint32(v));
  else
    scan.inRange = false;
  return scan;
}

qsizetype skipDigits(QStringView s, qsizetype i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

NumberScan scanDecimal(QStringView s) {
  NumberScan scan;
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  const qsizetype intStart = i;
  i = skipDigits(s, i);
  qsizetype mantissaDigits = i - intStart;
  if (i < s.size() && s[i] == u'.') {
    const qsizetype fracStart = ++i;
    i = skipDigits(s, i);
    mantissaDigits += i - fracStart;
  }
  if (mantissaDigits == 0) return scan;
  bool negativeExponent = false;
  if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) negativeExponent = s[j++] == u'-';
    const qsizetype expEnd = skipDigits(s, j);
    if (expEnd > j)
      i = expEnd;
    else
      negativeExponent = false;
  }
  scan.length = i;

  // The scanned part holds only ASCII signs, digits, a point and an exponent letter: copied into a
  // buffer on the stack when short (the usual case), without the leading plus, 'd' read as 'e'.
  std::string heap;
  char stack[64];
  char* ascii = stack;
  if (i >= qsizetype(sizeof stack)) {
    heap.resize(size_t(i));
    ascii = heap.data();
  }
  qsizetype n = 0;
  for (qsizetype k = s[0] == u'+' ? 1 : 0; k < i; ++k) {
    const char c = char(s[k].unicode());
    ascii[n++] = c == 'd' || c == 'D' ? 'e' : c;
  }
  const bool negative = ascii[0] == '-';
  const auto [end, ec] = std::from_chars(ascii, ascii + n, scan.value);
  Q_UNUSED(end);
  if (ec == std::errc::result_out_of_range) {
    if (negativeExponent) {
      scan.value = negative ? -0.0 : 0.0;
    } else {
      scan.value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      scan.inRange = false;
    }
  }
  return scan;
}

NumberScan scanNumber(QStringView s) {
  return !s.isEmpty() && s[0] == u'&' ? scanRadix(s) : scanDecimal(s);
}

bool isValIgnored(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n';
}

}  // namespace

double val(QStringView text) {
  // Most texts hold no blank: they are scanned in place.
  if (std::none_of(text.begin(), text.end(), isValIgnored)) {
    const NumberScan scan = scanNumber(text);
    return scan.length > 0 ? scan.value : 0.0;
  }
  QString compact;
  compact.reserve(text.size());
  for (QChar c : text)
    if (!isValIgnored(c)) compact.append(c);
  const NumberScan scan = scanNumber(compact);
  return scan.length > 0 ? scan.value : 0.0;
}

bool isNumeric(QStringView text) {
  return cDbl(text).has_value();
}

std::optional<double> cDbl(QStringView text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && (text[first] == u' ' || text[first] == u'\t')) ++first;
  while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t')) --last;
  const QStringView body = text.sliced(first, last - first);
  const NumberScan scan = scanNumber(body);
  if (scan.length == 0 || scan.length != body.size() || !scan.inRange) return std::nullopt;
  return scan.value;
}

double roundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  // std::round takes halves away from zero; an exact half goes to the even neighbour instead.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return std::round(x);
}

double roundHalfEven(double x, int decimals) {
  if (decimals <= 0) return roundHalfEven(x);
  const double scale = std::pow(10.0, decimals);
  const double scaled = x * scale;
  if (!std::isfinite(scaled)) return x;
  return roundHalfEven(scaled) / scale;
}

std::optional<qint16> cInt(double x) {
  const double r = roundHalfEven(x);
  if (std::isnan(r) || r < -32768.0 || r > 32767.0) return std::nullopt;
  return qint16(r);
}

std::optional<qint32> cLng(double x) {
  const double r = roundHalfEven(x);
  if (std::isnan(r) || r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return qint32(r);
}

std::optional<float> cSng(double x) {
  if (std::isnan(x)) return std::nullopt;
  const float f = float(x);
  if (std::isinf(f)) return std::nullopt;
  return f;
}

}  // namespace vb
