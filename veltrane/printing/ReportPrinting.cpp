/*
 * Turns the engine's bound page into printed sheets and decides which pages go out and on what
 * paper. PrintCommand and PrintAllPages each open one print session and send their pages through
 * printPage, which cuts a page on the paper in force. The current page, its bound texts and the
 * hidden continuation parts live in the shared engine, so a page must be bound before it is
 * printed. PrintCommand brings the shown page back afterwards; PrintAllPages leaves the engine on
 * the last page it bound.
 */
#include "veltrane/printing/ReportPrinting.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/ReportRenderer.h"
#include "veltrane/printing/SheetBands.h"

namespace report {

namespace {

constexpr int kLicence = 10;

PrintOutcome failed(QWidget* parent, const QString& why) {
  ui::critical(parent, QStringLiteral("打印失败！\n") + why, QStringLiteral("错误"));
  return PrintOutcome::Failed;
}

/// Prints page p of the engine (bound already) with the licence copy's continuation handling.
bool printPage(ReportContext& context, printing::PrintSession& session, int page) {
  ReportEngine& engine = context.engine;
  // Has to precede the drawing, because the renderer skips covered cells and the texts of hidden
  // boxes.
  engine.showContinuationParts(page);
  // The sheets are cut on the paper in force now, which the command may have changed.
  return PrintBoundPage(engine, session, context.printer.scaleWidth(), context.printer.scaleHeight(),
                        engine.offsetsForPage(page));
}

/// Sets the paper back where it differs from the remembered one.
void putBack(printing::ProgramPrinter& printer, int paperSize, int orientation) {
  if (printer.paperSize() != paperSize) printer.setPaperSize(paperSize);
  if (printer.orientation() != orientation) printer.setOrientation(orientation);
}

}  // namespace

bool PrintBoundPage(const ReportEngine& engine, printing::PrintSession& session, double pageWidth, double pageHeight,
                    QPointF offsetMm) {
  // The bands are cut once for the whole page. With 2 row bands and 3 column bands the loops print
  // 6 sheets, in the order (1,1), (1,2), (1,3), (2,1), (2,2), (2,3).
  const SheetBands bands = BuildSheetBands(engine, pageWidth, pageHeight);
  const ReportRenderer renderer(engine);
  for (int v = 1; v <= bands.rows.count(); ++v) {
    for (int h = 1; h <= bands.columns.count(); ++h) {
      QPainter* painter = session.beginSheet();
      if (!painter) return false;
      renderer.drawSheet(*painter, bands, v, h, offsetMm);
      if (!session.endSheet()) return false;
    }
  }
  return true;
}

PrintOutcome PrintCommand(ReportContext& context, QWidget* parent) {
  ReportEngine& engine = context.engine;
  printing::ProgramPrinter& printer = context.printer;
  const bool automatic = !context.paperManual;
  // Read before any setter below runs, since this is the paper putBack returns to at the end.
  const int paperSize = printer.paperSize(), orientation = printer.orientation();
  const int shown = engine.currentPage;

  printing::PrintSession session(printer, engine.header.fReportNote);
  bool ok = true;
  if (engine.pageCount < 2) {
    if (engine.reportId == kLicence && automatic) {
      printer.setPaperSize(printing::PaperA3);
      printer.setOrientation(printing::Landscape);
    }
    ok = printPage(context, session, shown);
  } else if (engine.hasContinuationPages()) {
    // Page 1 of the licence copy prints on the paper as it stands; only a continuation page is
    // turned.
    if (shown >= 2 && automatic) printer.setOrientation(printing::Landscape);
    ok = printPage(context, session, shown);
  } else {
    const ui::MsgAnswer answer = ui::askYesNoCancel(parent, QStringLiteral("是否打印全部页"), QString());
    // No paper setter has run on this path and the engine still shows its page, so there is
    // nothing to put back.
    if (answer == ui::MsgAnswer::Cancel) return PrintOutcome::Cancelled;
    if (answer == ui::MsgAnswer::No) {
      ok = printPage(context, session, shown);
    } else {
      for (int p = 1; p <= engine.pageCount && ok; ++p) {
        // Taken anew for each page, so that a paper change made while one page prints does not
        // alter how the next one is cut.
        const int pageSize = printer.paperSize(), pageOrientation = printer.orientation();
        engine.currentPage = p;
        const EngineResult bound = engine.BindPage();
        if (!bound.ok()) {
          // The session is closed and the shown page bound again before failed opens its message
          // box.
          session.finish();
          engine.currentPage = shown;
          engine.BindPage();
          return failed(parent, bound.message);
        }
        ok = printPage(context, session, p);
        if (automatic) putBack(printer, pageSize, pageOrientation);
      }
      // The loop leaves the engine on the last page it bound, so the shown page is bound again and
      // its continuation parts set to match.
      engine.currentPage = shown;
      engine.BindPage();
      engine.showContinuationParts(shown);
    }
  }
  // finish() stands on the left so that it runs even after a failed page; the other way round, the
  // short circuit would skip it.
  ok = session.finish() && ok;
  if (automatic) putBack(printer, paperSize, orientation);
  engine.showContinuationParts(shown);
  // Asked before ok, so that a cancelled session is not reported to the user as a failure.
  if (session.cancelled()) return PrintOutcome::Cancelled;
  return ok ? PrintOutcome::Printed : failed(parent, session.error());
}

PrintOutcome PrintAllPages(ReportContext& context, QWidget* parent) {
  ReportEngine& engine = context.engine;
  if (!engine.GetPrintArea(context.printer, parent)) return PrintOutcome::NoPrinter;
  // Works on the printable area that GetPrintArea has just stored, so the two calls must keep this
  // order.
  engine.CountPages();
  printing::PrintSession session(context.printer, engine.header.fReportNote);
  bool ok = true;
  if (engine.pageCount < 2) {
    ok = printPage(context, session, engine.currentPage);
  } else {
    for (int p = 1; p <= engine.pageCount && ok; ++p) {
      // BindPage binds for currentPage, so the page is set first.
      engine.currentPage = p;
      const EngineResult bound = engine.BindPage();
      if (!bound.ok()) return failed(parent, bound.message);
      ok = printPage(context, session, p);
    }
  }
  ok = session.finish() && ok;
  if (session.cancelled()) return PrintOutcome::Cancelled;
  return ok ? PrintOutcome::Printed : failed(parent, session.error());
}

}  // namespace report
