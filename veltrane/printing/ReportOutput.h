#pragma once
// Printing a document through a named layout: what a document print routine calls once its fill has
// written the engine's value list (context.engine.reportValues, listBase, listCount).
//
//   report::ReportContext context{engine, printer, layouts, paperManual};
//   engine.clearValues();
//   engine.reportValues[1] = holder; ...                       // the document's fill
//   report::PrintReport(context, {QStringLiteral("采矿许可证"), printing::PaperA3, printing::Landscape},
//                       parent);
//
// A routine that must look at the first binding before it goes on (the licence copy switching to its
// continuation layout) runs the steps itself: BeginReportJob, LoadBoundLayout, then again
// LoadBoundLayout with the other layout, and OutputReport. The printer's paper is given back on
// every path: by the preview's closing, or here when the job stops before it.

#include "common/gui/printing/ProgramPrinter.h"

#include <QString>

class QWidget;

namespace report {

struct ReportContext;

enum class ReportOutputMode {
  Preview,   // the preview window, modal; the user prints from it
  Direct,    // every page straight to the printer (or the PDF file), no window
  BindOnly,  // loaded and bound, neither shown nor printed
};

enum class ReportOutcome {
  Done,            // previewed, printed or bound
  NoPrinter,       // no printer installed: the engine's message was shown
  PaperDeclined,   // the printer refused the paper and the user answered No
  LayoutNotFound,  // no layout of that name (a message was shown)
  LayoutFailed,    // the layout could not be loaded or bound (a message was shown)
  PrintFailed,     // printing failed (a message was shown)
};

struct ReportJob {
  QString layoutName;  // tReport.fReportNote, exactly
  int paperSize = printing::PaperA4;
  int orientation = printing::Portrait;
  ReportOutputMode mode = ReportOutputMode::Preview;
};

/// The printer check and the job's paper with its question.
ReportOutcome BeginReportJob(ReportContext& context, int paperSize, int orientation, QWidget* parent);
/// GetReportID, LoadReport and BindReport for the named layout (the preview measures the sheets).
ReportOutcome LoadBoundLayout(ReportContext& context, const QString& layoutName, QWidget* parent);
/// Shows the preview or prints directly (both end with the window's closing, which gives the paper
/// back); BindOnly gives the paper back at once.
ReportOutcome OutputReport(ReportContext& context, ReportOutputMode mode, QWidget* parent);
/// Stops a job begun with BeginReportJob without output: gives the paper back.
void AbandonReportJob(ReportContext& context);

/// All of it, in the order of a document print: printer, paper, layout, binding, output.
ReportOutcome PrintReport(ReportContext& context, const ReportJob& job, QWidget* parent);

}  // namespace report
