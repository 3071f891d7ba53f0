#pragma once
// The page arithmetic of a map sheet, without widgets: the paper table, the print position a paper
// change gives, the preview scale rt (preview twips per paper millimetre), the conversions between
// the sheet's scale and the preview map's scale value, the printer consistency test, the ruler
// labels of a plane map, the sheet date, the fonts by paper and the scale bar's numbers.
//
// Papers are the list positions 0 A0, 1 A1, 2 A2, 3 A3, 4 A4, 5 B5; -1 means none chosen.
// Millimetres are measured from the page's top-left corner.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace mapprint {

/// Printer twips per paper millimetre.
inline constexpr double kTwipsPerMm = 56.7;

struct PaperMm {
  int shortSide = 0;  // millimetres
  int longSide = 0;
};

/// The paper table PaperMM: A0 to B5 and a seventh, custom row (not offered in the list).
const std::array<PaperMm, 7>& paperTable();
/// The captions of the paper list, "A0" to "B5".
QStringList paperNames();
/// The printer driver's paper number for A3, A4 and B5 (8, 9, 13); 0 for the others.
int paperCode(int paper);

/// The page width in millimetres: the short side in portrait, the long side in landscape.
int pageWidthMm(int paper, bool portrait);

/// The print position a paper change sets, whole millimetres.
struct PrintPosition {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
PrintPosition paperPosition(int paper, bool portrait);

/// rt: preview twips per paper millimetre for a preview picture previewWidth twips wide.
double previewScale(double previewWidth, int paper, bool portrait);
/// The preview page's height in twips for its width (the paper's aspect).
double previewPageHeight(double previewWidth, int paper, bool portrait);

/// The scale value the preview map is shown at for a sheet scale 1 : sheetScale (TxtRt / rt × 56.7).
double controlScale(double sheetScale, double rt);
/// The sheet's scale denominator for the preview map's display scale: Int(display × rt / 56.7).
qint64 sheetScale(double displayScale, double rt);
/// "1：" followed by the scale text, the sheet's scale caption.
QString scaleCaption(const QString& scaleText);

/// Print_test: the printer's page (twips) and orientation agree with the chosen paper and
/// orientation. Sizes are compared in whole millimetres (twips / 56.7, halves to even).
bool Print_test(int paper, bool portrait, bool printerPortrait, double printerWidth, double printerHeight);

/// The ruler's tick labels: 11 along x, 6 along y, and the second line under each y label.
struct RulerLabels {
  QStringList x = QStringList(11, QString());
  QStringList y = QStringList(6, QString());
  QStringList ySub = QStringList(6, QString());
};
/// Labels of a plane map's extent: ten x steps and five y steps, two decimals, written in
/// thousands when the step is 100 (x) or 1000 (y) map units or more.
void fillPlaneRulerLabels(RulerLabels& labels, double llx, double lly, double urx, double ury);

/// Today's date as the sheet writes it: 2008年5月6日.
QString sheetDate(const QDate& date);

/// Font sizes in points by paper (none chosen: nullopt, the size stays).
struct SheetFonts {
  double title = 0, list = 0, foot = 0;
};
std::optional<SheetFonts> sheetFonts(int paper);

/// The scale bar's number for one centimetre of paper and its unit: 米 up to 1 : 1,000,000, 公里
/// above. nullopt when the number or its double leaves the 16-bit range.
struct ScaleBarNumbers {
  qint16 first = 0, second = 0;
  QString unit;
  QString text() const;  // "100   200米"
};
std::optional<ScaleBarNumbers> scaleBarNumbers(double scale);

}  // namespace mapprint
