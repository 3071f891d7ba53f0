/*
 * Prints one map sheet as a single page. Print_Map settles the paper through setUpPaper, reads the
 * resulting orientation, works out the degree ruler if the landscape layout needs it, and only
 * then opens a print session and hands its painter to drawSheet. drawSheet works in twips through
 * a SheetPainter whose line width and current font are shared state: a drawing helper inherits
 * what the previous one left unless it sets its own. The drawing order matters, because the legend
 * and the list fill white boxes over the map already drawn.
 */
#include "veltrane/mapprint/MapSheetPrinter.h"

#include "veltrane/mapprint/SheetMap.h"

#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/PrintTextAt.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ProgramSetup.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace mapprint {

namespace {

const QColor kFrameColour(200, 100, 100);
const QColor kLegendColour(100, 100, 100);
const QString kTitleFont = QStringLiteral("隶书");
const QString kListFont = QStringLiteral("宋体");
const QString kFootFont = QStringLiteral("黑体");

int floorTwips(double v) {
  return int(std::floor(v));
}
int ceilTwips(double v) {
  return int(std::ceil(v));
}

// The page in twips on a painter in device pixels: lines of DrawWidth device dots, boxes, filled
// boxes and texts with their top-left corner at a point.
class SheetPainter {
 public:
  SheetPainter(QPainter& painter, double dpi) : mPainter(painter), mDpi(dpi) {}

  // A twip is 1/1440 inch, so at 600 dpi the 567 twips of one centimetre become 236.25 pixels; the
  // fraction is kept.
  double toDevice(double twips) const { return twips * mDpi / 1440.0; }
  // The edges may come in either order: drawSheet passes b.yb as the top and b.yt - 20 as the
  // bottom. Without normalized() such a rectangle would have a negative height.
  QRectF deviceRect(double left, double top, double right, double bottom) const {
    return QRectF(QPointF(toDevice(left), toDevice(top)), QPointF(toDevice(right), toDevice(bottom))).normalized();
  }
  QPainter& painter() { return mPainter; }
  double dpi() const { return mDpi; }

  // Counted in device dots, not twips, so 8 dots are about 0.34 mm at 600 dpi and twice that at
  // 300. The value stays in force until it is set again.
  int drawWidth = 1;
  void line(const QColor& colour, double x1, double y1, double x2, double y2) {
    mPainter.setPen(QPen(colour, drawWidth, Qt::SolidLine, Qt::SquareCap));
    mPainter.drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
  }
  void box(const QColor& colour, double left, double top, double right, double bottom) {
    mPainter.setPen(QPen(colour, drawWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    mPainter.setBrush(Qt::NoBrush);
    mPainter.drawRect(deviceRect(left, top, right, bottom));
  }
  void fill(double left, double top, double right, double bottom) {
    mPainter.fillRect(deviceRect(left, top, right, bottom), Qt::white);
  }
  // Sets a black pen first, because line() and box() leave their own colour in the painter. The
  // position is rounded to whole twips.
  void text(const QString& font, double size, bool bold, double x, double y, const QString& text) {
    mPainter.setPen(Qt::black);
    printing::PrintTextAt(mPainter, mText, font, float(size), bold, qint32(std::lround(x)), qint32(std::lround(y)),
                          text);
  }
  /// Width and height of a text in the font last used, twips.
  double textWidth(const QString& text) const {
    // Measuring against the painter's device gives pixels at its resolution, which are turned back
    // into twips: 300 pixels at 600 dpi are 720 twips.
    return QFontMetricsF(mPainter.font(), mPainter.device()).horizontalAdvance(text) * 1440.0 / mDpi;
  }
  double textHeight() const { return QFontMetricsF(mPainter.font(), mPainter.device()).height() * 1440.0 / mDpi; }
  // Selects a font by printing an empty text far off the page. Nothing appears, but textWidth and
  // textHeight then measure in this font, so it has to be called before them.
  void useFont(const QString& font, double size, bool bold) { text(font, size, bold, -100000, -100000, QString()); }

 private:
  QPainter& mPainter;
  double mDpi;
  printing::PrinterTextState mText;
};

// The rectangle the map and its ruler use: the print area shrunk by 3.8 mm, 7.06 mm higher in
// the landscape layout.
struct MapBox {
  int xs, xe, yt, yb;
};
MapBox mapBox(const MapSheet& s, bool portrait) {
  MapBox b;
  b.xs = floorTwips((s.x0 + 3.8) * kTwipsPerMm);
  b.xe = floorTwips((s.x1 - 3.8) * kTwipsPerMm);
  b.yt = ceilTwips((portrait ? s.y0 + 3.8 : s.y0 - 3.26) * kTwipsPerMm);
  b.yb = ceilTwips((portrait ? s.y1 - 3.8 : s.y1 - 10.86) * kTwipsPerMm);
  return b;
}

// Millimetres on the paper as a rectangle of the device.
QRectF paperRect(const SheetPainter& p, double left, double top, double right, double bottom) {
  return p.deviceRect(left * kTwipsPerMm, top * kTwipsPerMm, right * kTwipsPerMm, bottom * kTwipsPerMm);
}

// Characters of a text spread evenly over a width of the preview.
void spreadText(SheetPainter& p, const QString& font, double size, const QString& text, const QRectF& preview,
                double topShift, double rt) {
  // Each character starts at its share of the width: four characters over 2000 preview twips start
  // at 0, 500, 1000 and 1500. For an empty text the loop does not run, so n = 0 is never divided
  // by.
  const int n = int(text.size());
  for (int i = 0; i < n; ++i)
    p.text(font, size, true, toPrinter(preview.left() + i * preview.width() / n, rt),
           toPrinter(preview.top() + topShift, rt), text.mid(i, 1));
}

void drawFrame(SheetPainter& p, const MapSheet& s, bool portrait) {
  p.drawWidth = 8;
  // 400 twips are about 7.05 mm, which lifts the frame by nearly the same amount as mapBox lifts
  // the map in landscape.
  const int shift = portrait ? 0 : 400;
  for (const double d : {4.0, 4.3})
    p.box(kFrameColour, floorTwips((s.x0 - d) * kTwipsPerMm), ceilTwips((s.y0 - d) * kTwipsPerMm) - shift,
          floorTwips((s.x1 + d) * kTwipsPerMm), ceilTwips((s.y1 + d) * kTwipsPerMm) - shift);
}

// Divides the map box into tenths: eleven ticks along x, and six along y because only every second
// tenth is marked there. Labels are taken by tick index, with y counted from the bottom edge
// upwards.
void drawPortraitRuler(SheetPainter& p, const MapSheet& s, const MapBox& b, double titleSize) {
  const int T = 102;
  const double dx = std::abs(b.xe - b.xs) / 10.0;
  const double dy = std::abs(b.yb - b.yt) / 10.0;
  p.useFont(kTitleFont, 6, true);
  // Half the height and half the width of a sample label. The labels use them doubled, so an x
  // label starts one full sample width left of its tick.
  const double h = vb::roundHalfEven(p.textHeight() / 2);
  const double w = vb::roundHalfEven(p.textWidth(QStringLiteral("123456")) / 2);
  if (dx > 0)
    for (int i = 0; i <= 10; ++i) {
      const double x = b.xs + i * dx;
      p.line(Qt::black, x, b.yb + T, x, b.yb);
      p.line(Qt::black, x, b.yt, x, b.yt - T);
      p.text(kTitleFont, 6, true, x - 2 * w, b.yb + T + 2 * h, s.ruler.x.value(i));
      p.text(kTitleFont, 6, true, x - 2 * w, b.yt - T - 2 * h, s.ruler.x.value(i));
    }
  const int frameLeft = floorTwips((s.x0 - 4) * kTwipsPerMm);
  if (dy > 0)
    for (int i = 0; i <= 5; ++i) {
      const double y = b.yb - i * 2 * dy;
      p.line(Qt::black, b.xs - T, y, b.xs, y);
      p.line(Qt::black, b.xe, y, b.xe + T, y);
      for (const int x : {frameLeft, b.xe}) {
        p.text(kTitleFont, 6, true, x, y, s.ruler.y.value(i));
        p.text(kTitleFont, 5, true, x, y + 2 * h, s.ruler.ySub.value(i));
      }
    }
  p.useFont(kTitleFont, titleSize, true);
}

// Places ticks by their value in degrees rather than by index, since they stand at round values
// that need not fall on even fractions of the box.
void drawDegreeRuler(SheetPainter& p, const MapSheet& s, const MapBox& b, const DegreeRuler& r, double titleSize) {
  const int T = 102;
  const double sx = std::abs(b.xe - b.xs) / 5.0, sy = std::abs(b.yt - b.yb) / 3.0;
  p.useFont(kTitleFont, 6, true);
  const double h = vb::roundHalfEven(p.textHeight() / 2);
  const double w = vb::roundHalfEven(p.textWidth(QStringLiteral("123456")) / 2);
  // The origin is rounded to six decimals, the same precision as r.dL and r.dB, by which the
  // distances from it are divided.
  const double L0 = std::round(s.llx * 1e6) / 1e6, B0 = std::round(s.lly * 1e6) / 1e6;
  p.drawWidth = 3;
  if (r.dL > 0)
    for (const DegreeTick& tick : r.x) {
      // sx is a fifth of the box and r.dL a fifth of the extent, so their quotient is twips per
      // degree. With a box 10000 wide, an extent starting at 119.5 and dL = 0.2, the tick at 119.6
      // lies 0.1 * 2000 / 0.2 = 1000 twips from the left edge.
      const double x = b.xs + (tick.at - L0) * sx / r.dL;
      p.line(Qt::black, x, b.yb + T, x, b.yb);
      p.line(Qt::black, x, b.yt, x, b.yt - T);
      p.text(kTitleFont, 6, true, x - 2 * w, b.yb + T + 2 * h, tick.label);
      p.text(kTitleFont, 6, true, x - 2 * w, b.yt - T - 2 * h, tick.label);
    }
  const int frameLeft = floorTwips((s.x0 - 4) * kTwipsPerMm);
  if (r.dB > 0)
    for (const DegreeTick& tick : r.y) {
      // Latitude grows upwards while page y grows downwards, hence the subtraction from the bottom
      // edge.
      const double y = b.yb - (tick.at - B0) * sy / r.dB;
      p.line(Qt::black, b.xs - T, y, b.xs, y);
      p.line(Qt::black, b.xe, y, b.xe + T, y);
      for (const int x : {frameLeft, b.xe}) {
        p.text(kTitleFont, 6, true, x, y, tick.label);
        p.text(kTitleFont, 5, true, x, y + 2 * h, tick.minutes);
      }
    }
  p.useFont(kTitleFont, titleSize, true);
}

// The border just outside the print area when no ruler is drawn (28 twips left and top, 27 right
// and bottom); the landscape layout draws it as four lines, 380 (top) and 400 (bottom) higher.
struct PlainBorder {
  int left, top, right, bottom;
};
// In landscape without the ruler, the border lines, the legend and the list all take their corner
// from here, so a change moves them together.
PlainBorder plainBorder(const MapSheet& s, bool portrait) {
  return {floorTwips(s.x0 * kTwipsPerMm - 28), ceilTwips(s.y0 * kTwipsPerMm - 28) - (portrait ? 0 : 380),
          floorTwips(s.x1 * kTwipsPerMm + 27), ceilTwips(s.y1 * kTwipsPerMm + 27) - (portrait ? 0 : 400)};
}

void drawMap(SheetPainter& p, const MapSheet& s, SheetMap& maps, bool portrait, const MapBox& b) {
  QPainter& painter = p.painter();
  // Saved and restored around the map drawing, so that the pen, font or clip it may set does not
  // reach the helpers that follow.
  painter.save();
  if (portrait) {
    maps.drawAtScale(painter, paperRect(p, s.x0 + 3.8, s.y0 + 3.8, s.x1 - 3.8, s.y1 - 3.8), p.dpi(), s.centreX,
                     s.centreY, s.scale);
  } else if (s.on(ShowRuler)) {
    // With the degree ruler the map is fitted by its extent instead of by centre and scale.
    maps.drawExtent(painter, paperRect(p, s.x0 + 3.8, s.y0 - 3.26, s.x1 - 3.8, s.y1 - 10.86), p.dpi(), s.view);
  } else {
    // These offsets are the plain border expressed in millimetres: 28 + 380 = 408 twips above y0
    // are about 7.195 mm, and 400 - 27 = 373 twips above y1 are about 6.578 mm. Change them
    // together with plainBorder, or map and border no longer meet.
    maps.drawAtScale(painter, paperRect(p, s.x0 - 0.5, s.y0 - 7.195, s.x1 + 0.476, s.y1 - 6.578), p.dpi(), s.centreX,
                     s.centreY, s.scale);
  }
  painter.restore();
  // The border comes after the map, which fills the same rectangle and would otherwise cover the
  // inner half of the lines.
  if (!portrait && !s.on(ShowRuler)) {
    p.drawWidth = 3;
    const PlainBorder e = plainBorder(s, false);
    p.line(kFrameColour, e.left, e.bottom, e.right, e.bottom);
    p.line(kFrameColour, e.left, e.top, e.left, e.bottom);
    p.line(kFrameColour, e.left, e.top, e.right, e.top);
    p.line(kFrameColour, e.right, e.top, e.right, e.bottom);
  }
  (void)b;
}

// Draws a white framed box and then the legend into a rectangle computed separately. In landscape
// the box is anchored to the bottom right corner of the map box or of the plain border; in
// portrait it follows the legend's place on the preview.
void drawLegend(SheetPainter& p, const MapSheet& s, SheetMap& maps, bool portrait, const MapBox& b) {
  const QRectF& g = s.elements.legend;
  const double rt = s.rt;
  double left, top, right, bottom;
  if (portrait) {
    left = toPrinter(g.left() - 314, rt), top = toPrinter(g.top(), rt);
    right = toPrinter(g.left() + g.width() - 214, rt), bottom = toPrinter(g.top() + g.height() - 214, rt);
    p.drawWidth = 3;
  } else if (s.on(ShowRuler)) {
    left = b.xe - toPrinter(g.width(), rt), bottom = b.yb, right = b.xe;
    top = b.yb - toPrinter(g.height(), rt) - 100;
    p.drawWidth = 5;
  } else {
    const PlainBorder e = plainBorder(s, false);
    left = floorTwips(s.x1 * kTwipsPerMm + 27 - toPrinter(800, rt)), bottom = e.bottom, right = e.right;
    top = toPrinter(g.top() - 328, rt);
    p.drawWidth = 3;
  }
  p.fill(left, top, right, bottom);
  p.box(kLegendColour, left, top, right, bottom);
  // The shifts are preview twips, and dividing by rt gives paper millimetres. Equal shifts in
  // landscape move the legend without resizing it; in portrait it becomes 314 - 214 = 100 twips
  // wider and 214 lower in height.
  const double shiftLeft = portrait ? 314 : 181, shiftRight = portrait ? 214 : 181;
  const double shiftTop = portrait ? 0 : 328, shiftBottom = portrait ? 214 : 328;
  QPainter& painter = p.painter();
  painter.save();
  maps.drawLegend(painter,
                  paperRect(p, (g.left() - shiftLeft) / rt, (g.top() - shiftTop) / rt,
                            (g.left() + g.width() - shiftRight) / rt, (g.top() + g.height() - shiftBottom) / rt),
                  p.dpi());
  painter.restore();
}

// In landscape the list sits in the bottom left corner, opposite the legend; in portrait it
// follows its preview place. The box height comes from the preview, not from the number of rows.
void drawList(SheetPainter& p, const MapSheet& s, bool portrait, const MapBox& b, double listSize) {
  p.useFont(kListFont, listSize, true);
  const QRectF& box = s.elements.list;
  const double x = toPrinter(box.left(), s.rt), y = toPrinter(box.top(), s.rt);
  const double wt = toPrinter(box.width(), s.rt), ht = toPrinter(box.height(), s.rt);
  double left, top, right, bottom;
  if (portrait) {
    left = x + 410, top = y - 410, right = left + wt - 1, bottom = top + ht - 1;
  } else if (s.on(ShowRuler)) {
    left = b.xs, top = b.yb - ht, right = left + wt + 100, bottom = b.yb;
  } else {
    const PlainBorder e = plainBorder(s, false);
    left = e.left, top = e.bottom - ht, right = left + wt + 100, bottom = top + ht;
  }
  p.drawWidth = 3;
  p.fill(left, top, right, bottom);
  p.box(kLegendColour, left, top, right, bottom);
  const double h = p.textHeight();
  const double w = p.textWidth(QStringLiteral("土"));
  for (int i = 0; i < s.rowCount; ++i) {
    // A row takes two line heights, with its text half a line below the rule. For h = 160, row 2
    // has its rule at top + 640 and its text at top + 720.
    p.line(kLegendColour, left, top + 2 * i * h, right, top + 2 * i * h);
    // value() gives an empty pair when rowCount exceeds the rows held, so such a row prints its
    // rule without text.
    const QPair<QString, QString> row = s.rows.value(i);
    p.text(kListFont, listSize, true, left + 0.3 * w, top + (2 * i + 0.5) * h, row.first);
    p.text(kListFont, listSize, true, left + 3 * w, top + (2 * i + 0.5) * h, row.second);
  }
  // The separator falls between the number, which starts at 0.3 character widths, and the name,
  // which starts at 3.
  const double separator = left + 2.5 * p.textWidth(QStringLiteral("矿"));
  p.line(kLegendColour, separator, top, separator, top + 2 * s.rowCount * h);
}

// The foot labels print as their texts read, from the labels' left edges: spread letter by letter
// they would copy out of the PDF with a blank between every two letters.
void drawFootLabels(SheetPainter& p, const MapSheet& s, bool portrait, double footSize) {
  // These positions are shared by the switches, the captions and the label places. Position 2 is
  // the scale, which drawScaleBar handles.
  for (const int i : {1, 3, 4, 5})
    if (s.switches[i] && !s.footTexts[i].isEmpty())
      p.text(kFootFont, footSize, true, toPrinter(s.elements.foot[i].left(), s.rt),
             toPrinter(s.elements.foot[i].top() + (portrait ? 0 : -100), s.rt), s.footTexts[i]);
}

// The scale bar stands where the preview shows its label; printed, the title is taller than on the
// preview, so a bar that would reach into the printed title (title: its box in printer twips) goes
// down below it.
void drawScaleBar(SheetPainter& p, const MapSheet& s, bool portrait, double footSize, const QRectF& title) {
  const QRectF& label = s.elements.foot[ShowScale];
  const double L = toPrinter(label.left() + (portrait ? 0 : 2), s.rt);
  double T = toPrinter(label.top() - (portrait ? 0 : 100), s.rt);
  const double barRight = L + 2000;  // the ticks, and the numbers beside them
  // Moves only when the bar overlaps the title sideways and starts above its bottom: with the
  // title ending at 1500, a bar starting at 1400 goes to 1540.
  if (T < title.bottom() && L < title.right() && barRight > title.left()) T = title.bottom() + 40;
  const double H = label.height();
  const double B = T + 2 * H;
  // At 56.7 twips per millimetre the ticks stand 0, 10 and 20 mm along the bar and are 2 mm tall.
  for (const double d : {0.0, 567.0, 1134.0}) p.line(Qt::black, L + d, B, L + d, B - 113.4);
  p.line(Qt::black, L, T + 1.6 * H, L + 1134, T + 1.6 * H);
  p.drawWidth = 5;
  p.line(Qt::black, L, B, L + 1134, B);
  (void)footSize;
  p.text(kFootFont, 7.5, true, L, T, QStringLiteral("0"));
  // When no numbers can be had for the scale, the bar keeps only its "0".
  if (const std::optional<ScaleBarNumbers> numbers = scaleBarNumbers(s.scale))
    p.text(kFootFont, 7.5, true, L + 480, T, numbers->text());
}

}  // namespace

void MapSheetPrinter::drawSheet(QPainter& painter, double dpi, const MapSheet& s, SheetMap& maps, bool portrait,
                                const DegreeRuler* degrees) {
  SheetPainter p(painter, dpi);
  painter.setRenderHint(QPainter::Antialiasing);
  const SheetFonts fonts = sheetFonts(s.paper).value_or(SheetFonts{24, 8, 10});
  spreadText(p, kTitleFont, fonts.title, s.title, s.elements.title, 0, s.rt);
  // Selected again although spreadText used it, because an empty title prints no character and
  // would leave another font to be measured below.
  p.useFont(kTitleFont, fonts.title, true);
  const QRectF title(toPrinter(s.elements.title.left(), s.rt), toPrinter(s.elements.title.top(), s.rt),
                     toPrinter(s.elements.title.width(), s.rt), s.title.isEmpty() ? 0 : p.textHeight());
  if (s.on(ShowBorder)) drawFrame(p, s, portrait);
  p.drawWidth = 3;
  const MapBox b = mapBox(s, portrait);
  if (s.on(ShowRuler)) {
    if (portrait) drawPortraitRuler(p, s, b, fonts.title);
    // The pointer is null when the caller has no degree ruler; the box is then drawn without
    // ticks.
    if (!portrait && degrees) drawDegreeRuler(p, s, b, *degrees, fonts.title);
    if (!portrait) p.drawWidth = 5;
    p.box(kFrameColour, b.xs, b.yb, b.xe, b.yt - 20);
  } else if (portrait) {
    const PlainBorder e = plainBorder(s, true);
    p.box(kFrameColour, e.left, e.top, e.right, e.bottom);
  }
  drawMap(p, s, maps, portrait, b);
  if (s.on(ShowLegend)) drawLegend(p, s, maps, portrait, b);
  if (s.on(ShowList)) drawList(p, s, portrait, b, fonts.list);
  drawFootLabels(p, s, portrait, fonts.foot);
  drawScaleBar(p, s, portrait, fonts.foot, title);
  // Drawn a second time because the map, the legend and the list have since painted over its
  // edges.
  if (!portrait && s.on(ShowRuler)) {
    p.drawWidth = 5;
    p.box(kFrameColour, b.xs, b.yb, b.xe, b.yt - 20);
  }
}

bool MapSheetPrinter::Print_test(const MapSheet& sheet) const {
  // The page size comes in points, and one point is 20 twips: a page 595 points wide is tested as
  // 11900.
  const QRectF page = mPrinter.device().pageLayout().fullRectPoints();
  return mapprint::Print_test(sheet.paper, sheet.portrait, mPrinter.orientation() == printing::Portrait,
                              page.width() * 20, page.height() * 20);
}

// A paper without a positive code skips the preparation but still has to pass Print_test, so the
// printer must already be set to match.
SheetPrintResult MapSheetPrinter::setUpPaper(const MapSheet& sheet, QWidget* parent) {
  if (sheet.paper < 0) return SheetPrintResult::Printed;  // no paper chosen: no change, no check
  if (const int code = paperCode(sheet.paper); code > 0) {
    const int orientation = sheet.portrait ? printing::Portrait : printing::Landscape;
    if (!printing::PrepareJobPaper(mPrinter, code, orientation, mPaperManual, parent))
      return SheetPrintResult::Declined;
  }
  if (Print_test(sheet)) return SheetPrintResult::Printed;
  ui::notify(parent, QStringLiteral("打印出现错误!"), ui::MsgIcon::Warning, QStringLiteral("提示"));
  return SheetPrintResult::PaperRefused;
}

// The orientation is read only after setUpPaper, which may change it. Full-page mode is put back
// on every path that leaves after it was switched on.
SheetPrintResult MapSheetPrinter::Print_Map(const MapSheet& sheet, SheetMap& maps, QWidget* parent) {
  mError.clear();
  if (const SheetPrintResult paper = setUpPaper(sheet, parent); paper != SheetPrintResult::Printed) return paper;
  QPrinter& device = mPrinter.device();
  const bool wasFullPage = device.fullPage();
  device.setFullPage(true);  // twips from the paper's corner, not from the printable area's
  const bool portraitLayout = mPrinter.orientation() == printing::Portrait;
  // The degree ruler is worked out before the page begins: a refused extent prints nothing.
  mDegrees.reset();
  if (!portraitLayout && sheet.on(ShowRuler)) {
    mDegrees = mapprint::degreeRuler(sheet.llx, sheet.lly, sheet.urx, sheet.ury);
    if (!mDegrees) {
      device.setFullPage(wasFullPage);
      ui::notify(parent, QStringLiteral("请转为非经纬网图，然后打印！"), ui::MsgIcon::None, ui::programTitle());
      return SheetPrintResult::RulerRefused;
    }
  }
  bool printed = false;
  {
    // The inner block ends the session before the page mode is restored below. If no sheet can be
    // begun, printed stays false and the session's error is kept for error().
    printing::PrintSession session(mPrinter, sheet.title);
    if (QPainter* painter = session.beginSheet()) {
      drawSheet(*painter, device.resolution(), sheet, maps, portraitLayout, mDegrees ? &*mDegrees : nullptr);
      printed = session.finish();
    }
    if (!printed) mError = session.error();
  }
  device.setFullPage(wasFullPage);
  // Asked before printed is looked at, so that a cancelled job is not reported as Failed.
  if (mPrinter.jobCancelled()) {
    printing::RestorePaper(mPrinter, mPaperManual);
    return SheetPrintResult::Cancelled;
  }
  if (!printed) return SheetPrintResult::Failed;
  ui::notify(parent, QStringLiteral("输出完毕！"), ui::MsgIcon::None, ui::programTitle());
  printing::RestorePaper(mPrinter, mPaperManual);
  return SheetPrintResult::Printed;
}

}  // namespace mapprint
