#pragma once
// The readings of box and field texts that the fee windows share: display patterns on exact
// decimals and the whole number of a text.

#include <QString>

namespace fees {

/// The pattern "0.0…" with `decimals` places applied to a text: "" stays "", a numeric text is
/// written with that many decimals (an exact half away from zero), any other text comes back unchanged.
QString fixedText(const QString& text, int decimals);

/// The whole number of a text: its leading number (Val) rounded to the nearest 16-bit integer, an
/// exact half to the even one; 0 when out of range.
int wholeNumber(const QString& text);

/// The current year in four digits.
QString currentYearText();

}  // namespace fees
