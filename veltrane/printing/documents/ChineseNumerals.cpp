/*
 * Spells numbers and dates in Chinese numerals by writing the number in decimal and mapping its
 * characters through one of two tables. For years, months and days the length of the decimal text
 * chooses the pattern, and ChineseDate joins a digit-by-digit year with month and day in tens and
 * units. CharOffset is a separate text search.
 */
#include "veltrane/printing/documents/ChineseNumerals.h"

namespace documents {

namespace {

// The digit is the index, so 5 finds 伍. Entry 0 is a filler that numeral never returns.
const char16_t kCapital[] = u"\0壹贰叁肆伍陆柒捌玖";
const char16_t kLower[] = u"\0一二三四五六七八九";

/// The numeral of one character of a decimal text from a table; "" for 0 and for a non-digit.
QString numeral(QChar c, const char16_t* table) {
  if (!c.isDigit()) return {};
  const int d = c.digitValue();
  return d == 0 ? QString() : QString(QChar(table[d]));
}

}  // namespace

QString ToChineseCapital(qint16 n) {
  const QString t = QString::number(n);
  auto d = [&](int i) { return numeral(t.at(i), kCapital); };
  switch (t.size()) {
    case 1:
      return d(0) + QStringLiteral("年");
    case 2:
      return d(0) + QStringLiteral("拾") + d(1) + QStringLiteral("年");
    case 3:
      // A zero in the tens takes 零 in place of 拾: 208 gives 贰佰零捌年, while 210 gives 贰佰壹拾年 because
      // its zero unit adds nothing.
      if (t.at(1) != QLatin1Char('0'))
        return d(0) + QStringLiteral("佰") + d(1) + QStringLiteral("拾") + d(2) + QStringLiteral("年");
      if (t.at(2) != QLatin1Char('0')) return d(0) + QStringLiteral("佰零") + d(2) + QStringLiteral("年");
      return d(0) + QStringLiteral("佰年");
    default:
      return {};
  }
}

QString ToChineseMonth(qint16 n) {
  const QString t = QString::number(n);
  if (t.size() == 1) return numeral(t.at(0), kCapital) + QStringLiteral("月");
  if (t.size() == 2)
    return numeral(t.at(0), kCapital) + QStringLiteral("拾") + numeral(t.at(1), kCapital) + QStringLiteral("月");
  return {};
}

QString ToChineseNumber(qint16 n) {
  const QString t = QString::number(n);
  if (t.size() == 1) return numeral(t.at(0), kLower);
  if (t.size() != 2) return {};
  const QString tens = numeral(t.at(0), kLower);
  // A leading 一 is dropped, so 12 gives 十二, but 二 and 三 stay: 30 gives 三十.
  return (tens == QStringLiteral("一") ? QString() : tens) + QStringLiteral("十") + numeral(t.at(1), kLower);
}

QString ToChineseDigits(qint16 n) {
  QString out;
  for (const QChar c : QString::number(n)) {
    if (!c.isDigit()) continue;
    out += c == QLatin1Char('0') ? QString(QChar(u'\u25CB')) : numeral(c, kLower);
  }
  return out;
}

QString ChineseDate(const QDate& date) {
  if (!date.isValid()) return {};
  return ToChineseDigits(qint16(date.year())) + QStringLiteral("年") + ToChineseNumber(qint16(date.month())) +
         QStringLiteral("月") + ToChineseNumber(qint16(date.day())) + QStringLiteral("日");
}

qint16 CharOffset(const QString& ch, const QString& s) {
  if (ch.size() != 1) return 0;
  const qsizetype i = s.indexOf(ch.at(0));
  // Positions above 32767 are held at that value, the largest a qint16 takes.
  return i < 0 ? 0 : qint16(qMin<qsizetype>(i, 32767));
}

}  // namespace documents
