#pragma once
// The print codes a control of a record editor's page may carry in its tag ("Tag" property): short
// pieces separated by "," that change how the control comes out on the printed sheet: a date form,
// spread characters, an underline, the name of a coded entry, the font, a hidden text and moved
// edges. Pieces that are no code (the "+" of an edited box, among them) are passed over.

#include <QRect>
#include <QString>
#include <optional>

namespace veridane::editing {

struct PrintCodes {
  bool date = false;               // "D": the text printed as "YYYY年M月D日"
  bool spread = false;             // "F": the characters spread evenly over the box's width
  bool underline = false;          // "X": a line along the box's bottom edge
  bool underlineLong = false;      // "XL": as "X", running on 500 twips past the right edge
  bool afterDot = false;           // "Y": a combo prints the text after its first "." only
  bool hidden = false;             // "P": the text is not printed
  bool toggleBold = false;         // "ZB": bold is the opposite of the control's own
  QString fontName;                // "ZN" and a name; empty: none given
  std::optional<double> fontSize;  // "ZS" and points, used as they are
  // "MT", "MB", "ML", "MR" and twips: the top, bottom, left and right edges moved down or right.
  int moveTop = 0;
  int moveBottom = 0;
  int moveLeft = 0;
  int moveRight = 0;

  /// The codes of a tag. A code is known by its first letter in any case; "X" and "XL" only as they
  /// stand; the two-letter codes by their first two letters in any case, the rest being the value.
  /// A later code overrides an earlier one; a value that is not a number is passed over.
  static PrintCodes parse(const QString& tag);

  /// Whether any of "ZN", "ZS" and "ZB" is given.
  bool fontCoded() const { return !fontName.isEmpty() || fontSize || toggleBold; }
  /// The box (twips) with its edges moved by the M codes.
  QRect moved(const QRect& box) const;
};

/// Remove_Blanks: the text without its blanks (code 32) and tabs (code 9).
QString Remove_Blanks(const QString& text);

/// A date text as "YYYY年M月D日" (2005年3月7日); a text that is no date comes back unchanged.
QString printedDate(const QString& text);

/// A coded entry's name: the text after its first "." without surrounding blanks; a text without
/// "." whole, without surrounding blanks.
QString codedEntryName(const QString& text);

}  // namespace veridane::editing
