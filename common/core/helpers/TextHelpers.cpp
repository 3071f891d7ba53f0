/*
 * Trims, counts, replaces and cuts text; each function returns a new value and leaves its argument
 * unchanged.
 */
#include "common/core/helpers/TextHelpers.h"

namespace strings {

QString TrimBlanks(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  // In a text of blanks only, begin has reached the end, so the slice is empty.
  return text.sliced(begin, end - begin).toString();
}

int CountCommas(QStringView text) {
  return int(text.count(u','));
}

int CountSubStr(QStringView text, QStringView search) {
  if (search.isEmpty()) return 0;
  int count = 0;
  // The search resumes one character after the last hit, not behind it, which is what counts
  // overlapping occurrences.
  for (qsizetype at = text.indexOf(search); at >= 0; at = text.indexOf(search, at + 1)) ++count;
  return count;
}

QString ReplaceChar(const QString& text, QChar character, const QString& replacement) {
  QString out = text;
  out.replace(character, replacement);
  return out;
}

QString RemoveCrLf(const QString& text) {
  QString out = text;
  out.remove(u'\r');
  out.remove(u'\n');
  return out;
}

QString StrBeforeDot(const QString& text) {
  const qsizetype dot = text.indexOf(u'.');
  // A text starting with "." also gives an empty result.
  return dot < 0 ? QString() : text.left(dot);
}

QString StrAfterSpace(const QString& text) {
  const qsizetype blank = text.indexOf(u' ');
  // Only one blank is dropped: a second one directly after it stays at the front.
  return blank < 0 ? QString() : text.mid(blank + 1);
}

}  // namespace strings
