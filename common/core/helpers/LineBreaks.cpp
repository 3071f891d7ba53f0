/*
 * Moves a line break that would split a run of ASCII letters and digits back to the run's start.
 */
#include "common/core/helpers/LineBreaks.h"

namespace strings {

namespace {
bool inNumber(QChar c) {
  return c.unicode() < 128 && c.isLetterOrNumber();
}
}  // namespace

qsizetype breakOutsideNumber(const QString& text, qsizetype lineStart, qsizetype at) {
  if (at <= lineStart || at >= text.size() || !inNumber(text.at(at - 1)) || !inNumber(text.at(at))) return at;
  qsizetype run = at - 1;
  while (run > lineStart && inNumber(text.at(run - 1))) --run;
  // In "ab 1234" with lineStart 0, a break due at 5 moves to 3.
  return run > lineStart ? run : at;
}

}  // namespace strings
