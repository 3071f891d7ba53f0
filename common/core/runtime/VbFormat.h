#pragma once
// The old desktop runtime's Format for the masks the screens use, and its plain number texts.
//
// Number masks: "0" is a digit always shown, "#" a digit shown only when needed, the first "." the
// decimal point (always written, so "0.##" gives "12." for 12); every other character is written as
// it stands ("   0.000", "##0°", "####0.000平方公里"). More integer digits than placeholders are all
// written; "#" before the point writes no "0" for a value below 1 ("#.00" gives ".50" for 0.5). A
// negative value gets "-" in front unless it rounds to zero. The number is first written with 15
// significant digits (7 for single precision), then rounded at the last shown decimal with an exact
// half going away from zero: "0.00" gives "1.01" for 1.005 and "0" gives "3" for 2.5.
// "General Number" is the plain form of generalNumber below.
//
// Date masks (letters in either case): yyyy, yy, y (day of the year), mm, m, dd, d, hh, h, nn, n,
// ss, s; "/" stands for the date separator "/" and ":" for the time separator ":"; every other character is written
// as it stands ("yyyy年mm月dd日", "(YYMMDD)", "Hh:Nn"). Minutes are always "n" ("m" is the month).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace vb {

/// How many significant digits a number has when it is written: 15 for a Double, 7 for a Single
/// (a value held in single precision, such as an elevation from cSng).
enum class Precision { Double, Single };

/// Format(number, mask) for a number mask or "General Number" (any case); an empty mask is
/// "General Number". NaN and infinities give an empty text.
QString format(double value, QStringView mask, Precision precision = Precision::Double);

/// The number that Format(value, "0.########") with `decimals` "#" gives when it is read back with
/// Val, computed without building the text: 15 (7) significant digits, then an exact half away from
/// zero at the last decimal. NaN and infinities give 0, as Val of their empty text does.
double roundedAsFormatted(double value, int decimals, Precision precision = Precision::Double);

/// Format(date, mask) for a date mask; time fields read 00:00:00. An invalid date gives an empty
/// text. An empty mask gives the general date "yyyy/m/d".
QString format(const QDate& date, QStringView mask);

/// Format(date and time, mask); an empty mask gives "yyyy/m/d", followed by " h:nn:ss" when the
/// time is not midnight.
QString format(const QDateTime& dateTime, QStringView mask);

/// Format applied to a text, as the screens apply it to box and field texts: an empty text stays
/// empty; with a date mask a date text (cDateTime) is formatted as a date; with a number mask or
/// "General Number" a numeric text (cDbl) is formatted as a number; any other text comes back
/// unchanged ("abc" with "yyyy/mm/dd" gives "abc").
QString formatText(QStringView text, QStringView mask);

/// The general number form: at most 15 (7) significant digits, no grouping, no trailing zeros, no
/// "0" before the point (0.5 gives ".5", -0.5 gives "-.5"); an exponent form when the value is
/// 1E+15 (1E+07) or larger, or smaller than 0.0001 ("1E+15", "1.5E-05").
QString generalNumber(double value, Precision precision = Precision::Double);

/// The number as text (CStr): the general number form with "0" before a leading point (0.5 gives
/// "0.5", 12.5 gives "12.5", 3 gives "3").
QString cStr(double value, Precision precision = Precision::Double);

/// Str: the general number form with a blank in the place of the sign of a positive value or zero
/// (5 gives " 5", -5 gives "-5", 0.5 gives " .5").
QString str(double value, Precision precision = Precision::Double);

}  // namespace vb
