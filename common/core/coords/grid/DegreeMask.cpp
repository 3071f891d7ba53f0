/*
 * Holds the editing and conversion rules of a fixed-width degree mask as functions without stored
 * state. A packed value becomes masked text when editing starts, each key turns one text-and-caret
 * state into the next, and the finished text is packed again. Key functions work on a copy and
 * return nullopt for a refused key, so the caller's state stays valid. Text and mask share their
 * indexes, which is why edits overwrite or blank positions and keep the length.
 */
#include "common/core/coords/grid/DegreeMask.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>

namespace coords::grid {

namespace {

constexpr char16_t kDegree = u'°';
constexpr char16_t kMinute = u'′';
constexpr char16_t kSecond = u'″';

bool isDigitPosition(const QString& mask, int position) {
  return position >= 0 && position < mask.size() && mask[position] == u'9';
}

bool acceptedInDigitPosition(QChar c) {
  return c == u' ' || (c >= u'0' && c <= u'9');
}

// The state with the digit positions of the selection blanked and the caret at its start.
MaskState blanked(const MaskState& state, int selectionLength, const QString& mask) {
  MaskState out = state;
  // Signs inside the selection are skipped, so the text keeps its length and still fits the mask.
  for (int i = state.caret; i < state.caret + selectionLength && i < out.text.size(); ++i)
    if (isDigitPosition(mask, i)) out.text[i] = u' ';
  return out;
}

// A lone digit counts as units wherever it stands: "5 " gives "05", not "50".
QString twoDigits(const QString& text) {
  return vb::format(vb::val(text), u"00");
}

}  // namespace

QString degreeMask(DegreeMaskKind kind) {
  return kind == DegreeMaskKind::Longitude ? QStringLiteral("999°99′99″") : QStringLiteral("99°99′99″");
}

QString emptyDegreeMask(DegreeMaskKind kind) {
  QString text = degreeMask(kind);
  text.replace(u'9', u' ');
  return text;
}

bool fitsDegreeMask(const QString& text, DegreeMaskKind kind) {
  const QString mask = degreeMask(kind);
  // Equal length is what makes indexing text by mask positions valid below.
  if (text.size() != mask.size()) return false;
  for (int i = 0; i < mask.size(); ++i) {
    if (isDigitPosition(mask, i) ? !acceptedInDigitPosition(text[i]) : text[i] != mask[i]) return false;
  }
  return true;
}

QString Deg_To_Mask(const QString& value, DegreeMaskKind kind) {
  const double a = vb::val(value);
  if (value.isEmpty() || a == 0) return emptyDegreeMask(kind);
  const int width = kind == DegreeMaskKind::Longitude ? 3 : 2;
  const double degrees = std::trunc(a);
  QString field = vb::cStr(degrees);
  field.prepend(QString(qMax(0, width - strings::AnsiByteLen(field)), u' '));
  // Rounding to whole seconds must precede the split: 35.05 is stored slightly low, and 499.99...
  // would give 4 minutes and 100 seconds instead of 5 and 0.
  const double f = vb::roundHalfEven((a - degrees) * 10000);
  const double minutes = std::trunc(f / 100);
  const double seconds = f - 100 * minutes;
  return field + kDegree + vb::format(minutes, u"00") + kMinute + vb::format(seconds, u"00") + kSecond;
}

QString maskToPacked(const QString& maskedText, DegreeMaskKind kind) {
  const qsizetype degreeSign = maskedText.indexOf(kDegree);
  // Only a wholly blank mask gives an empty value; a typed zero with the rest blank gives
  // "0.0000".
  if (degreeSign < 0 || maskedText == emptyDegreeMask(kind)) return {};
  // Blanks are removed first so that a gap between digits does not cut the number short: "1 6"
  // reads as 16.
  QString result = vb::cStr(vb::val(QString(maskedText.left(degreeSign)).remove(u' ')));
  const qsizetype minuteSign = maskedText.indexOf(kMinute, degreeSign + 1);
  if (minuteSign < 0) return result;
  result += u'.' + twoDigits(maskedText.mid(degreeSign + 1, minuteSign - degreeSign - 1));
  const qsizetype secondSign = maskedText.indexOf(kSecond, minuteSign + 1);
  if (secondSign < 0) return result;
  return result + twoDigits(maskedText.mid(minuteSign + 1, secondSign - minuteSign - 1));
}

std::optional<MaskState> typeIntoMask(const MaskState& state, int selectionLength, QChar character,
                                      DegreeMaskKind kind) {
  if (!acceptedInDigitPosition(character)) return std::nullopt;
  const QString mask = degreeMask(kind);
  MaskState out = blanked(state, selectionLength, mask);
  int position = out.caret;
  while (position < mask.size() && !isDigitPosition(mask, position)) ++position;
  // The blanked copy is dropped here, so a refused key leaves the selected digits in place.
  if (position >= mask.size()) return std::nullopt;
  out.text[position] = character;
  // In a longitude a caret at 3 stands before "°"; the digit goes to position 4 and the caret to
  // 5.
  out.caret = position + 1;
  return out;
}

std::optional<MaskState> backspaceInMask(const MaskState& state, int selectionLength, DegreeMaskKind kind) {
  const QString mask = degreeMask(kind);
  if (selectionLength > 0) return blanked(state, selectionLength, mask);
  // The search steps back over signs: from caret 4 in a longitude it passes "°" and blanks
  // position 2.
  int position = state.caret - 1;
  while (position >= 0 && !isDigitPosition(mask, position)) --position;
  if (position < 0) return std::nullopt;
  MaskState out = state;
  out.text[position] = u' ';
  out.caret = position;
  return out;
}

std::optional<MaskState> deleteInMask(const MaskState& state, int selectionLength, DegreeMaskKind kind) {
  const QString mask = degreeMask(kind);
  if (selectionLength > 0) return blanked(state, selectionLength, mask);
  int position = state.caret;
  while (position < mask.size() && !isDigitPosition(mask, position)) ++position;
  if (position >= mask.size()) return std::nullopt;
  MaskState out = state;
  out.text[position] = u' ';
  // The caret stays where it was, unlike after Backspace, even when the blanked digit lies beyond
  // a sign.
  return out;
}

std::optional<MaskState> degreeDotKey(const MaskState& state) {
  const qsizetype sign = state.text.indexOf(kDegree);
  if (sign < 0 || state.caret > sign) return std::nullopt;
  const int c = state.caret;
  // Characters between the caret and the sign are dropped and as many blanks put in front, which
  // keeps the length: "35 °" with caret 2 becomes " 35°".
  const QString text = QString(int(sign) - c, u' ') + state.text.left(c) + kDegree + state.text.mid(sign + 1);
  return MaskState{text, int(sign) + 1};
}

MaskState openMaskOnCharacter(const QString& typed, DegreeMaskKind kind) {
  const QString empty = emptyDegreeMask(kind);
  // The typed text replaces as many mask positions as it has ANSI bytes; if that differs from its
  // character count, the length no longer matches and the fit test refuses it.
  const QString text = typed + empty.mid(strings::AnsiByteLen(typed));
  if (fitsDegreeMask(text, kind)) return {text, 1};
  return {empty, 0};
}

}  // namespace coords::grid
