#pragma once
// The licence number of a mining licence (许可证号, also the form of 原许可证号 and 项目档案号), 13
// characters:
//   1-6   the six-digit code of the issuing authority (100000 the national level)
//   7-8   the last two digits of the issue year
//   9     the type digit: 1 new, 2 change, 3 extension, 4 licence exchange, 6 transfer, 8 reissue
//   10-13 the serial, four digits, counted per authority and year from 0001 over all types
// A number is unique on its first eight and last four characters. A number handed on by the licence
// picker for a split right carries "(分立)" after its 13 characters; look-ups use the first 13.

#include <QString>
#include <QStringList>

namespace registration {

namespace licenceno {

inline constexpr int kLength = 13;

/// The suffix of an archived licence chosen for a split right.
QString splitSuffix();

/// The number without a split suffix: its first 13 characters (the whole text when shorter).
QString lookupNumber(const QString& number);

/// The ninth character, the type digit; a null QChar when the text is shorter.
QChar typeDigit(const QString& number);

/// True when both texts have the same first eight (authority, year) and last four (serial) characters,
/// the rule by which a number counts as in use.
bool sameSerialKey(const QString& a, const QString& b);

/// The entries of the type list of the licence-number dialog for a case table ("1 新立", "4 换证" for
/// 采矿申请登记 ...), the default first; empty for any other table.
QStringList typeEntries(const QString& caseTable);

/// The authority codes the dialog offers: the own code (the first six characters of the trimmed
/// authority text) and, unless it is 100000, the code of the next higher level: 100000 for a
/// province (own code ending "0000"), the province for a prefecture (ending "00"), the prefecture
/// for a county.
QStringList authorityCodes(const QString& unitCode);

/// The two year digits of a number from an issue date "yyyy-m-d": its characters 3 and 4.
QString yearDigits(const QString& issueDate);

/// True for a text of exactly `length` ASCII digits.
bool isDigits(const QString& text, int length);

}  // namespace licenceno

}  // namespace registration
