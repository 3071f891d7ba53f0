/*
 * Reads layouts written as text and builds the complete header, cell and box records that the
 * layout database stores. ReadLayoutFolder passes each file to ParseLayoutSource, whose Parser
 * works line by line, with the current section choosing the method. Cell lines are only collected
 * at first; finish lays out the grid after the last line, because column widths, row heights and
 * defaults may come later in the text. The helpers report bad input by throwing ParseError, parse
 * adds the file name and line, and ParseLayoutSource turns it into the result's error text.
 */
#include "veltrane/printing/LayoutSource.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>
#include <map>

namespace report {

namespace {

// Carries only the message; the place in the file is added further up, so helpers need not know
// it.
struct ParseError {
  QString what;
};

// Surrounding blanks are allowed, "nan" is refused. Infinity still passes, and each caller that
// stores a number rejects it with its own range check.
bool toNumber(const QString& text, double& value) {
  bool ok = false;
  value = text.trimmed().toDouble(&ok);
  return ok && !std::isnan(value);
}

double number(const QString& text, const QString& what) {
  double v = 0;
  if (!toNumber(text, v)) throw ParseError{what + QStringLiteral(" is not a number: ") + text};
  return v;
}

// The most columns or rows a grid may have, and so the most a count or a cell position may reach.
constexpr int kMaxGridLines = 1000;

// The longest length (twips, or mm for the offset) a layout may give, far beyond any sheet: a grid of
// kMaxGridLines such columns past such an origin still has its cell positions within 32 bits.
constexpr double kMaxLength = 1000000;

/// A length from -kMaxLength to kMaxLength.
float length(const QString& text, const QString& what) {
  const double v = number(text, what);
  // The condition is negated so that whatever does not compare as within the limit is refused,
  // infinity included.
  if (!(std::fabs(v) <= kMaxLength))
    throw ParseError{what + QStringLiteral(" must lie between -%1 and %1: ").arg(kMaxLength, 0, 'f', 0) + text};
  return float(v);
}

/// A number a single-precision field can hold.
float single(const QString& text, const QString& what) {
  const double v = number(text, what);
  // Checked before the conversion, as converting a double beyond the range of float is undefined.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
    throw ParseError{what + QStringLiteral(" is too large: ") + text};
  return float(v);
}

int whole(const QString& text, const QString& what) {
  const double v = number(text, what);
  // The bounds are tested first because converting a double outside the range of int is undefined.
  // "3.0" and "3e2" pass as 3 and 300; "2.5" is refused.
  if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) || v != std::trunc(v))
    throw ParseError{what + QStringLiteral(" is not a whole number: ") + text};
  return int(v);
}

/// A whole number from 1 to kMaxGridLines.
int gridCount(const QString& text, const QString& what) {
  const int v = whole(text, what);
  if (v < 1 || v > kMaxGridLines)
    throw ParseError{what + QStringLiteral(" must lie between 1 and %1: ").arg(kMaxGridLines) + text};
  return v;
}

/// Lengths: "500 400*3 600" gives 500 400 400 400 600; at most kMaxGridLines numbers.
std::vector<double> lengthList(const QString& text, const QString& what) {
  // Empty text gives an empty list, which the callers judge. The star must touch both numbers: in
  // "400 *3" the second token has nothing before its star and fails as a number.
  std::vector<double> list;
  for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const qsizetype star = token.indexOf(QLatin1Char('*'));
    const double v = length(star < 0 ? token : token.left(star), what);
    const int times = star < 0 ? 1 : gridCount(token.mid(star + 1), what);
    // Tested before the insertion, so the list never grows past the limit: "400*1000 1" fails at
    // its second token with 1000 + 1.
    if (qsizetype(list.size()) + times > kMaxGridLines)
      throw ParseError{what + QStringLiteral(" has more than %1 numbers").arg(kMaxGridLines)};
    list.insert(list.end(), size_t(times), v);
  }
  return list;
}

/// Text after "|": "\n" is a line break (carriage return and line feed), "\\" a backslash.
QString unescape(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
      const QChar next = text.at(++i);
      // Any other escaped character stands for itself, and a lone backslash at the end stays. A
      // literal backslash before an n must be doubled, or "a\new" becomes "a", a line break and
      // "ew".
      out += next == QLatin1Char('n') ? QStringLiteral("\r\n") : QString(next);
    } else {
      out += text.at(i);
    }
  }
  return out;
}

int sourceTypeOf(const QString& value) {
  static const QHash<QString, int> names{{QStringLiteral("text"), 0},
                                         {QStringLiteral("value"), SourceValueCode},
                                         {QStringLiteral("page"), SourcePageNumber},
                                         {QStringLiteral("noprint"), SourceNotPrinted}};
  // Names match in lower case only; anything else must be a whole number, so codes without a name
  // can still be written.
  return names.contains(value) ? names.value(value) : whole(value, QStringLiteral("src"));
}

/// The attributes of a cell or box being built (the cell-only ones are ignored for boxes).
struct Attributes {
  ReportText text;
  int sourceType = 0;
  int type = 0;
  QString tag;
  float sideWidth = 0;
  int spanColumns = 1;
  int spanRows = 1;
};

// An attribute written without "=" arrives with an empty value, so "bold" alone means the same as
// "bold=1". Writing "bold=0" switches off a default for one line.
bool flagValue(const QString& value, const QString& key) {
  if (value.isEmpty() || value == QStringLiteral("1") || value == QStringLiteral("yes")) return true;
  if (value == QStringLiteral("0") || value == QStringLiteral("no")) return false;
  throw ParseError{key + QStringLiteral(" takes 1 or 0: ") + value};
}

// Serves both the defaults sections and the single cell and box lines, so a key added here works
// in all of them. "span" is accepted only when cell is true; on a box it ends as an unknown
// attribute.
void applyAttribute(Attributes& a, const QString& key, const QString& value, bool cell) {
  ReportText& t = a.text;
  if (key == QStringLiteral("style")) {
    t.fTextStyle = quint8(whole(value, key));
  } else if (key == QStringLiteral("font")) {
    t.fFontName = value;
  } else if (key == QStringLiteral("size")) {
    // Called only for its check; the size itself is kept as the text that was written.
    single(value, key);
    t.fFontSize = value;
  } else if (key == QStringLiteral("bold")) {
    t.fFontBold = flagValue(value, key);
  } else if (key == QStringLiteral("italic")) {
    t.fFontItalic = flagValue(value, key);
  } else if (key == QStringLiteral("sides")) {
    if (value.size() != 4)
      throw ParseError{QStringLiteral("sides takes four digits (top bottom left right): ") + value};
    t.fSideStyle = value;
  } else if (key == QStringLiteral("brim")) {
    t.fBrimSpacing = length(value, key);
  } else if (key == QStringLiteral("spacing")) {
    t.fRowSpacing = length(value, key);
  } else if (key == QStringLiteral("clip")) {
    t.fTextClip = quint8(whole(value, key));
  } else if (key == QStringLiteral("angle")) {
    t.fTextAngle = single(value, key);
  } else if (key == QStringLiteral("src")) {
    a.sourceType = sourceTypeOf(value);
  } else if (key == QStringLiteral("type")) {
    a.type = whole(value, key);
  } else if (key == QStringLiteral("tag")) {
    a.tag = value;
  } else if (key == QStringLiteral("sidewidth")) {
    a.sideWidth = length(value, key);
  } else if (key == QStringLiteral("span") && cell) {
    // "span=3x2" means 3 columns by 2 rows, counted from the cell's own position to the right and
    // down.
    const QStringList parts = value.split(QLatin1Char('x'));
    if (parts.size() != 2) throw ParseError{QStringLiteral("span takes COLUMNSxROWS: ") + value};
    a.spanColumns = gridCount(parts[0], key);
    a.spanRows = gridCount(parts[1], key);
  } else {
    throw ParseError{QStringLiteral("unknown attribute: ") + key};
  }
}

/// "key=value" and "flag" tokens, separated by blanks.
void applyTokens(Attributes& a, const QStringList& tokens, bool cell) {
  for (const QString& token : tokens) {
    // Splits at the first "=", so "tag=a=b" gives the value "a=b". Tokens are cut at blanks
    // beforehand, so a font name with a blank can be set only in a defaults section, where the
    // whole rest of the line is the value. Keys are not lowered here as they are there.
    const qsizetype eq = token.indexOf(QLatin1Char('='));
    applyAttribute(a, eq < 0 ? token : token.left(eq), eq < 0 ? QString() : token.mid(eq + 1), cell);
  }
}

/// The line without its comment: " #" and the rest of the line, unless it stands in the text (after
/// the first "|").
QString withoutComment(const QString& line) {
  const qsizetype bar = line.indexOf(QLatin1Char('|'));
  const qsizetype hash = line.indexOf(QStringLiteral(" #"));
  // In "3 2 | No # 5" the mark follows the bar and stays part of the text; in "3 2 bold # note |
  // x" everything from the mark on is dropped, bar included. A "#" without a blank before it
  // starts no comment.
  if (hash < 0 || (bar >= 0 && hash > bar)) return line;
  return line.left(hash).trimmed();
}

/// "3" or "2-5".
std::pair<int, int> range(const QString& text, const QString& what) {
  // The search starts at the second character, so a leading minus stays with its number and "-3"
  // is refused by gridCount as out of range.
  const qsizetype dash = text.indexOf(QLatin1Char('-'), 1);
  if (dash < 0) return {gridCount(text, what), gridCount(text, what)};
  const int from = gridCount(text.left(dash), what), to = gridCount(text.mid(dash + 1), what);
  if (to < from) throw ParseError{what + QStringLiteral(" range runs backwards: ") + text};
  return {from, to};
}

/// "{n}" in a text counts up from n over the cells of a range, row by row.
QString withCounter(const QString& text, int step) {
  static const QRegularExpression counter(QStringLiteral("\\{(\\d+)\\}"));
  QString out = text;
  QRegularExpressionMatch m = counter.match(out);
  // Each "{n}" counts from its own start: "{1}/{10}" becomes "3/12" at step 2. Over columns 2-4 of
  // rows 1-2, "{1}" yields 1 to 3 in the first row and 4 to 6 in the second.
  while (m.hasMatch()) {
    const QString value = QString::number(qint64(m.captured(1).toInt()) + step);  // no overflow near the int limit
    out.replace(m.capturedStart(), m.capturedLength(), value);
    // Goes on behind the number just inserted, whose length may differ from that of the mark it
    // replaced.
    m = counter.match(out, m.capturedStart() + value.size());
  }
  return out;
}

// Gathers one file's content in its members, which are not cleared between calls, so an object
// serves for a single parse.
class Parser {
 public:
  explicit Parser(const QString& fileName) : mFileName(fileName) {}
  LayoutSource parse(const QString& text);

 private:
  void layoutLine(const QString& key, const QString& value);
  void cellLine(const QString& line);
  void boxLine(const QString& line);
  void finish();

  QString mFileName;
  LayoutSource mOut;
  bool mHasId = false;
  // Tells finish whether the size was given or has to be worked out from the grid and the boxes.
  bool mHasSize = false;
  // Stays empty unless a "cases" line is read; finish then uses the number of boxes.
  std::optional<int> mCaseNumber;
  // Column widths and row heights in the order written; column and row numbers in the text start
  // at 1.
  std::vector<double> mColumns, mRows;
  Attributes mCellDefaults, mBoxDefaults;
  struct Listed {
    int column, row;
    Attributes attributes;
    QString text;
  };
  // finish keeps pointers into this vector, so nothing may be added to it once that has begun.
  std::vector<Listed> mListed;
};

LayoutSource Parser::parse(const QString& text) {
  // No border on any of the four sides unless a defaults line or the cell or box itself says
  // otherwise.
  mCellDefaults.text.fSideStyle = QStringLiteral("0000");
  mBoxDefaults.text.fSideStyle = QStringLiteral("0000");
  QString section;
  int lineNumber = 0;
  for (QString line : text.split(QLatin1Char('\n'))) {
    // Counted before blank lines and comments are skipped, so that error messages give the line an
    // editor shows.
    ++lineNumber;
    try {
      // Also removes the carriage return that splitting at line feeds leaves on Windows text.
      line = line.trimmed();
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      line = withoutComment(line);
      if (line.startsWith(QLatin1Char('['))) {
        // Cuts off the last character as if it were the closing bracket; the test that follows
        // checks that it was one. Section names may be in any case, so "[Cells]" works.
        section = line.mid(1, line.size() - 2).trimmed().toLower();
        if (!line.endsWith(QLatin1Char(']')) ||
            !QStringList{"layout", "cell defaults", "box defaults", "cells", "boxes"}.contains(section))
          throw ParseError{QStringLiteral("unknown section: ") + line};
        continue;
      }
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      if (section == QStringLiteral("layout")) {
        if (eq < 0) throw ParseError{QStringLiteral("expected key = value")};
        layoutLine(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
      } else if (section == QStringLiteral("cell defaults") || section == QStringLiteral("box defaults")) {
        const bool cells = section == QStringLiteral("cell defaults");
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toLower();
        // A span would also apply to every cell not listed, and run over its neighbours.
        if (cells && key == QStringLiteral("span")) throw ParseError{QStringLiteral("span is for listed cells only")};
        applyAttribute(cells ? mCellDefaults : mBoxDefaults, key, eq < 0 ? QString() : line.mid(eq + 1).trimmed(),
                       cells);
      } else if (section == QStringLiteral("cells")) {
        cellLine(line);
      } else if (section == QStringLiteral("boxes")) {
        boxLine(line);
      } else {
        throw ParseError{QStringLiteral("line outside a section")};
      }
    } catch (const ParseError& e) {
      throw ParseError{QStringLiteral("%1:%2: %3").arg(mFileName).arg(lineNumber).arg(e.what)};
    }
  }
  try {
    // Errors found here concern the layout as a whole, so they carry the file name without a line
    // number.
    finish();
  } catch (const ParseError& e) {
    throw ParseError{mFileName + QStringLiteral(": ") + e.what};
  }
  return mOut;
}

void Parser::layoutLine(const QString& key, const QString& value) {
  ReportHeader& h = mOut.header;
  // Going through lengthList applies the length limit and lets "500*2" stand for two equal
  // numbers.
  auto pair = [&](float& a, float& b) {
    const std::vector<double> v = lengthList(value, key);
    if (v.size() != 2) throw ParseError{key + QStringLiteral(" takes two numbers")};
    a = float(v[0]);
    b = float(v[1]);
  };
  if (key == QStringLiteral("id")) {
    h.ID = whole(value, key);
    mHasId = true;
  } else if (key == QStringLiteral("name")) {
    h.fReportNote = value;
  } else if (key == QStringLiteral("origin")) {
    pair(h.fLeft, h.fTop);
  } else if (key == QStringLiteral("size")) {
    pair(h.fWidth, h.fHeight);
    mHasSize = true;
  } else if (key == QStringLiteral("clip")) {
    h.fCLipMode = quint8(whole(value, key));
  } else if (key == QStringLiteral("offset")) {
    float x = 0, y = 0;
    pair(x, y);
    // Set only when the line is present, so "0 0" differs from no offset at all. A key given twice
    // keeps its last value, here as for the other keys.
    mOut.offset = QPointF(x, y);
  } else if (key == QStringLiteral("columns")) {
    mColumns = lengthList(value, key);
  } else if (key == QStringLiteral("rows")) {
    mRows = lengthList(value, key);
  } else if (key == QStringLiteral("cases")) {
    mCaseNumber = whole(value, key);
  } else if (key == QStringLiteral("sidewidth")) {
    h.fSideWidth = length(value, key);
  } else if (key == QStringLiteral("mapscale")) {
    h.fMapScale = single(value, key);
  } else if (key == QStringLiteral("datasource")) {
    h.fDataSource = value;
  } else if (key == QStringLiteral("datatable")) {
    h.fDataTable = value;
  } else if (key == QStringLiteral("picture")) {
    h.fPicture = value;
  } else {
    throw ParseError{QStringLiteral("unknown layout key: ") + key};
  }
}

void Parser::cellLine(const QString& line) {
  const qsizetype bar = line.indexOf(QLatin1Char('|'));
  const QStringList tokens = (bar < 0 ? line : line.left(bar)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The column comes first, then the row. Whether they lie within the grid is left to finish,
  // since the grid may not be known yet.
  if (tokens.size() < 2) throw ParseError{QStringLiteral("a cell line starts with its column and row")};
  const auto [c0, c1] = range(tokens[0], QStringLiteral("column"));
  const auto [r0, r1] = range(tokens[1], QStringLiteral("row"));
  // Copies the defaults as they stand at this line. A defaults section further down no longer
  // affects this cell, though it does affect cells that are never listed.
  Attributes a = mCellDefaults;
  applyTokens(a, tokens.mid(2), true);
  const QString text = bar < 0 ? QString() : unescape(line.mid(bar + 1).trimmed());
  // One counter runs over the whole range, row by row, and feeds the "{n}" marks. The attributes
  // are the same for each cell of the range.
  int step = 0;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) mListed.push_back({c, r, a, withCounter(text, step++)});
}

void Parser::boxLine(const QString& line) {
  const qsizetype bar = line.indexOf(QLatin1Char('|'));
  const QStringList tokens = (bar < 0 ? line : line.left(bar)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (tokens.size() < 4) throw ParseError{QStringLiteral("a box line starts with left top width height")};
  Attributes a = mBoxDefaults;
  applyTokens(a, tokens.mid(4), false);
  ReportCase box;
  // Copies just the shared text part. It must precede the fText assignment, which it would
  // otherwise overwrite.
  static_cast<ReportText&>(box) = a.text;
  box.fText = bar < 0 ? QString() : unescape(line.mid(bar + 1).trimmed());
  // Boxes are numbered from 1 in the order of their lines, so moving a line changes the ids.
  box.ID = qint32(mOut.cases.size()) + 1;
  box.fCaseType = quint8(a.type);
  box.fTag = a.tag;
  box.fLeft = length(tokens[0], QStringLiteral("left"));
  box.fTop = length(tokens[1], QStringLiteral("top"));
  box.fWidth = length(tokens[2], QStringLiteral("width"));
  box.fHeight = length(tokens[3], QStringLiteral("height"));
  box.fSideWidth = a.sideWidth;
  box.fSourceType = qint16(a.sourceType);
  mOut.cases.push_back(box);
}

void Parser::finish() {
  ReportHeader& h = mOut.header;
  if (!mHasId || h.ID <= 0) throw ParseError{QStringLiteral("[layout] needs id (a number above 0)")};
  if (h.fReportNote.isEmpty()) throw ParseError{QStringLiteral("[layout] needs name")};
  h.fColS = qint32(mColumns.size());
  h.fRowS = qint32(mRows.size());
  // Edge positions indexed by the 1-based numbers: left[c] is the left edge of column c and left[c
  // + 1] its right edge, while index 0 is unused. Origin 500 with widths 500 and 400 gives left[1]
  // = 500, left[2] = 1000 and left[3] = 1400. Without columns the last element is still the
  // origin.
  std::vector<double> left(mColumns.size() + 2, h.fLeft), top(mRows.size() + 2, h.fTop);
  for (size_t c = 1; c <= mColumns.size(); ++c) left[c + 1] = left[c] + mColumns[c - 1];
  for (size_t r = 1; r <= mRows.size(); ++r) top[r + 1] = top[r] + mRows[r - 1];

  std::map<std::pair<int, int>, const Listed*> listed;
  for (const Listed& l : mListed) {
    if (l.column < 1 || l.row < 1 || l.column > h.fColS || l.row > h.fRowS)
      throw ParseError{QStringLiteral("cell (%1, %2) lies outside the %3x%4 grid")
                           .arg(l.column)
                           .arg(l.row)
                           .arg(h.fColS)
                           .arg(h.fRowS)};
    // The key is row first, so the map runs through the cells in reading order. The set covered
    // below uses column first; the two must not be mixed up.
    if (!listed.emplace(std::make_pair(l.row, l.column), &l).second)
      throw ParseError{QStringLiteral("cell (%1, %2) is listed twice").arg(l.column).arg(l.row)};
  }
  QSet<QPair<int, int>> covered;
  for (const auto& [position, l] : listed) {
    if (l->attributes.spanColumns == 1 && l->attributes.spanRows == 1) continue;
    // The last column reached is column + span - 1: a cell in column 3 spanning 2 ends in column 4
    // and just fits a grid of 4.
    if (l->column + l->attributes.spanColumns - 1 > h.fColS || l->row + l->attributes.spanRows - 1 > h.fRowS)
      throw ParseError{QStringLiteral("the span of cell (%1, %2) runs past the grid").arg(l->column).arg(l->row)};
    // Marks all positions under the merged cell except its own, where x and y are both 0.
    for (int x = 0; x < l->attributes.spanColumns; ++x)
      for (int y = 0; y < l->attributes.spanRows; ++y)
        if (x || y) covered.insert({l->column + x, l->row + y});
  }
  qint32 id = 0;
  // Writes a row for each grid position, listed or not, and for those under a merged cell too. Ids
  // therefore follow from the position: with 3 columns, the first cell of row 2 gets 4.
  for (int r = 1; r <= h.fRowS; ++r) {
    for (int c = 1; c <= h.fColS; ++c) {
      const auto found = listed.find({r, c});
      const Listed* l = found == listed.end() ? nullptr : found->second;
      // Only a listed cell is an error here; an unlisted one under a merged cell is filled from
      // the defaults.
      if (l && covered.contains({c, r}))
        throw ParseError{QStringLiteral("cell (%1, %2) lies under a merged cell").arg(c).arg(r)};
      const Attributes& a = l ? l->attributes : mCellDefaults;
      LayoutCellRow row{c, r, {}};
      ReportCell& cell = row.cell;
      static_cast<ReportText&>(cell) = a.text;
      cell.fText = l ? l->text : QString();
      cell.ID = ++id;
      cell.fTag = a.tag;
      cell.fSideWidth = a.sideWidth;
      cell.fSourceType = quint8(a.sourceType);
      const bool merged = a.spanColumns > 1 || a.spanRows > 1;
      // Spanning more than one column or row decides the type and overrides a "type" attribute.
      cell.fCellType = quint8(merged ? kMergedCell : a.type);
      cell.fColS = a.spanColumns;
      cell.fRowS = a.spanRows;
      // Cannot overflow: the limits allow at most 1000000 + 1000 * 1000000 = 1001000000, well
      // below the 32-bit maximum of 2147483647.
      cell.fLeft = qint32(left[size_t(c)]);
      cell.fTop = qint32(top[size_t(r)]);
      // The distance between two edges takes in all spanned columns: with the edges 500, 1000 and
      // 1400, a cell in column 1 spanning 2 is 900 wide.
      cell.fWidth = qint32(left[size_t(c + a.spanColumns)] - left[size_t(c)]);
      cell.fHeight = qint32(top[size_t(r + a.spanRows)] - top[size_t(r)]);
      mOut.cells.push_back(row);
    }
  }
  // Without a size line the layout reaches to the farthest edge of grid or boxes. Box positions
  // count from the same zero as the origin, not from the origin: with origin 500, a grid ending at
  // 1400 and a box from 1200 to 1800, the width is 1800 - 500 = 1300.
  if (!mHasSize) {
    double right = left.back(), bottom = top.back();
    for (const ReportCase& box : mOut.cases) {
      right = qMax(right, double(box.fLeft + box.fWidth));
      bottom = qMax(bottom, double(box.fTop + box.fHeight));
    }
    h.fWidth = float(right - h.fLeft);
    h.fHeight = float(bottom - h.fTop);
  }
  h.fCaseNumber = mCaseNumber.value_or(int(mOut.cases.size()));
}

}  // namespace

// Returns either exactly one layout or an error text. The file name is used for messages and
// stored with the layout; the file itself is not opened here.
LayoutSourceResult ParseLayoutSource(const QString& text, const QString& fileName) {
  LayoutSourceResult result;
  try {
    Parser parser(fileName);
    LayoutSource layout = parser.parse(text);
    layout.fileName = fileName;
    result.layouts.push_back(std::move(layout));
  } catch (const ParseError& e) {
    result.error = e.what;
  }
  return result;
}

LayoutSourceResult ReadLayoutFolder(const QString& folder) {
  LayoutSourceResult result;
  const QDir dir(folder);
  QHash<qint32, QString> ids;
  QHash<QString, QString> names;
  // Sorted by name, so the layouts come out in the same order each time and a clash is reported on
  // the later file. A folder without layout files gives an empty result and no error.
  for (const QString& name : dir.entryList({QStringLiteral("*.layout")}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {{}, name + QStringLiteral(": cannot be read")};
    LayoutSourceResult one = ParseLayoutSource(QString::fromUtf8(file.readAll()), name);
    // The first bad file ends the reading, and the layouts read before it are not returned.
    if (!one.ok()) return one;
    LayoutSource& layout = one.layouts.front();
    // The id becomes the primary key of tReport, so a second layout with it could not be stored.
    if (ids.contains(layout.header.ID))
      return {
          {},
          QStringLiteral("%1: id %2 is taken by %3").arg(name).arg(layout.header.ID).arg(ids.value(layout.header.ID))};
    // Layouts are looked up by this name, so a second one bearing it would leave the choice to the
    // order of ids.
    if (names.contains(layout.header.fReportNote))
      return {{},
              QStringLiteral("%1: name %2 is taken by %3")
                  .arg(name, layout.header.fReportNote, names.value(layout.header.fReportNote))};
    // Both entries are made before the move below, which may leave the layout's texts empty.
    ids.insert(layout.header.ID, name);
    names.insert(layout.header.fReportNote, name);
    result.layouts.push_back(std::move(layout));
  }
  return result;
}

}  // namespace report
