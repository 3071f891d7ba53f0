#pragma once
// The print routines of the official documents. Each starts from an empty value list, fills it
// from the case row or the letter's texts, and prints through its layout in the layout database:
// printer check, the document's paper (with the question when the printer refuses it), layout,
// binding, then the preview (the user prints from it), the printer directly, or binding only.
//
// Paper: the licence A3 landscape, the licence copy A4 landscape, every other document A4
// portrait. A case whose row is missing, whose economic type is missing from 综合词表, or a letter
// whose date is no date is refused with a message and nothing is printed.
//
//   documents::DocumentContext context{reportContext, mainConnection, window};
//   documents::PrintLicence(context, {QStringLiteral("采矿申请登记"), 12, {}, printTexts});

#include "veltrane/printing/documents/DocumentCase.h"

namespace documents {

using report::ReportOutputMode;

// --- Documents of a case row ---

/// 采矿许可证, layout "采矿许可证". A transfer case (采矿转让登记) is made out to the transferee, with
/// minerals, method and scale of the licence in documentCase.transferLicence.
DocumentOutcome PrintLicence(DocumentContext& context, const DocumentCase& documentCase,
                             ReportOutputMode mode = ReportOutputMode::Preview);

/// 采矿许可证副本 with its coordinate table, layout "采矿许可证（副）", or "采矿许可证（副2）" when the table
/// needs more than one page of the first.
DocumentOutcome PrintLicenceCopy(DocumentContext& context, const DocumentCase& documentCase,
                                 ReportOutputMode mode = ReportOutputMode::Preview);

/// The registration approval table of a new, change, extension or cancellation case.
DocumentOutcome PrintRegApproval(DocumentContext& context, const DocumentCase& documentCase,
                                 ReportOutputMode mode = ReportOutputMode::Preview);
/// The transfer approval table (采矿转让登记).
DocumentOutcome PrintTransferApproval(DocumentContext& context, const DocumentCase& documentCase,
                                      ReportOutputMode mode = ReportOutputMode::Preview);
/// The delineation approval table; the case row is read from 划定矿区范围 whatever documentCase.table.
DocumentOutcome PrintZoneApproval(DocumentContext& context, const DocumentCase& documentCase,
                                  ReportOutputMode mode = ReportOutputMode::Preview);

/// The coordinate list of the case's area with a title ("采矿申请登记矿区范围坐标表" …), layout "坐标列表";
/// every point is listed, over as many pages as it takes.
DocumentOutcome PrintCoordList(DocumentContext& context, const DocumentCase& documentCase, const QString& title,
                               ReportOutputMode mode = ReportOutputMode::Preview);

/// The transfer approval letter (采矿转让登记). Unless textsPrepared (the transfer screen prepared the
/// letter in the editor), number, body, date and copy-to line are composed from the case into texts,
/// where they stay; the heading is the caller's.
DocumentOutcome PrintTransferReply(DocumentContext& context, const DocumentCase& documentCase, DocumentTexts& texts,
                                   bool textsPrepared, ReportOutputMode mode = ReportOutputMode::Preview);

// --- Letters and notices printed from their texts ---

/// 划定矿区范围批复: number, body, date, copy-to line, heading.
DocumentOutcome PrintZoneReply(DocumentContext& context, const DocumentTexts& texts,
                               ReportOutputMode mode = ReportOutputMode::Preview);
/// 准予办理 notice: number, body, date, copy-to line, heading.
DocumentOutcome PrintGrantNotice(DocumentContext& context, const DocumentTexts& texts,
                                 ReportOutputMode mode = ReportOutputMode::Preview);
/// 不予办理 notice: number, body, date, copy-to line, heading.
DocumentOutcome PrintRefuseNotice(DocumentContext& context, const DocumentTexts& texts,
                                  ReportOutputMode mode = ReportOutputMode::Preview);
/// 颁发采矿许可证通知: number, body, date, copy-to line, heading.
DocumentOutcome PrintIssueNotice(DocumentContext& context, const DocumentTexts& texts,
                                 ReportOutputMode mode = ReportOutputMode::Preview);
/// 缴纳采矿权使用费通知: number, body, date, copy-to line, heading.
DocumentOutcome PrintFeeNotice(DocumentContext& context, const DocumentTexts& texts,
                               ReportOutputMode mode = ReportOutputMode::Preview);
/// The use-fee or price-payment reminder: body, date, copy-to line, heading (no number).
DocumentOutcome PrintFeeReminder(DocumentContext& context, const DocumentTexts& texts,
                                 ReportOutputMode mode = ReportOutputMode::Preview);
/// 采矿许可证到期通知: body, date, heading.
DocumentOutcome PrintExpiryNotice(DocumentContext& context, const DocumentTexts& texts,
                                  ReportOutputMode mode = ReportOutputMode::Preview);
/// 行政处罚决定书: number, body, date, heading.
DocumentOutcome PrintPenaltyDecision(DocumentContext& context, const DocumentTexts& texts,
                                     ReportOutputMode mode = ReportOutputMode::Preview);

}  // namespace documents
