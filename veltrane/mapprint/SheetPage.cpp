/*
 * Holds the page arithmetic as free functions without state, apart from one constant paper table.
 * A paper position and an orientation give the page width; from that come the print position and
 * rt, and rt then converts between the sheet's scale and the preview map's. An unknown paper
 * yields zeros, false or an empty result, so callers can pass -1 unchecked.
 */
#include "veltrane/mapprint/SheetPage.h"

#include "common/core/runtime/VbNumbers.h"

#include <cmath>

namespace mapprint {

const std::array<PaperMm, 7>& paperTable() {
  static const std::array<PaperMm, 7> table{
      {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}, {176, 250}, {182, 257}}};
  return table;
}

QStringList paperNames() {
  return {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A2"),
          QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("B5")};
}

int paperCode(int paper) {
  switch (paper) {
    case 3:
      return 8;
    case 4:
      return 9;
    case 5:
      return 13;
    default:
      return 0;
  }
}

namespace {
// Position 6, the custom row, passes here although paperNames() does not list it.
bool validPaper(int paper) {
  return paper >= 0 && paper < int(paperTable().size());
}
}  // namespace

int pageWidthMm(int paper, bool portrait) {
  if (!validPaper(paper)) return 0;
  return portrait ? paperTable()[paper].shortSide : paperTable()[paper].longSide;
}

PrintPosition paperPosition(int paper, bool portrait) {
  if (!validPaper(paper)) return {};
  const double b = pageWidthMm(paper, portrait);
  PrintPosition position;
  // The top margin is also a share of the page width, not of its height. A4 landscape has b = 297,
  // giving x0 = 14, x1 = 267 and y0 = 35; y1 is 210 - 15 = 195 in both orientations.
  position.x0 = int(std::floor(b * 0.05));
  position.x1 = int(std::floor(b * 0.9));
  position.y0 = int(std::floor(b * (portrait ? 0.15 : 0.12)));
  position.y1 = paperTable()[paper].shortSide - 15;
  return position;
}

double previewScale(double previewWidth, int paper, bool portrait) {
  const int width = pageWidthMm(paper, portrait);
  return width > 0 ? previewWidth / width : 0;
}

double previewPageHeight(double previewWidth, int paper, bool portrait) {
  if (!validPaper(paper)) return 0;
  const PaperMm& size = paperTable()[paper];
  return portrait ? previewWidth * size.longSide / size.shortSide : previewWidth * size.shortSide / size.longSide;
}

double controlScale(double sheetScale, double rt) {
  return rt > 0 ? sheetScale / rt * kTwipsPerMm : 0;
}

qint64 sheetScale(double displayScale, double rt) {
  // The fraction is dropped, not rounded: 4999.99 gives 4999.
  return qint64(std::floor(displayScale * rt / kTwipsPerMm));
}

QString scaleCaption(const QString& scaleText) {
  return QStringLiteral("1：") + scaleText;
}

bool Print_test(int paper, bool portrait, bool printerPortrait, double printerWidth, double printerHeight) {
  if (!validPaper(paper)) return false;
  // Drivers report whole twips, so an exact comparison needs rounding first: 11906 / 56.7 is
  // 209.98 and counts as 210.
  const double width = vb::roundHalfEven(printerWidth / kTwipsPerMm);
  const double height = vb::roundHalfEven(printerHeight / kTwipsPerMm);
  const PaperMm& size = paperTable()[paper];
  if (printerPortrait && portrait) return height == size.longSide && width == size.shortSide;
  if (!printerPortrait && !portrait) return width == size.longSide && height == size.shortSide;
  return false;
}

namespace {
QString twoDecimals(double value) {
  return QString::number(value, 'f', 2);
}
}  // namespace

void fillPlaneRulerLabels(RulerLabels& labels, double llx, double lly, double urx, double ury) {
  const double dx = std::abs(llx - urx) / 10;
  const double dy = std::abs(lly - ury) * 2 / 10;
  for (int k = 0; k <= 10; ++k) {
    const double x = llx + k * dx;
    // The step, not the value, picks the unit, so one axis does not mix units. From 500000 to
    // 501000 the step is 100 and the labels run from 500.00 to 501.00.
    labels.x[k] = twoDecimals(dx >= 100 ? x / 1000 : x);
  }
  // y[0] belongs to lly, whereas rulerTicks() lists the side ticks from the top down.
  for (int k = 0; k <= 5; ++k) {
    const double y = lly + k * dy;
    labels.y[k] = twoDecimals(dy >= 1000 ? y / 1000 : y);
  }
}

QString sheetDate(const QDate& date) {
  // Month and day are not padded with zeros.
  return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

std::optional<SheetFonts> sheetFonts(int paper) {
  switch (paper) {
    case 0:
      return SheetFonts{128, 12, 16.8};
    case 1:
      return SheetFonts{64, 12, 16.8};
    case 2:
      return SheetFonts{48, 10, 12};
    case 3:
      return SheetFonts{32, 10, 12};
    case 4:
    case 5:
      return SheetFonts{24, 8, 10};
    case 6:
      return SheetFonts{48, 10, 12};  // a custom size takes the fonts of A2
    default:
      return std::nullopt;
  }
}

QString ScaleBarNumbers::text() const {
  return QString::number(first) + QStringLiteral("   ") + QString::number(second) + unit;
}

std::optional<ScaleBarNumbers> scaleBarNumbers(double scale) {
  const bool kilometres = scale > 1000000;
  // One centimetre of paper covers scale / 100 metres or scale / 100000 kilometres: 5000 gives 50
  // and 100, 2000000 gives 20 and 40. Scales under 100 give 0.
  const double number = std::floor(kilometres ? scale / 100000 : scale / 100);
  const std::optional<qint16> first = vb::cInt(number);
  if (!first) return std::nullopt;
  // The double needs its own range test: 16384 fits in 16 bits, 32768 does not.
  const std::optional<qint16> second = vb::cInt(2.0 * *first);
  if (!second) return std::nullopt;
  return ScaleBarNumbers{*first, *second, kilometres ? QStringLiteral("公里") : QStringLiteral("米")};
}

}  // namespace mapprint
