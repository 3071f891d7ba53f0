#pragma once
// Printing the bound pages of the engine's layout: one page cut into sheets, the preview's print
// command (打印输出) and the printing of every page without the preview. Output goes to the program's
// printer, or into its PDF file when one is set.

#include <QPointF>

class QWidget;

namespace printing {
class PrintSession;
}

namespace report {

class ReportEngine;
struct ReportContext;

enum class PrintOutcome {
  Printed,
  Cancelled,  // the user answered Cancel (or named no file for the PDF printer): nothing printed
  NoPrinter,  // no printer installed (the message was shown)
  Failed,     // the printer or a binding failed (the message was shown)
};

/// Draw_To_Printer_TC: prints the engine's bound page as (row bands × column bands) sheets, across
/// then down, each sheet on its own, on a printable area of pageWidth × pageHeight twips. False when
/// a sheet could not be started (session.error() says why).
bool PrintBoundPage(const ReportEngine& engine, printing::PrintSession& session, double pageWidth, double pageHeight,
                    QPointF offsetMm);

/// The preview's print command. A single page prints at once (the licence, layout 10, on A3
/// landscape); of the licence copy (layouts 12, 18) the page shown prints, a continuation page in
/// landscape; other layouts ask "是否打印全部页" (Yes all pages, No the page shown, Cancel nothing).
/// Unless paper handling is manual, the printer's paper is put back afterwards. The page shown stays
/// shown.
PrintOutcome PrintCommand(ReportContext& context, QWidget* parent);

/// DircetPrint's printing: every page of the bound layout, each bound in turn, without a question.
PrintOutcome PrintAllPages(ReportContext& context, QWidget* parent);

}  // namespace report
