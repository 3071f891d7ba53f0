#pragma once
// The word search of the finders and pickers: a typed text cut into words, each of which must occur
// in an entry's texts.

#include <QString>
#include <QStringList>

namespace strings {

/// The words of a typed search text: none for an empty text; otherwise the text trimmed of blanks
/// (U+0020) and cut at every blank, so that two blanks in a row give an empty word and a text of
/// blanks gives one empty word. Other white space, the full-width blank among it, is part of a word.
QStringList SearchWords(const QString& text);

/// Whether a search word occurs in a text, letters compared without regard to case: an empty word
/// occurs in every non-empty text, and no word occurs in an empty text.
bool WordOccurs(const QString& text, const QString& word);

}  // namespace strings
