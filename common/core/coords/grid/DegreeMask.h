#pragma once
// The text rules of the degree editor of a geographic coordinate grid. A longitude is typed in the
// mask "999°99′99″" (10 characters), a latitude in "99°99′99″" (9 characters): every "9" is an
// optional digit, the signs °, ′ and ″ stand fixed, and an empty position holds a blank, so an empty
// longitude reads "   °  ′  ″". The grid keeps the value in packed degrees D.MMSS ("116.2530").

#include <QString>
#include <optional>

namespace coords::grid {

enum class DegreeMaskKind { Longitude, Latitude };

/// The mask of a kind ("999°99′99″" or "99°99′99″").
QString degreeMask(DegreeMaskKind kind);
/// The text of an empty mask ("   °  ′  ″" or "  °  ′  ″").
QString emptyDegreeMask(DegreeMaskKind kind);
/// True when the text fits the mask: its length, the signs in their places, a digit or a blank in
/// every digit position.
bool fitsDegreeMask(const QString& text, DegreeMaskKind kind);

/// The masked text of a packed-degree value: whole degrees right-aligned in the degree positions,
/// then minutes and seconds as two digits each ("116.2530" → "116°25′30″"; "35.0512" →
/// " 35°05′12″" as a longitude). An empty value, one that reads as 0, gives the empty mask. The
/// result may not fit the mask (too many degree digits, a negative value); callers test it.
QString Deg_To_Mask(const QString& value, DegreeMaskKind kind);

/// The packed-degree value of a masked text: "" for a text without "°" or equal to the empty mask;
/// else the degrees in plain digits, "." and the minutes as two digits when a "′" follows, and the
/// seconds as two digits when a "″" follows. Blank positions count as 0 ("116°25′  ″" gives
/// "116.2500"). No range check: minutes and seconds above 59 pass.
QString maskToPacked(const QString& maskedText, DegreeMaskKind kind);

/// The text of a mask editor and its caret (0 before the first character).
struct MaskState {
  QString text;
  int caret = 0;
  bool operator==(const MaskState&) const = default;
};

/// A character typed at the caret: the selection (start, length) is blanked first; the character
/// overwrites the first digit position at or after the caret and the caret stands after it. A
/// character other than a digit or a blank, or a caret past the last digit position, is refused.
std::optional<MaskState> typeIntoMask(const MaskState& state, int selectionLength, QChar character,
                                      DegreeMaskKind kind);
/// Backspace: the selection is blanked, or else the digit position before the caret, and the caret
/// moves to it. nullopt when nothing is before the caret.
std::optional<MaskState> backspaceInMask(const MaskState& state, int selectionLength, DegreeMaskKind kind);
/// Delete: the selection is blanked, or else the digit position at or after the caret.
std::optional<MaskState> deleteInMask(const MaskState& state, int selectionLength, DegreeMaskKind kind);

/// The "." key: when the caret stands before the degree sign, the degrees typed so far are
/// right-aligned before the sign and the caret jumps to the first minute position (" 35°  ′  ″" after
/// typing 3 and 5). nullopt when the caret does not stand before the sign (the key is still swallowed).
std::optional<MaskState> degreeDotKey(const MaskState& state);

/// The text with which a mask editor opens on a typed character: the character in the first degree
/// position followed by the rest of the empty mask, caret 1; the empty mask and caret 0 when the
/// character is not accepted by the mask.
MaskState openMaskOnCharacter(const QString& typed, DegreeMaskKind kind);

}  // namespace coords::grid
