/*
 * Prints a stored document: it fills the engine's numbered value slots, fetches the layout whose
 * ID belongs to the document type and hands over to PrintReport. The slots live in the engine, so
 * they must be filled after clearValues and before PrintReport.
 */
#include "veltrane/documents/StoredDocumentPrint.h"

#include "common/core/db/Connection.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/documents/DocumentDraft.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/documents/ChineseNumerals.h"

#include <QHash>

namespace documents {

int Get_ReportNo(const QString& type) {
  static const QHash<QString, int> numbers{
      {QStringLiteral("划定矿区范围审批责任表"), 1},
      {kZoneReplyType, 2},
      {QStringLiteral("采矿权申请登记审批责任表"), 3},
      {kGrantNoticeType, 7},
      {kRefuseNoticeType, 8},
      {kIssueNoticeType, 9},
      {QStringLiteral("采矿许可证"), 10},
      {QStringLiteral("坐标列表"), 11},
      {QStringLiteral("采矿许可证(副)"), 12},
      {QStringLiteral("收费通知单"), 13},
      {kFeeNoticeType, 14},
      {kFeeReminderType, 15},
      {kPriceNoticeType, 15},
      {kExpiryNoticeType, 16},
      {kPenaltyDecisionType, 17},
      {kTransferReplyType, 20},
  };
  // A type not in the table gives 0, which Print_Doc passes on as the layout ID without a test.
  return numbers.value(type, 0);
}

report::ReportOutcome Print_Doc(DocumentContext& context, const StoredPrint& document) {
  report::ReportEngine& engine = context.report.engine;
  // The engine outlives a single print; without this reset, slots not set below, such as 5, could
  // keep values of an earlier report.
  engine.clearValues();
  engine.remarkLines = 0;
  engine.reportValues[1] = document.texts.number;
  engine.reportValues[2] = document.texts.body;
  engine.reportValues[3] = document.issued.isValid() ? ChineseDate(document.issued) : QString();
  engine.reportValues[4] = document.texts.copyTo;
  engine.reportValues[10] = document.texts.head;
  const auto layout = context.report.layouts.scalar(QStringLiteral("select fReportNote from tReport where ID = ?"),
                                                    {Get_ReportNo(document.type)});
  // A failed lookup is shown to the user here and ends the print before PrintReport.
  if (!layout) {
    ui::critical(context.parent, layout.error().message, QStringLiteral("错误"));
    return report::ReportOutcome::LayoutFailed;
  }
  return report::PrintReport(context.report, {layout->toString(), printing::PaperA4, printing::Portrait},
                             context.parent);
}

}  // namespace documents
