#pragma once
// Numbers from texts and the rounding rules of the old desktop runtime, which every screen relies on:
// the leading numeric part of a text (Val), the numeric test (IsNumeric), conversions to 16-bit and
// 32-bit integers that round an exact half to the even neighbour (CInt, CLng), and single precision
// (CSng). All functions are pure and locale-independent: the decimal point is always ".".

#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace vb {

/// The number at the start of a text, as the old runtime's Val read it:
/// - blanks, tabs and line feeds are ignored everywhere ("  12 34abc" gives 1234);
/// - an optional sign, digits, one decimal point, an exponent introduced by E or D ("1e3x" gives
///   1000, "1.5.3" gives 1.5); reading stops at the first character that does not fit;
/// - "&H" (hexadecimal) and "&O" (octal) prefixes; values up to FFFF read as a 16-bit and up to
///   FFFFFFFF as a 32-bit signed integer ("&HFF" gives 255, "&HFFFF" gives -1); longer ones give 0;
/// - a text without a leading number gives 0 ("abc", "", ".").
/// An exponent beyond the double range gives ±infinity (the old runtime raised an overflow there).
double val(QStringView text);

/// The numeric test: a sign, digits with at most one decimal point and an optional exponent (E or D),
/// or an "&H"/"&O" number, with blanks allowed before and after ("  12.5 ", "-.5", "1e3", "&HFF").
/// Thousands separators, currency signs, parentheses and trailing signs are refused, so that every
/// text that passes converts to the number it shows. Empty and blank texts are not numeric; neither
/// is a number beyond the double range.
bool isNumeric(QStringView text);

/// The number of a text that passes isNumeric; std::nullopt for any other text.
std::optional<double> cDbl(QStringView text);

/// x rounded to a whole number, an exact half to the even neighbour (2.5 gives 2, 3.5 gives 4,
/// -2.5 gives -2). NaN and infinities come back unchanged.
double roundHalfEven(double x);

/// x rounded to the given number of decimals (0 or more) as the old runtime's Round did: x is scaled
/// by 10^decimals in binary and an exact half goes to the even neighbour (Round(0.125, 2) = 0.12).
double roundHalfEven(double x, int decimals);

/// CInt: x rounded half to even into a 16-bit integer; std::nullopt when the rounded value lies
/// outside -32768..32767 or x is not a number (the old runtime's overflow).
std::optional<qint16> cInt(double x);

/// CLng: x rounded half to even into a 32-bit integer; std::nullopt outside the 32-bit range or for NaN.
std::optional<qint32> cLng(double x);

/// CSng: x rounded to the nearest single-precision number; std::nullopt when its magnitude exceeds
/// the single range (about 3.4E+38) or x is not a number.
std::optional<float> cSng(double x);

}  // namespace vb
