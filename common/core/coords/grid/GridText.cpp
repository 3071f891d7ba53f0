/*
 * Converts between the comma-separated stored string and the grid rows, and lists the rows as
 * text. On the way in, Get_XY_Area reshapes the string through readLines into one line per row,
 * and Fill_Grid cuts those lines into cells. On the way out, Build_ZB_String goes straight from
 * the rows to the string. The two directions are tied by the stored text behind each loaded cell:
 * the grid may show a rounded number while the full one is written back. List_Grid_Text takes the
 * shown text instead.
 */
#include "common/core/coords/grid/GridText.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <QStringList>

namespace coords::grid {

namespace {

constexpr int kMaxLines = kMaxDataRows;
const QString kGridTextCrLf = QStringLiteral("\r\n");

QString leftTrimBlanks(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return text.mid(i);
}

// The position counts from 1, so position - 1 is the index where the search for a further comma
// begins.
bool commaLeft(const QString& text, int position) {
  return position >= 1 && position <= text.size() && text.indexOf(u',', position - 1) >= 0;
}

// Reads the stored string into line text; nullopt when the string is rejected. lineCount counts the
// closed lines; above kMaxLines the reading stops.
std::optional<QString> readLines(const QString& text, int& lineCount) {
  coords::CoordTokenReader reader(text);
  reader.next();  // the declared block count is not used
  QString lines;
  // Leftover text without a comma ends the loop. The read of the count token below relies on a
  // comma still lying ahead.
  while (commaLeft(text, reader.position())) {
    const std::optional<QString> countToken = reader.next();
    // Rounding comes before the test for 0, so a count of "0.4" rejects the string, while "2.5"
    // reads two points.
    const double count = vb::roundHalfEven(vb::val(strings::TrimBlanks(*countToken)));
    if (count == 0) return std::nullopt;
    if (count > kMaxLines) {
      // Get_XY_Area recognises the overflow by this count, not by the empty text returned with it.
      lineCount = kMaxLines + 1;  // more lines than the grid can count
      return QString();
    }
    const int n = count > 0 ? int(count) : -1;  // a negative count reads no points
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) {
        const std::optional<QString> token = reader.next();
        if (!token) return std::nullopt;
        lines += leftTrimBlanks(*token) + u',';
      }
      lines += kGridTextCrLf;
      if (++lineCount > kMaxLines) return QString();
    }
    lines += QStringLiteral("*,");
    for (int k = 0; k < 3; ++k) {
      const std::optional<QString> token = reader.next();
      if (!token) return std::nullopt;
      lines += leftTrimBlanks(*token) + u',';
    }
    // The position is kept because the last value of the string may lack its comma. next() then
    // yields nothing, and the rest of the text from here is taken as the value: "1" for a string
    // ending in ",1".
    const int before = reader.position();
    const std::optional<QString> nature = reader.next();
    lines += strings::TrimBlanks(nature ? *nature : (before >= 1 ? text.mid(before - 1) : QString())) + kGridTextCrLf;
    ++lineCount;
    if (!nature) break;
  }
  return lines;
}

// The pieces of one line, without its CR, cut at each ",".
QStringList piecesOf(QString line) {
  line.remove(u'\r');
  return line.split(u',');
}

QString padToBytes(const QString& text, int bytes) {
  // Pads but never cuts, so a longer text pushes the rest of its line to the right.
  return text + QString(qMax(0, bytes - strings::AnsiByteLen(text)), u' ');
}

// A cell filled from a stored value: shown as a number, in the mask or in its shortest form (an empty
// value shows as 0), and kept as stored.
void loadCell(GridRows& rows, int row, int column, const QString& piece, QStringView mask = {}) {
  const QString stored = strings::TrimBlanks(piece);
  const double number = vb::val(stored);
  // With the mask "0.0000" a stored "110.123456" shows as "110.1235", while value() still gives
  // all its decimals.
  rows.setLoadedCell(row, column, mask.isEmpty() ? vb::cStr(number) : vb::format(number, mask), stored);
}

}  // namespace

void showPlaneMetres(GridRows& rows, int row, int column) {
  if (!rows.isDataRow(row) || rows.isBlockEnd(row) || (column != ColX && column != ColY)) return;
  const QString value = rows.value(row, column);
  // The value is handed back as the stored text, so only the display changes: 38500000.123 shows
  // as "38500000.12".
  if (vb::isNumeric(value)) rows.setLoadedCell(row, column, vb::format(vb::val(value), u"0.00"), value);
}

void showPlaneMetres(GridRows& rows, int row) {
  if (!rows.isDataRow(row) || vb::val(rows.value(row, ColY)) <= 1000) return;
  for (const int column : {int(ColX), int(ColY)}) showPlaneMetres(rows, row, column);
}

ui::Refusable<QString> Get_XY_Area(const QString& stored) {
  const QString text = strings::RemoveCrLf(stored);
  if (!text.contains(u',')) return {};
  int lineCount = 0;
  const std::optional<QString> lines = readLines(text, lineCount);
  // Has to come before the test of lines, because an overflow returns an empty text and not
  // nullopt.
  if (lineCount > kMaxLines)
    return {{}, ui::Message{QStringLiteral("坐标错误: 6\n\r溢出"), QString(), ui::MsgIcon::None}};
  if (!lines) return {};
  return {QString::number(lineCount) + kGridTextCrLf + *lines};
}

std::optional<int> Fill_Grid(const QString& lineText, GridRows& rows) {
  qsizetype lf = lineText.indexOf(u'\n');
  if (lf < 0) return std::nullopt;
  rows.clear();
  // The declared count fixes the number of rows before any line is read. Rows without a line stay
  // empty, and lines beyond the count are not read.
  rows.setDataRows(qBound(0, int(vb::roundHalfEven(vb::val(lineText.left(lf)))), kMaxDataRows));
  for (int row = 1; row <= rows.dataRows(); ++row) {
    const qsizetype start = lf + 1;
    lf = lineText.indexOf(u'\n', start);
    if (lf < 0) break;
    const QString line = lineText.mid(start, lf - start);
    if (strings::TrimBlanks(QString(line).remove(u'\r')).isEmpty()) break;
    const QStringList pieces = piecesOf(line);
    // Set first, because isBlockEnd reads this cell to choose between the two line forms.
    rows.setCell(row, ColPointNo, strings::TrimBlanks(pieces[0]));
    if (!rows.isBlockEnd(row)) {
      // A point line that is too short ends the filling; its row keeps the point number and the
      // rows below stay empty.
      if (pieces.size() < 3) break;
      loadCell(rows, row, ColX, pieces[1], u"0.0000");
      loadCell(rows, row, ColY, pieces[2], u"0.0000");
      continue;
    }
    loadCell(rows, row, ColX, pieces.value(1));
    loadCell(rows, row, ColY, pieces.value(2));
    rows.setCell(row, ColLabel, strings::TrimBlanks(pieces.value(3)));
    // Joins all that follows the label, so a comma inside the last value does not cut it short.
    loadCell(rows, row, ColNature, pieces.mid(4).join(u','));
  }
  // Without data rows both values are empty and read as 0, so the result is geographic.
  const bool geographic = vb::val(rows.value(1, ColX)) < 1000 && vb::val(rows.value(1, ColY)) < 1000;
  if (!geographic)
    for (int row = 1; row <= rows.dataRows(); ++row) showPlaneMetres(rows, row);
  return geographic ? kGeographicType : kPlaneType;
}

QString Build_ZB_String(GridRows& rows) {
  if (rows.dataRows() == 0) return {};
  QString blocks;
  // Points wait here until their block ends, because the point count is written in front of them.
  QString points;
  int pointCount = 0;
  int blockCount = 0;
  for (int row = 1; row <= rows.dataRows(); ++row) {
    if (!rows.isBlockEnd(row)) {
      for (int column = ColPointNo; column <= ColY; ++column)
        points += strings::TrimBlanks(rows.value(row, column)) + u',';
      ++pointCount;
      continue;
    }
    rows.fillEmptyNature(row);
    blocks += QString::number(pointCount) + u',' + points;
    blocks += strings::TrimBlanks(rows.value(row, ColX)) + u',' + strings::TrimBlanks(rows.value(row, ColY)) + u',';
    // A plain comma inside a label would split it into two tokens and shift everything after it
    // when the string is read again.
    blocks += strings::TrimBlanks(rows.value(row, ColLabel)).replace(u',', u'，') + u',';
    blocks += strings::TrimBlanks(rows.value(row, ColNature)) + u',';
    ++blockCount;
    points.clear();
    pointCount = 0;
  }
  if (!rows.isBlockEnd(rows.dataRows())) {
    // The points already end in a comma, so the four commas stand for four empty values, each with
    // its own separator.
    blocks += QString::number(pointCount) + u',' + points + QStringLiteral(",,,,");
    ++blockCount;
  }
  return QString::number(blockCount) + u',' + blocks;
}

QString List_Grid_Text(const GridRows& rows) {
  QString text = QString::number(rows.dataRows()) + kGridTextCrLf;
  for (int row = 1; row <= rows.dataRows(); ++row) {
    auto value = [&](int column) { return strings::TrimBlanks(rows.cell(row, column)); };
    if (rows.isBlockEnd(row)) {
      QStringList cells;
      for (int column = kFirstCellColumn; column <= kLastCellColumn; ++column) cells << value(column);
      text += cells.join(QStringLiteral(", ")) + kGridTextCrLf;
    } else {
      text +=
          padToBytes(value(ColPointNo), 9) + u',' + padToBytes(value(ColX), 11) + u',' + value(ColY) + kGridTextCrLf;
    }
  }
  return text;
}

}  // namespace coords::grid
