/*
 * Cuts a search text into words and looks for one word in a text.
 */
#include "common/core/helpers/SearchWords.h"

#include "common/core/helpers/TextHelpers.h"

namespace strings {

QStringList SearchWords(const QString& text) {
  if (text.isEmpty()) return {};
  return TrimBlanks(text).split(u' ');
}

bool WordOccurs(const QString& text, const QString& word) {
  // The emptiness test is needed because contains() finds an empty word even in an empty text.
  return !text.isEmpty() && text.contains(word, Qt::CaseInsensitive);
}

}  // namespace strings
