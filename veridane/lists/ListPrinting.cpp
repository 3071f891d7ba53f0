#include "veridane/lists/ListPrinting.h"

#include "common/core/helpers/LineBreaks.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/Twips.h"
#include "veridane/shell/helpers/CellSketch.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

namespace veridane::lists {

namespace {

using sheets::CellRect;
using sheets::wholeTwips;

const QString kPrintFault = QStringLiteral("报表打印出现不可预知的错误，请与软件提供者联系解决...");

// The printer's pen set directly; the pen cache keeps claiming style 0, width 1, so that the cell
// borders (drawn with exactly those) keep this pen.
void setPenWidth(QPainter& painter, printing::PrinterTextState& state, int width) {
  QPen pen(Qt::black);
  pen.setWidth(width);
  painter.setPen(pen);
  state.drawStyle = 0;
  state.drawWidth = 1;
}

// A body cell merged down whose text opens with kSketchLead blanks: the project's area sketch drawn
// from its coordinate string (nothing for an empty one).
bool drawSketchCell(QPainter& painter, const CellRect& cell, const QString& text) {
  if (text.size() < kSketchLead || !text.left(kSketchLead).trimmed().isEmpty()) return false;
  QString coordinates = text.trimmed();
  if (coordinates.isEmpty()) return true;
  const QPaintDevice* device = painter.device();
  CellSketch sketch;
  sketch.gSketchLeft = ui::twipsToPixels(cell.left, device);
  sketch.gSketchTop = ui::twipsToPixels(cell.top, device);
  sketch.gSketchRight = ui::twipsToPixels(cell.right, device);
  sketch.gSketchBottom = ui::twipsToPixels(cell.bottom, device);
  const qint16 geographic = Parse_Area_Points(coordinates, sketch.gSketchX, sketch.gSketchY, 1);
  Draw_Cell_Sketch(painter, sketch, geographic != 0);
  return true;
}

sheets::SheetPrinter listPrinter(QPainter& painter, printing::PrinterTextState& state) {
  sheets::SheetPrinter printer{painter, state, Place_Cell_Text};
  printer.centreLinesOnlyAtCentre = true;
  printer.mergedDownPicture = drawSketchCell;
  return printer;
}

void drawFrame(QPainter& painter, printing::PrinterTextState& state, const ListPage& page) {
  setPenWidth(painter, state, 4);
  const qint32 x0 = wholeTwips(page.head.left);
  const qint32 y0 = wholeTwips(page.head.top);
  const qint32 right = wholeTwips(page.body.left) + page.body.width();
  const qint32 bottom = wholeTwips(page.body.top) + page.body.height();
  printing::PrnLine(painter, state, 0, 1, x0, y0, x0, bottom);
  printing::PrnLine(painter, state, 0, 1, x0, y0, right, y0);
  printing::PrnLine(painter, state, 0, 1, right, y0, right, bottom);
  printing::PrnLine(painter, state, 0, 1, x0, bottom, right, bottom);
}

// The page number below the body, left out where it would reach into the body or start at or below
// `pageLimit`.
void drawPageNumber(QPainter& painter, printing::PrinterTextState& state, const ListDocument& doc, int pageIndex,
                    const ListSet& set, const ListPageState& pages, double pageLimit) {
  const float size = doc.fonts[1].size;
  const QString name = QStringLiteral("宋体");
  sheets::setPrinterFontName(painter, name);
  QFont font = painter.font();
  font.setBold(false);
  painter.setFont(font);
  sheets::setPrinterFontSize(painter, size);
  const QString text = pageNumberText(set.pageNoStyle, set.firstPageNo + pageIndex, pages.pageCount);
  const ListPage& page = doc.pages[pageIndex];
  const double y = doc.pageHeight - printing::CmToTwips(set.bottomMargin) - sheets::printerLineHeight(painter);
  if (!(page.body.top + page.body.height() < y && y < pageLimit)) return;
  const double left = printing::CmToTwips(set.leftMargin);
  const double width = sheets::printerTextWidth(painter, text);
  double x = width + left;  // 0 页码居左, and 3 左右交错 as it
  if (set.pageNoPos == 1) x = page.body.width() + left - 2 * width;
  if (set.pageNoPos == 2) x = (page.body.width() - width) / 2 + left;
  printing::PrintTextAt(painter, state, name, size, false, wholeTwips(x), wholeTwips(y), text);
}

// The most characters of text from start that fit within limit twips in the painter's font (0 when
// not even the first does). A run's width grows with its characters, so the longest fitting run is
// found by halving instead of measuring every run one character longer than the last.
qsizetype fittingLength(const QPainter& painter, const QString& text, qsizetype start, double limit) {
  const auto fits = [&](qsizetype length) {
    return sheets::printerTextWidth(painter, text.mid(start, length)) <= limit;
  };
  qsizetype low = 0;                     // fits (the empty run)
  qsizetype high = text.size() - start;  // fits, or the first run found that does not
  if (fits(high)) return high;
  while (high - low > 1) {
    const qsizetype middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace

int Count_Lines(const QPainter& painter, qint32 width, QString& text) {
  if (text.contains(QChar(13))) return sheets::Count_Lines(text);
  const double limit = width - 60.0;
  if (limit <= 0) return 1;
  int breaks = 0;
  for (qsizetype start = 0; start < text.size();) {
    const qsizetype fitting = fittingLength(painter, text, start, limit);
    if (start + fitting >= text.size()) break;
    // A single character too wide keeps its own line; the text goes on on the next. A licence
    // number goes down whole.
    const qsizetype at = fitting == 0 ? start + 1 : strings::breakOutsideNumber(text, start, start + fitting);
    if (at >= text.size()) break;
    text.insert(at, QChar(13));
    ++breaks;
    start = at + 1;
  }
  return breaks + 1;
}

sheets::CellPlacement Place_Cell_Text(QPainter& painter, const CellRect& cell, QString& text, float size,
                                      int alignment) {
  sheets::setPrinterFontSize(painter, size);
  Count_Lines(painter, cell.right - cell.left, text);
  return sheets::Print_Cell_Text(painter, cell, text, size, alignment, 60);
}

QString pageNumberText(qint16 style, int n, int m) {
  const QString number = QString::number(n);
  switch (style) {
    case 0:
      return QStringLiteral("  ") + number + QStringLiteral("  ");
    case 1:
      return QStringLiteral("- ") + number + QStringLiteral(" -");
    case 2:
      return QStringLiteral("．") + number + QStringLiteral(" ．");
    case 3:
      return QStringLiteral("第 ") + number + QStringLiteral(" 页  共 ") + QString::number(m) + QStringLiteral(" 页");
    default:
      return number;
  }
}

void drawListPage(QPainter& painter, printing::PrinterTextState& state, const ListDocument& doc, int pageIndex,
                  const ListSet& set, const ListPageState& pages, double pageLimit) {
  if (pageIndex < 0 || pageIndex >= doc.pages.size()) return;
  const ListPage& page = doc.pages[pageIndex];
  const sheets::SheetPrinter printer = listPrinter(painter, state);
  setPenWidth(painter, state, 2);
  const qint32 headTop = wholeTwips(page.head.top);
  sheets::HeadRule rule;
  rule.acrossOnlyInMergingRows = true;
  sheets::Print_Head_Grid(printer, page.head, headTop, rule);
  sheets::Print_Body_Grid(printer, page.body, headTop + page.head.height());
  if (pageIndex == 0) sheets::Print_Title_Grid(printer, doc.title, wholeTwips(doc.title.top));
  drawFrame(painter, state, page);
  setPenWidth(painter, state, 1);
  if (set.pageNoOn) drawPageNumber(painter, state, doc, pageIndex, set, pages, pageLimit);
}

bool Print_Report(printing::ProgramPrinter& printer, const ListDocument& doc, const ListSet& set,
                  const ListPageState& pages) {
  const int first = std::max(int(pages.printFrom) - 1, 0);
  const int last = std::min(int(pages.printTo) - 1, int(doc.pages.size()) - 1);
  if (first > last) return true;
  // The pages go out as one job (the PDF printer asks for its file here).
  if (printer.startJob(doc.title.text(0, 0).simplified()) == printing::ProgramPrinter::JobStart::Cancelled)
    return false;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QPrinter& device = printer.device();
  QPainter painter;
  bool printed = painter.begin(&device);
  printing::PrinterTextState state;
  for (int p = first; printed && p <= last; ++p) {
    if (p > first && !device.newPage()) {
      device.abort();
      printed = false;
      break;
    }
    drawListPage(painter, state, doc, p, set, pages, printer.scaleHeight());
  }
  if (printed) printed = printing::PrnEndDoc(painter);
  if (painter.isActive()) painter.end();
  printer.endJob();
  QGuiApplication::restoreOverrideCursor();
  if (!printed) ui::notify(nullptr, kPrintFault, ui::MsgIcon::Warning, QStringLiteral("严重错误"));
  return printed;
}

}  // namespace veridane::lists
