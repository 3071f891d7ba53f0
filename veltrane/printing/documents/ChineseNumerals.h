#pragma once
// Dates and periods of the official documents in Chinese numerals, and the position of a character
// in a text (which splits a validity period such as "30.6", years and months, at its point).
//
// Each conversion writes its number in decimal first (a negative number keeps its "-", which maps
// to nothing) and replaces the digits: capitals 壹 贰 叁 肆 伍 陆 柒 捌 玖 with 拾 and 佰, lower case
// 一 … 九 with 十. A zero digit maps to nothing, except in ToChineseDigits, where it is "○" (U+25CB
// WHITE CIRCLE, not the ideographic zero U+3007).

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace documents {

/// A number of years in capitals, always ending in "年": 5 伍年, 10 壹拾年, 25 贰拾伍年, 105 壹佰零伍年,
/// 100 壹佰年; 0 gives "年"; four digits or more give "".
QString ToChineseCapital(qint16 n);

/// A number of months in capitals, ending in "月": 6 陆月, 10 壹拾月, 12 壹拾贰月; three digits or
/// more give "".
QString ToChineseMonth(qint16 n);

/// A month or day in lower-case numerals: 5 五, 10 十, 15 十五, 20 二十, 31 三十一; 0 and three
/// digits or more give "".
QString ToChineseNumber(qint16 n);

/// A year digit by digit: 2003 二○○三, 0 ○; characters that are not digits are dropped.
QString ToChineseDigits(qint16 n);

/// The date of issue of a letter or notice: 二○○三年五月十二日. An invalid date gives "".
QString ChineseDate(const QDate& date);

/// The number of characters of s in front of the first occurrence of ch (exact comparison); 0 when
/// ch does not occur, when it stands first, and for a ch that is not one character.
qint16 CharOffset(const QString& ch, const QString& s);

}  // namespace documents
