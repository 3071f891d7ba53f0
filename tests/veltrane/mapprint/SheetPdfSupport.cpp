/*
 * Runs the poppler command line tools on a PDF and measures coloured lines on the rendered page.
 * The text helpers parse what a tool prints, while pdfImage goes through a temporary PNG file. The
 * run functions then scan one row or column of such an image for pixels near a colour.
 */
#include "SheetPdfSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

namespace mapprint::test {

namespace {

// Waits up to 60 seconds. A program that cannot start leaves the output empty, which callers see
// as a pattern that does not match or as empty text.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Each channel may differ by up to 39, so pixels slightly blended at the edge of a line still
// count.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

}  // namespace

bool pdfToolsInstalled() {
  for (const char* tool : {"pdfinfo", "pdftoppm", "pdftotext"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
  return true;
}

int pdfPages(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageSize(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
  // Without a match the captured text is empty, so the caller gets an empty string.
  return m.captured(1).trimmed();
}

QString pdfText(const QString& pdf) {
  return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

QImage pdfImage(const QString& pdf, int dpi) {
  QTemporaryDir dir;
  // With -singlefile the tool adds no page number to the name, so the result is p.png. The image
  // is loaded before the temporary directory is removed on return.
  QProcess::execute(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
                     pdf, dir.filePath(QStringLiteral("p"))});
  return QImage(dir.filePath(QStringLiteral("p.png")));
}

std::vector<double> runMiddlesInRow(const QImage& image, int row, const QColor& colour) {
  std::vector<double> middles;
  int first = -1;
  // Goes one step past the last column, so that a run touching the right edge is closed too; the
  // width test keeps that step from reading a pixel.
  for (int x = 0; x <= image.width(); ++x) {
    const bool in = x < image.width() && near(image.pixelColor(x, row), colour);
    if (in && first < 0) first = x;
    if (!in && first >= 0) {
      // Here x is the first column after the run: columns 10 to 13 close at x = 14 and give (10 +
      // 14 - 1) / 2 = 11.5.
      middles.push_back((first + x - 1) / 2.0);
      first = -1;
    }
  }
  return middles;
}

// Gaps are not noticed: two separate lines give the first column of one and the last of the other.
// Use runMiddlesInRow to tell lines apart.
std::pair<int, int> runInRow(const QImage& image, int row, const QColor& colour) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    if (near(image.pixelColor(x, row), colour)) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

std::pair<int, int> runInColumn(const QImage& image, int column, const QColor& colour) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    if (near(image.pixelColor(column, y), colour)) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

}  // namespace mapprint::test
