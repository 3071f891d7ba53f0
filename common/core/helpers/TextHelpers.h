#pragma once
// Small text functions the screens share: counting, replacing, cutting at a dot or a blank, the
// blank-only trim of the old runtime and the byte length of a text in the ANSI code page (GBK).

#include "common/core/text/Gbk.h"

#include <QChar>
#include <QString>
#include <QStringView>

namespace strings {

/// The text without leading and trailing blanks (U+0020 only; tabs and other white space stay), as
/// the old runtime's Trim worked. File lines and field texts are trimmed this way.
QString TrimBlanks(QStringView text);

/// The number of bytes of the text in GBK: two per Chinese character, one per ASCII character.
/// Field sizes and eight-byte file names are measured with it. Not limited to 16 bits.
inline int AnsiByteLen(QStringView text) {
  return gbk::ansiByteLen(text);
}

/// The number of "," in the text.
int CountCommas(QStringView text);

/// Occurrences of search in text, overlapping ones included ("aa" occurs twice in "aaa"); 0 for an
/// empty search text.
int CountSubStr(QStringView text, QStringView search);

/// The text with every occurrence of the character replaced by the replacement text.
QString ReplaceChar(const QString& text, QChar character, const QString& replacement);

/// The text without its carriage-return and line-feed characters.
QString RemoveCrLf(const QString& text);

/// The text before the first "." ("110. 国有企业" gives "110"); empty when there is no ".".
QString StrBeforeDot(const QString& text);

/// The text after the first blank ("110. 国有企业" gives "国有企业"); empty when there is no blank.
QString StrAfterSpace(const QString& text);

}  // namespace strings
