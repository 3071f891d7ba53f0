/*
 * Reads a control's comma-separated tag into print settings and moves a box's edges by them. Each
 * piece is tried as a two-letter code, then as exact X or XL, then by its first letter. The pieces
 * fill one shared PrintCodes, so their order matters only where a value is given twice. The
 * remaining functions work on plain texts and take no codes.
 */
#include "veridane/editing/PrintCodes.h"

#include "common/core/runtime/VbDates.h"

#include <QStringList>

namespace veridane::editing {

namespace {

// A whole number after a two-letter code; none when the rest is not one.
std::optional<int> wholeNumber(const QString& piece) {
  bool ok = false;
  const int value = piece.mid(2).trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// The two-letter codes, known by their first two letters in any case. False when the piece is none.
bool readTwoLetterCode(const QString& piece, PrintCodes& codes) {
  const QString head = piece.left(2).toUpper();
  if (head == u"ZN") {
    // The name is kept untrimmed, and a bare ZN clears a name set by an earlier piece.
    codes.fontName = piece.mid(2);
  } else if (head == u"ZS") {
    bool ok = false;
    const double size = piece.mid(2).trimmed().toDouble(&ok);
    if (ok) codes.fontSize = size;
  } else if (head == u"ZB") {
    codes.toggleBold = true;
  } else if (head == u"MT" || head == u"MB" || head == u"ML" || head == u"MR") {
    const std::optional<int> n = wholeNumber(piece);
    // The piece still counts as a known code, and the edge keeps its earlier value.
    if (!n) return true;
    int& edge = head == u"MT"   ? codes.moveTop
                : head == u"MB" ? codes.moveBottom
                : head == u"ML" ? codes.moveLeft
                                : codes.moveRight;
    edge = *n;
  } else {
    return false;
  }
  return true;
}

}  // namespace

PrintCodes PrintCodes::parse(const QString& tag) {
  PrintCodes codes;
  for (const QString& piece : tag.split(u',')) {
    if (piece.isEmpty() || readTwoLetterCode(piece, codes)) continue;
    if (piece == u"X") {
      codes.underline = true;
    } else if (piece == u"XL") {
      codes.underlineLong = true;
    } else {
      // The rest of the piece is ignored, so "date" reads as D; at(0) needs the empty pieces
      // skipped above.
      switch (piece.at(0).toUpper().unicode()) {
        case u'D':
          codes.date = true;
          break;
        case u'F':
          codes.spread = true;
          break;
        case u'Y':
          codes.afterDot = true;
          break;
        case u'P':
          codes.hidden = true;
          break;
        default:
          break;
      }
    }
  }
  return codes;
}

QRect PrintCodes::moved(const QRect& box) const {
  // Width and height make up for the moved origin, so each edge moves alone: x 100, width 400 with
  // ML50 and MR20 gives x 150, width 370, right edge 520.
  return QRect(box.x() + moveLeft, box.y() + moveTop, box.width() - moveLeft + moveRight,
               box.height() - moveTop + moveBottom);
}

QString Remove_Blanks(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text)
    if (c != u' ' && c != u'\t') result += c;
  return result;
}

QString printedDate(const QString& text) {
  const std::optional<QDate> date = vb::cDate(text);
  if (!date) return text;
  return QStringLiteral("%1年%2月%3日").arg(date->year(), 4, 10, QChar(u'0')).arg(date->month()).arg(date->day());
}

QString codedEntryName(const QString& text) {
  const qsizetype dot = text.indexOf(u'.');
  return (dot >= 0 ? text.mid(dot + 1) : text).trimmed();
}

}  // namespace veridane::editing
