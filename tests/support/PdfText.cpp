/*
 * Runs the poppler command-line tools on a PDF and turns their standard output into text, page
 * counts and font names. Each call starts its own process and waits for it; a tool that cannot
 * start leaves empty output, which reaches the caller as an empty text, -1 pages or no fonts.
 * pdfReadBackFaults combines the helpers of the unnamed namespace: it reads the text both plain
 * and in layout, adds the font list, and compares them with the texts the caller bound.
 */
#include "support/PdfText.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

QString pdfTextJoined(const QString& path, int page) {
  QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
  // The same number as first and last page limits the output to that page; 0 leaves the range off.
  if (page > 0)
    arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  arguments << path << QStringLiteral("-");
  QProcess p;
  p.start(QStringLiteral("pdftotext"), arguments);
  p.waitForFinished();
  // Normalizing comes first: form KC turns an ideographic space (U+3000) into a plain blank, which
  // \s then removes; \s alone does not match U+3000 here.
  return QString::fromUtf8(p.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC)
      .remove(QRegularExpression(QStringLiteral("\\s")));
}

int pdfPages(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {path});
  p.waitForFinished();
  // "Pages:" stands further down in pdfinfo's output, so ^ has to match at each line's start.
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::pair<QString, int> pdfTextAndPages(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000)) return {};
  const QString text = QString::fromUtf8(process.readAllStandardOutput());
  return {text, int(text.count(u'\f'))};
}

namespace {

QString runTool(const QString& tool, const QStringList& arguments) {
  QProcess p;
  p.start(tool, arguments);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The fonts pdffonts lists (below its two heading lines), by name without the subset prefix.
QStringList pdfFonts(const QString& path) {
  QStringList fonts;
  const QStringList lines = runTool(QStringLiteral("pdffonts"), {path}).split(u'\n');
  for (const QString& line : lines.mid(2)) {
    const QString name = line.section(u' ', 0, 0);
    // "ABCDEF+SomeFont" gives "SomeFont"; a name without a plus comes back whole.
    if (!name.isEmpty()) fonts << name.section(u'+', -1);
  }
  return fonts;
}

// A radical (Kangxi radicals, CJK radicals supplement) or compatibility ideograph, which an installed
// CJK face writes into a PDF's text for the common character that shares its glyph.
bool isLookAlike(QChar c) {
  const ushort u = c.unicode();
  return (u >= 0x2E80 && u <= 0x2FDF) || (u >= 0xF900 && u <= 0xFAFF);
}

// Whether a text without blanks reads with blanks between its letters (each drawn on its own, spread).
bool letterSpaced(const QString& layout, const QString& want) {
  // A single letter has no gap to test, and a text bound with blanks rightly reads with them.
  if (want.size() < 2 || want.contains(u' ')) return false;
  QStringList letters;
  for (const QChar c : want) letters << QRegularExpression::escape(QString(c));
  // For 采矿 the pattern is "采 *矿". It also matches the text set normally, so each hit is checked
  // for a blank, and one spread hit is enough.
  const QRegularExpression spread(letters.join(QStringLiteral(" *")));
  for (auto it = spread.globalMatch(layout); it.hasNext();)
    if (it.next().captured().contains(u' ')) return true;
  return false;
}

}  // namespace

QStringList pdfReadBackFaults(const QString& path, const QStringList& bound) {
  QStringList faults;
  const QString text = runTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  const QStringList fonts = pdfFonts(path);
  // Tested before the tools' output is judged, so that a missing file gives this one fault and not
  // one for each bound text.
  if (!QFileInfo::exists(path)) return {QStringLiteral("no file %1").arg(path)};
  // If fonts are listed but no text comes back, the checks go on and each bound text is reported
  // by itself.
  if (fonts.isEmpty() && text.trimmed().isEmpty() && !bound.isEmpty())
    return {QStringLiteral("no text can be read from %1").arg(path)};
  for (const QString& font : fonts)
    if (!font.startsWith(QLatin1String("MRRSerifCJK")) && !font.startsWith(QLatin1String("MRRSansCJK")))
      faults << QStringLiteral("font %1 is not a print font").arg(font);
  for (const QChar c : text)
    if (isLookAlike(c)) {
      faults << QStringLiteral("reads %1 (U+%2), a look-alike of %3")
                    .arg(c)
                    .arg(c.unicode(), 4, 16, QChar(u'0'))
                    .arg(QString(c).normalized(QString::NormalizationForm_KC));
      // The first look-alike is enough; a face that writes them could otherwise add a fault for
      // each character.
      break;
    }
  const QStringList lines = text.split(u'\n');
  // Two looser readings for texts not found on one line: joinedLines loses only line and page ends
  // and keeps blanks, noBlanks loses all white space.
  QString joinedLines = text;
  joinedLines.remove(u'\n').remove(u'\f');
  QString noBlanks = text;
  noBlanks.remove(QRegularExpression(QStringLiteral("\\s")));
  static const QRegularExpression longNumber(QStringLiteral("^\\d{8,}$"));
  // As a reader copies it: the page's text in its layout, a blank where the letters stand apart.
  const QString layout = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                               QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  for (const QString& want : bound) {
    // Comes before the line search, because the plain reading may hold the text unbroken and would
    // let it pass.
    if (letterSpaced(layout, want)) {
      faults << QStringLiteral("\"%1\" reads letter-spaced").arg(want);
      continue;
    }
    if (std::any_of(lines.cbegin(), lines.cend(), [&want](const QString& l) { return l.contains(want); })) continue;
    QString compact = want;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    if (joinedLines.contains(want)) {
      // Wrapped over lines as a long text may be; a number must stay on one.
      if (longNumber.match(want).hasMatch()) faults << QStringLiteral("\"%1\" broken across lines").arg(want);
    } else if (noBlanks.contains(compact)) {
      // A text with blanks of its own passes: where its line was broken at a blank, joinedLines
      // has lost that blank and cannot match.
      if (!want.contains(u' ')) faults << QStringLiteral("\"%1\" reads with blanks inside").arg(want);
    } else {
      faults << QStringLiteral("\"%1\" not found").arg(want);
    }
  }
  return faults;
}
