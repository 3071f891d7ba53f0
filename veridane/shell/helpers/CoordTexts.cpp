/*
 * Reads packed degrees and comma-separated area strings. The area functions first strip line
 * breaks, then walk the tokens with a reader in a fixed order: a leading token, then per block a
 * point count, the points and the block's own values. The order alone gives a token its meaning,
 * so a change of layout must be made in each of these walks. DMS_To_Degree is the base of the
 * degree conversions and works by character position.
 */
#include "veridane/shell/helpers/CoordTexts.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/gui/printing/TextUtilities.h"

#include <optional>

namespace veridane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString leftTrimmed(const QString& text) {
  // Only blanks are removed, not tabs or other white space.
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == u' ') ++i;
  return text.mid(i);
}

// The text from the reader's position on ("" once the string has ended).
QString restOf(const QString& text, int position) {
  // Reader positions count from 1, and a value below 1 means that the string has ended.
  return position < 1 ? QString() : text.mid(position - 1);
}

// One block's count; nullopt for a missing comma or a count outside 1..32767.
std::optional<int> blockSize(coords::CoordTokenReader& reader) {
  const std::optional<int> n = reader.nextCount();
  if (!n || *n <= 0 || *n > 32767) return std::nullopt;
  return n;
}

qint16 blockCount(const QString& areaString, int tokensPerPoint, int blockValues) {
  const QString text = strings::RemoveCrLf(areaString);
  if (!text.contains(u',')) return 0;
  coords::CoordTokenReader reader(text);
  // The leading token is passed over and not compared with the number of blocks found.
  reader.next();
  qint16 count = 0;
  while (true) {
    if (!restOf(text, reader.position()).contains(u',')) return count;
    const std::optional<int> n = blockSize(reader);
    if (!n || !reader.skip(qint64(*n) * tokensPerPoint)) return 0;
    if (!reader.skip(blockValues - 1)) return 0;
    // The block's last value may end the string without a comma. The reader then gives nothing,
    // but the block is complete and is still counted, unlike a break at an earlier token, which
    // makes the whole result 0.
    if (!reader.next()) return qint16(count + 1);
    ++count;
  }
}

// The whole number that Val reads from characters [from, from + count) of the text followed by
// `zeros` zeros; nullopt when one of them is neither a digit nor a blank (Val's own rules apply then).
std::optional<int> plainField(QStringView text, qsizetype from, qsizetype count, qsizetype zeros) {
  int value = 0;
  for (qsizetype i = from; i < from + count && i < text.size() + zeros; ++i) {
    // Positions past the end read as zeros, up to the given number. For "114.3" the minutes field
    // starts at 4 and reads "3" and one added zero, so it is 30 and not 3.
    const char16_t c = i < text.size() ? text[i].unicode() : u'0';
    // Blanks are passed over, so the padded degrees "  1" read as 1.
    if (c == u' ') continue;
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Degrees, minutes and seconds when each field holds digits and blanks only, as nearly every stored
// coordinate does; the sum is the same as Val's on the same fields.
std::optional<double> plainDmsDegrees(QStringView packed) {
  // The character at position 3 is the point and belongs to no field. "114.3045" splits into 114,
  // 30 and 45, which gives 114 + 0.5 + 0.0125 = 114.5125.
  const std::optional<int> degrees = plainField(packed, 0, 3, 0);
  const std::optional<int> minutes = plainField(packed, 4, 2, 2);
  const std::optional<int> seconds = plainField(packed, 6, 2, 4);
  if (!degrees || !minutes || !seconds) return std::nullopt;
  return vb::roundedAsFormatted(double(*degrees) + double(*minutes) / 60 + double(*seconds) / 3600, 8);
}

}  // namespace

double DMS_To_Degree(QString& packed) {
  // Both steps bring the point to position 3, where the fixed fields expect it: "1.3" gains two
  // blanks and "14.3" one. After the first step the second no longer applies.
  if (packed.size() >= 2 && packed.at(1) == u'.') packed.prepend(QStringLiteral("  "));
  if (packed.size() >= 3 && packed.at(2) == u'.') packed.prepend(u' ');
  // Fields with other characters, such as a sign, go on to the Val conversion below.
  if (const std::optional<double> plain = plainDmsDegrees(packed)) return *plain;
  const double degrees = vb::val(QStringView(packed).left(3));
  // The added zeros make a short field count as tens, so "114.3" means 30 minutes.
  const double minutes = vb::val((packed + QStringLiteral("00")).mid(4, 2));
  const double seconds = vb::roundHalfEven(vb::val((packed + QStringLiteral("0000")).mid(6, 2)));
  return vb::roundedAsFormatted(degrees + minutes / 60 + seconds / 3600, 8);
}

QString DMSText_To_Degree(const QString& text) {
  // The marks are dropped without padding, so minutes and seconds must have two digits:
  // "114°30′45″" becomes "114.3045", but "114°5′" would become "114.5" and read as 50 minutes.
  QString copy = printing::ReplaceAll(text, QStringLiteral("°"), QStringLiteral("."));
  copy = printing::ReplaceAll(copy, QStringLiteral("′"), QString());
  copy = printing::ReplaceAll(copy, QStringLiteral("″"), QString());
  return vb::format(DMS_To_Degree(copy), u"0.########");
}

QString Tran_AreaStr_Text(QString& areaString) {
  // This changes the caller's text at once, so a malformed string comes back without its line
  // breaks but otherwise whole.
  areaString = strings::RemoveCrLf(areaString);
  const QString& text = areaString;
  if (!text.contains(u',')) return {};
  coords::CoordTokenReader reader(text);
  reader.next();
  QString lines;
  int lineCount = 0;
  while (restOf(text, reader.position()).contains(u',')) {
    const std::optional<int> n = blockSize(reader);
    if (!n) return {};
    for (int i = 0; i < *n; ++i) {
      // The three tokens are the point number, x and y.
      for (int k = 0; k < 3; ++k) {
        const std::optional<QString> token = reader.next();
        if (!token) return {};
        lines += leftTrimmed(*token) + u',';
      }
      lines += kCrLf;
      ++lineCount;
    }
    // The star marks the closing line of a block, which counts as a line too: a block of 3 points
    // adds 4 to the total.
    lines += QStringLiteral("*,");
    for (int k = 0; k < 3; ++k) {
      const std::optional<QString> token = reader.next();
      if (!token) return {};
      lines += leftTrimmed(*token) + u',';
    }
    // The position is kept because the last value may lack a comma; the read then fails and the
    // value is taken as the rest of the text from here.
    const int before = reader.position();
    const std::optional<QString> last = reader.next();
    lines += strings::TrimBlanks(last ? *last : restOf(text, before)) + kCrLf;
    ++lineCount;
    if (!last) break;
  }
  // The caller keeps what was not read.
  const QString rest = restOf(text, reader.position());
  // The text is an alias of the caller's string, so the rest has to be cut out before this
  // assignment.
  areaString = rest;
  return QString::number(lineCount) + kCrLf + lines;
}

// Three tokens per point and four values per block are also what Tran_AreaStr_Text reads.
qint16 Get_Block_Count(const QString& areaString) {
  return blockCount(areaString, 3, 4);
}

qint16 Get_Block_Count_Old(const QString& areaString) {
  return blockCount(areaString, 2, 3);
}

qint16 Get_AreaStr_Kind(const QString& areaString) {
  const QString text = strings::RemoveCrLf(areaString);
  coords::CoordTokenReader reader(text);
  if (!reader.next()) return -1;
  const std::optional<int> n = reader.nextCount();
  // The token read here is the point number, which the older layout does not have.
  if (!n || *n == 0 || !reader.next()) return -1;
  const std::optional<QString> xs = reader.next();
  const std::optional<QString> ys = reader.next();
  if (!xs || !ys) return -1;
  // Unlike Val, this conversion needs the whole token to be a number.
  const std::optional<double> x = vb::cDbl(*xs);
  const std::optional<double> y = vb::cDbl(*ys);
  if (!x || !y) return -1;
  // Rounding comes before the comparison, so 359.6 and 360.4 both become 360, which fits neither
  // kind and gives -1.
  const double rx = vb::roundHalfEven(*x);
  const double ry = vb::roundHalfEven(*y);
  if (rx > 360 && ry > 360) return 1;
  if (rx < 360 && ry < 360) return 0;
  return -1;
}

bool Point_In_Box(double x1, double y1, double x2, double y2, double px, double py) {
  return px >= qMin(x1, x2) && px <= qMax(x1, x2) && py >= qMin(y1, y2) && py <= qMax(y1, y2);
}

qint16 StrChrNum(const QString& text, const QString& part) {
  return qint16(strings::CountSubStr(text, part));
}

}  // namespace veridane
