/*
 * Takes a document from a filled value list to the preview or the printer: prepare the paper, load
 * and bind the layout, output. The steps share the engine, the printer and paperManual through the
 * context, and PrintReport stops at the first one that does not return Done. Once BeginReportJob
 * has succeeded the paper has to be given back, so a job that stops before its output goes through
 * AbandonReportJob.
 */
#include "veltrane/printing/ReportOutput.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "veltrane/printing/L_frmPreview.h"
#include "veltrane/printing/LayoutDatabase.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/ReportEngine.h"

namespace report {

ReportOutcome BeginReportJob(ReportContext& context, int paperSize, int orientation, QWidget* parent) {
  // The printer check comes before the paper is touched, so a missing printer leaves nothing to
  // restore. The area measured here is that of the paper before the job's; PrintAllPages measures
  // again.
  if (!context.engine.GetPrintArea(context.printer, parent)) return ReportOutcome::NoPrinter;
  if (!printing::PrepareJobPaper(context.printer, paperSize, orientation, context.paperManual, parent))
    return ReportOutcome::PaperDeclined;
  return ReportOutcome::Done;
}

ReportOutcome LoadBoundLayout(ReportContext& context, const QString& layoutName, QWidget* parent) {
  ReportEngine& engine = context.engine;
  const auto id = GetReportID(context.layouts, layoutName);
  if (!id.ok()) {
    ui::critical(parent, id.error().message, QStringLiteral("错误"));
    return ReportOutcome::LayoutFailed;
  }
  engine.reportId = *id;
  const EngineResult loaded = engine.LoadReport(context.layouts);
  // A number of 0 counts as not found whatever the load returned, so the user gets the message
  // with the layout's name.
  if (loaded.status == EngineResult::NotFound || engine.reportId == 0) {
    ui::warning(parent, QStringLiteral("打印格式库中没有“") + layoutName + QStringLiteral("”的格式，无法打印！"),
                QStringLiteral("提示"));
    return ReportOutcome::LayoutNotFound;
  }
  // Starting from the load's result lets a failed load skip the binding and still reach the error
  // message below.
  EngineResult bound = loaded;
  if (loaded.ok()) bound = engine.BindReport();
  if (!bound.ok()) {
    ui::critical(parent, bound.message, QStringLiteral("错误"));
    return ReportOutcome::LayoutFailed;
  }
  return ReportOutcome::Done;
}

ReportOutcome OutputReport(ReportContext& context, ReportOutputMode mode, QWidget* parent) {
  if (mode == ReportOutputMode::BindOnly) {
    AbandonReportJob(context);
    return ReportOutcome::Done;
  }
  L_frmPreview preview(context, parent);
  if (mode == ReportOutputMode::Preview) {
    preview.exec();
    return ReportOutcome::Done;
  }
  switch (preview.DircetPrint()) {
    case PrintOutcome::Printed:
    case PrintOutcome::Cancelled:
      return ReportOutcome::Done;
    case PrintOutcome::NoPrinter:
      AbandonReportJob(context);
      return ReportOutcome::NoPrinter;
    case PrintOutcome::Failed:
      break;
  }
  return ReportOutcome::PrintFailed;
}

void AbandonReportJob(ReportContext& context) {
  printing::RestorePaper(context.printer, context.paperManual);
}

ReportOutcome PrintReport(ReportContext& context, const ReportJob& job, QWidget* parent) {
  ReportOutcome outcome = BeginReportJob(context, job.paperSize, job.orientation, parent);
  if (outcome != ReportOutcome::Done) return outcome;
  outcome = LoadBoundLayout(context, job.layoutName, parent);
  if (outcome != ReportOutcome::Done) {
    AbandonReportJob(context);
    return outcome;
  }
  return OutputReport(context, job.mode, parent);
}

}  // namespace report
