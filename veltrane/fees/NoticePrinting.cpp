/*
 * Prints a notice as two copies on one sheet, an upper request to collect and a lower confirmation
 * of receipt. Print_Notice opens the sheet, and drawNotice draws the copies one after the other
 * from the same grids, with the title texts replaced for each. The grids must already be laid out
 * and filled, since only the title lines are written here. Print_Cell_Text is handed to the shared
 * sheet printers, so wrapping and placing text in cells is decided here. Positions are in twips
 * and are turned into device units where lines are drawn.
 */
#include "veltrane/fees/NoticePrinting.h"

#include "common/core/helpers/LineBreaks.h"
#include "common/core/runtime/VbDates.h"
#include "common/gui/helpers/PrintTextAt.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/printing/TextUtilities.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace fees {

namespace {

using sheets::CellPlacement;
using sheets::CellRect;
using sheets::SheetGrid;
using sheets::wholeTwips;

constexpr QChar kCr{13};

qint32 wholeCmTwips(double centimetres) {
  // 1440 twips make an inch of 2.54 cm, so 2.54 gives 1440.
  return wholeTwips(centimetres * 1440.0 / 2.54);
}

// Breaks one line; returns the number of breaks inserted.
int wrapLine(const QPainter& painter, qint32 width, QString& line) {
  int breaks = 0;
  int start = 0;
  int k = 1;
  // The size is read again on each pass because inserted breaks lengthen the line.
  while (start + k <= line.size()) {
    // The 60 twips kept free match the left inset in Print_Cell_Text.
    if (sheets::printerTextWidth(painter, line.mid(start, k)) <= width - 60) {
      ++k;
    } else if (k == 1) {
      // A character wider than the cell stands alone on its line.
      if (start + 1 >= line.size()) break;
      line.insert(start + 1, kCr);
      ++breaks;
      start += 2;
    } else {
      // Character k was the one too many, so the break is proposed just before it: if five
      // characters fit, the sixth starts the next line. The helper may choose another spot to keep
      // a number whole.
      const int at = int(strings::breakOutsideNumber(line, start, start + k - 1));
      line.insert(at, kCr);
      ++breaks;
      // Skips the break just inserted, so it is not measured as part of the next line.
      start = at + 1;
      k = 1;
    }
  }
  return breaks;
}

sheets::SheetPrinter noticePrinter(QPainter& painter, printing::PrinterTextState& state) {
  return sheets::SheetPrinter{painter, state, Print_Cell_Text, true};
}

// A line at pen width 4, set directly on the painter (the PrnLine cache is left alone).
void heavyLine(QPainter& painter, qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
  // Twips to device units, per axis: at 600 dpi, 1440 twips become 600 units.
  const double sx = painter.device()->logicalDpiX() / 1440.0;
  const double sy = painter.device()->logicalDpiY() / 1440.0;
  painter.setPen(QPen(Qt::black, 4));
  painter.drawLine(QPointF(x1 * sx, y1 * sy), QPointF(x2 * sx, y2 * sy));
}

QString printedDate(const QString& text) {
  const std::optional<QDate> date = vb::cDate(text.trimmed());
  // Month and day are not padded, as in 2024年3月5日; a text that is not a date is printed as typed.
  return date ? QStringLiteral("%1年%2月%3日").arg(date->year()).arg(date->month()).arg(date->day()) : text;
}

// What differs between the two copies of a sheet. The top is in twips from the page origin, and
// the lower flag selects the rules and the stub text.
struct Copy {
  qint32 top;
  QString authority, room, payer;
  QString seal;
  bool lower;
};

std::array<Copy, 2> copiesOf(NoticeKind kind, const NoticeBoxes& boxes) {
  const auto& t1 = boxes.text1;
  const auto& t2 = boxes.text2;
  // An empty seal box falls back to a fixed seal name; for the lower copy that name also depends
  // on the kind of notice.
  const QString upperSeal = t2[9].isEmpty() ? QStringLiteral("Veltrane专用章") : t2[9];
  if (kind == NoticeKind::UseFeeAndPrice) {
    const QString lowerSeal = t2[10].isEmpty() ? QStringLiteral("财务专用章") : t2[10];
    // 1701 twips are about 3 cm and 8787 about 15.5 cm, so the lower copy starts below the
    // dividing rule at 14.4 cm.
    return {Copy{1701, t1[0], t1[2], QStringLiteral("    请收取 ") + t1[1] + QStringLiteral(" 以下费用："), upperSeal,
                 false},
            Copy{8787, t1[13], t1[14], QStringLiteral("    已收取 ") + t1[1] + QStringLiteral(" 以下费用："), lowerSeal,
                 true}};
  }
  const QString lowerSeal = t2[10].isEmpty() ? QStringLiteral("办公厅财务专用章") : t2[10];
  return {
      Copy{2835, t2[0], t2[1], QStringLiteral("    请收取 ") + t2[2] + QStringLiteral(" 以下费用："), upperSeal, false},
      Copy{9921, t2[7], t2[6], QStringLiteral("    已收到 ") + t2[2] + QStringLiteral(" 以下费用："), lowerSeal, true}};
}

void drawCopy(QPainter& painter, printing::PrinterTextState& state, NoticeKind kind, const NoticeBoxes& boxes,
              NoticeGrids& grids, const Copy& copy) {
  const qint32 x0 = 1361;
  SheetGrid& title = grids.title;
  SheetGrid& body = grids.body;
  // Both copies share one title grid, so these cells must be rewritten before each print. The
  // payer line goes into both columns of its merged row.
  title.setText(1, 0, copy.authority + QStringLiteral(":"));
  title.setText(1, 1, copy.room);
  title.setText(2, 0, copy.payer);
  title.setText(2, 1, copy.payer);
  title.left = x0;
  Print_Title_Grid(painter, state, title, copy.top);
  body.left = x0;
  const qint32 bodyTop = copy.top + title.height();
  Print_Body_Grid(painter, state, body, bodyTop);
  const qint32 l = x0, w = body.width(), h = body.height(), t = bodyTop;
  // The frame is drawn after the grid, so the heavy lines lie over its outer edges.
  heavyLine(painter, l, t, l, t + h);
  heavyLine(painter, l, t, l + w, t);
  heavyLine(painter, l + w, t, l + w, t + h);
  heavyLine(painter, l, t + h, l + w, t + h);
  if (!copy.lower) {
    // These rules have fixed heights on the page and do not move with the copy's top or the grid's
    // height.
    heavyLine(painter, l, wholeCmTwips(14.4), l + w, wholeCmTwips(14.4));
  } else if (kind == NoticeKind::Voucher) {
    heavyLine(painter, l, wholeCmTwips(27.23), l + w, wholeCmTwips(27.23));
    heavyLine(painter, l, wholeCmTwips(27.3), l + w, wholeCmTwips(27.3));
  }
  // heavyLine leaves its wide pen on the painter, so a thin one is set again.
  painter.setPen(QPen(Qt::black, 1));
  // The free texts print in the body font without touching the job's font cache.
  printing::PrinterTextState free;
  const sheets::SheetFont& font = grids.bodyFont;
  auto text = [&](double xCm, double yCm, qint32 base, const QString& s) {
    printing::PrintTextAt(painter, free, font.name, font.size, font.bold, x0 + wholeCmTwips(xCm),
                          base + wholeCmTwips(yCm), s);
  };
  // The texts below the grid are placed from here, half a centimetre under the body, and so follow
  // its height.
  const qint32 b = bodyTop + h + wholeCmTwips(0.5);
  const auto& t1 = boxes.text1;
  if (kind == NoticeKind::UseFeeAndPrice) {
    text(0.2, 0, b, QStringLiteral("矿山名称:") + t1[8]);
    text(0.2, 0.5, b, QStringLiteral("许可证号:") + t1[9]);
    text(10.4, 0.2, b, copy.seal);
    if (!t1[10].isEmpty()) text(10.5, 1.5, b, printedDate(t1[10]));
    text(0.9, 2.8, b, QStringLiteral("企业地址: ") + t1[11]);
    text(0.9, 3.5, b, QStringLiteral("邮政编码: ") + t1[12]);
    return;
  }
  text(10.4, 0.2, b, copy.seal);
  if (!boxes.text2[5].isEmpty()) text(10.5, 1.5, b, printedDate(boxes.text2[5]));
  if (copy.lower) {
    // The stub is measured with the painter's current font, so name and size must be set first for
    // the centring to come out right.
    sheets::setPrinterFontName(painter, font.name);
    sheets::setPrinterFontSize(painter, font.size);
    const QString stub = QStringLiteral("(") + boxes.text2[8].trimmed() + QStringLiteral(")");
    const double stubWidth = sheets::printerTextWidth(painter, stub);
    printing::PrintTextAt(painter, free, font.name, font.size, font.bold, wholeTwips(x0 + (w - stubWidth) / 2),
                          b + wholeCmTwips(5.4), stub);
  }
}

}  // namespace

int Wrap_Cell_Text(const QPainter& painter, qint32 width, QString& text) {
  // Dropping LF turns CR LF into a single CR, so the three-line remark splits into three lines
  // with no empty ones between.
  QStringList lines = printing::ReplaceAll(text, QStringLiteral("\n"), QString()).split(kCr);
  int count = int(lines.size());
  // Each inserted break adds a line: three lines of which one wraps once count as 4. An empty text
  // counts as 1.
  for (QString& line : lines) count += wrapLine(painter, width, line);
  text = lines.join(kCr);
  return count;
}

CellPlacement Print_Cell_Text(QPainter& painter, const CellRect& cell, QString& text, float size, int alignment) {
  // The size must be set before wrapping, because both the widths and the line height below are
  // measured with it.
  sheets::setPrinterFontSize(painter, size);
  CellPlacement at{cell.left, cell.top, Wrap_Cell_Text(painter, cell.right - cell.left, text)};
  // An alignment outside 0 to 8 keeps the cell's top left corner, but the text has been wrapped
  // all the same.
  if (alignment < 0 || alignment > 8) return at;
  const QString first = at.lines == 1 ? text : text.section(kCr, 0, 0);
  // Only the first line is measured, so the x returned fits that line and not the longer ones
  // after it.
  const double firstWidth = sheets::printerTextWidth(painter, first);
  const double blockHeight = at.lines * sheets::printerLineHeight(painter);
  const double width = cell.right - cell.left;
  const double height = cell.bottom - cell.top;
  // The quotient by 3 picks left, centre or right, and the remainder top, middle or bottom: 4
  // gives 1 and 1, the centre of the cell.
  switch (alignment / 3) {
    case 0:
      at.x = cell.left + 60;
      break;
    case 1:
      at.x = wholeTwips((width - firstWidth) / 2 + cell.left);
      break;
    default:
      at.x = wholeTwips(width - firstWidth + cell.left - 20);
      break;
  }
  switch (alignment % 3) {
    case 0:
      at.y = cell.top + 20;
      break;
    case 1:
      // Uses the height of all wrapped lines, so a block taller than its cell starts above the
      // cell's top.
      at.y = wholeTwips((height - blockHeight) / 2 + cell.top);
      break;
    default:
      at.y = wholeTwips(height - blockHeight + cell.top - 20);
      break;
  }
  return at;
}

void Print_Title_Grid(QPainter& painter, printing::PrinterTextState& state, const SheetGrid& grid, qint32 top) {
  sheets::Print_Title_Grid(noticePrinter(painter, state), grid, top);
}

void Print_Body_Grid(QPainter& painter, printing::PrinterTextState& state, const SheetGrid& grid, qint32 top) {
  sheets::Print_Body_Grid(noticePrinter(painter, state), grid, top);
}

void drawNotice(QPainter& painter, NoticeKind kind, const NoticeBoxes& boxes, NoticeGrids& grids) {
  printing::PrinterTextState state;  // a fresh cache: the first text sets the font, the pen is the printer's own
  // One text state serves both copies. Afterwards the title grid holds the lower copy's texts.
  for (const Copy& copy : copiesOf(kind, boxes)) drawCopy(painter, state, kind, boxes, grids, copy);
}

bool Print_Notice(printing::ProgramPrinter& printer, NoticeKind kind, const NoticeBoxes& boxes, NoticeGrids& grids) {
  printing::PrintSession session(printer, noticeTitle(kind));
  QPainter* painter = session.beginSheet();
  if (!painter) return false;
  drawNotice(*painter, kind, boxes, grids);
  // A painter that is no longer active after drawing means the output broke off, so the job is
  // aborted and not finished as a partial sheet.
  if (!painter->isActive()) {
    printer.device().abort();
    return false;
  }
  return session.finish();
}

}  // namespace fees
