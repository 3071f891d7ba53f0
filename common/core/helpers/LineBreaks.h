#pragma once
// Where a text broken into lines by width may break: not inside a number.

#include <QString>

namespace strings {

/// Where a line break due before position `at` of `text` goes so that it cuts no run of Latin letters
/// and digits (a licence number, an amount): before the run, so that the run goes down whole, unless
/// the run reaches back to `lineStart` (a run longer than its line breaks where the width ends).
/// `at` itself when the break cuts no run.
qsizetype breakOutsideNumber(const QString& text, qsizetype lineStart, qsizetype at);

}  // namespace strings
