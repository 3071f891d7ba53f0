/*
 * Prints the documents of a case, each through the same sequence: empty the engine's values, read
 * the case row where one is needed, fill the values, then load the layout and output it. A refusal
 * during the fill shows its message and stops before any print job begins. Most documents leave
 * the job to PrintReport; the licence copy and the delineation reply run its steps themselves
 * because they have to act between loading the layout and printing it. All of them share the one
 * engine in the context, so its values belong to the document in progress.
 */
#include "veltrane/printing/documents/DocumentPrinting.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/TextFitting.h"
#include "veltrane/printing/documents/ApprovalFills.h"
#include "veltrane/printing/documents/CoordListFill.h"
#include "veltrane/printing/documents/LetterFills.h"
#include "veltrane/printing/documents/LicenceCopyFill.h"
#include "veltrane/printing/documents/LicenceFill.h"

#include <cmath>

namespace documents {

namespace {

using report::ReportOutcome;

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// ReportOutcome. PrintFailed leaves the switch and shares the final return with any value not
// listed.
DocumentOutcome toDocument(ReportOutcome outcome) {
  switch (outcome) {
    case ReportOutcome::Done:
      return DocumentOutcome::Done;
    case ReportOutcome::NoPrinter:
      return DocumentOutcome::NoPrinter;
    case ReportOutcome::PaperDeclined:
      return DocumentOutcome::PaperDeclined;
    case ReportOutcome::LayoutNotFound:
      return DocumentOutcome::LayoutNotFound;
    case ReportOutcome::LayoutFailed:
      return DocumentOutcome::LayoutFailed;
    case ReportOutcome::PrintFailed:
      break;
  }
  return DocumentOutcome::PrintFailed;
}

/// Every document starts from an empty value list, so nothing of an earlier one is printed.
report::ReportEngine& startDocument(DocumentContext& context) {
  report::ReportEngine& engine = context.report.engine;
  engine.clearValues();
  // The remark line count is engine state beside the value list, so it is reset separately.
  engine.remarkLines = 0;
  return engine;
}

// Call this only with a result whose ok() is false, since the refusal text is the whole message
// shown to the user.
DocumentOutcome refuse(DocumentContext& context, const FillResult& result) {
  ui::warning(context.parent, result.refusal, QStringLiteral("提示"));
  return DocumentOutcome::Refused;
}

/// The frame after the fill: printer, paper, layout, binding and output.
DocumentOutcome printFilled(DocumentContext& context, const QString& layoutName, int paperSize, int orientation,
                            ReportOutputMode mode) {
  return toDocument(report::PrintReport(context.report, {layoutName, paperSize, orientation, mode}, context.parent));
}

DocumentOutcome printA4(DocumentContext& context, const QString& layoutName, ReportOutputMode mode) {
  return printFilled(context, layoutName, printing::PaperA4, printing::Portrait, mode);
}

/// A letter or notice: the chosen values from the texts, then its layout on A4 portrait.
DocumentOutcome printLetter(DocumentContext& context, const DocumentTexts& texts, int which, const QString& layoutName,
                            ReportOutputMode mode) {
  report::ReportEngine& engine = startDocument(context);
  // The mask in which selects the values to fill, so a document without a file number, for
  // example, leaves LetterNumber out of it.
  const FillResult filled = FillLetter(texts, which, engine.reportValues);
  if (!filled.ok()) return refuse(context, filled);
  return printA4(context, layoutName, mode);
}

/// The delineation letter's body (cell (1, 1)) at the layout's own font size, never cut: its row
/// grows as far as the first sheet allows, and the lines that still do not fit move into the
/// continuation row (1, 2), which goes with the rows after it onto a second sheet. A body longer than
/// two sheets is fitted into them by the renderer, smaller.
void flowBody(report::ReportEngine& engine) {
  // This relies on the cells and geometry of a loaded layout, so it must run after LoadBoundLayout
  // and before OutputReport. A layout without the continuation row, or an unknown sheet height,
  // leaves the body as it is.
  if (!engine.reportCells.contains(1, 2) || engine.printHeight <= 0) return;
  report::ReportCell& body = engine.reportCells.at(1, 1);
  if (body.fText.isEmpty()) return;
  const report::GridGeometry& g = engine.geometry;
  const double brim = body.fBrimSpacing;
  const double size = body.fFontSize.isEmpty() ? 9.0 : body.fFontSize.toDouble();
  // The height of 1e9 is practically unlimited, so only the cell's width, less the margin on both
  // sides, decides where lines break. The resulting line count is what the rest of the calculation
  // works with.
  const report::FittedText text = report::FitText(body.fText, body.fWidth - 2 * brim, 1e9, body.fFontName, size,
                                                  body.fFontBold, body.fFontItalic, body.fRowSpacing);
  const double needed = text.lines.size() * text.lineHeight + 2 * brim;
  // A body that already fits leaves the layout untouched; rows are never made smaller here.
  if (needed <= body.fHeight) return;
  const double sheet = engine.printHeight;
  const double top = g.top(1);
  // The table's bottom edge less the bottom edge of row 1 gives the height of all rows below the
  // body. It is taken before any row grows.
  const double tail = engine.header.fTop + engine.header.fHeight - (top + g.height(1));  // rows 2 on
  // A row must end inside its sheet (one ending on the edge opens the next sheet).
  if (top + needed + tail < sheet) {
    engine.growRow(1, needed - body.fHeight);
    return;
  }
  // One unit is held back so that row 1 ends before the sheet's edge.
  const double firstRoom = sheet - 1 - top;
  // Only whole lines count. With a sheet of 1000, top 100, margin 5 and line height 20, the room
  // is 899 and (899 - 10) / 20 gives 44 lines; a body of 60 lines then leaves 16 for row 2. The
  // lower bound of 0 covers a room smaller than the margins.
  const int firstLines = qMax(0, int(std::floor((firstRoom - 2 * brim) / text.lineHeight)));
  // Row 1 already takes all the room there is, so moving lines would not gain anything and the
  // layout stays as loaded.
  if (firstRoom <= body.fHeight) return;
  if (firstLines >= text.lines.size()) {  // the body fits the first sheet; the rows after it go on
    engine.growRow(1, needed - body.fHeight);
    return;
  }
  const QString crlf = QStringLiteral("\r\n");
  // The fitted lines are joined with explicit breaks, so both parts keep the line division that
  // was measured above.
  body.fText = text.lines.mid(0, firstLines).join(crlf);
  report::ReportCell& rest = engine.reportCells.at(1, 2);
  rest.fText = text.lines.mid(firstLines).join(crlf);
  const double restNeeded = (text.lines.size() - firstLines) * text.lineHeight + 2 * rest.fBrimSpacing;
  // Rounding down keeps the row inside the room: a body of height 600 in a room of 899 grows by
  // 299.
  engine.growRow(1, std::floor(firstRoom - body.fHeight));
  // The growth is limited to one sheet, less one unit and the rows below row 2. With a sheet of
  // 1000, a tail of 200 and a row 2 of 10, at most 809 is added, however many lines were moved.
  engine.growRow(2, std::floor(qMin(restNeeded, sheet - 1 - (tail - g.height(2)))));
}

/// A document of a case row: the row (refused when missing), the fill, the layout on A4 portrait.
template <typename Fill>
DocumentOutcome printCaseDocument(DocumentContext& context, const QString& table, db::CaseSerial sqxh,
                                  const QString& layoutName, ReportOutputMode mode, Fill fill) {
  // The engine is emptied before the row is read, so a refused document leaves no values of an
  // earlier one behind either.
  report::ReportEngine& engine = startDocument(context);
  const CaseRow caseRow = ReadCaseRow(context.registry, table, sqxh);
  if (!caseRow.result.ok()) return refuse(context, caseRow.result);
  // The fill gets the row and the engine and must report through its FillResult; an empty one lets
  // the print go on.
  const FillResult filled = fill(caseRow.row, engine);
  if (!filled.ok()) return refuse(context, filled);
  return printA4(context, layoutName, mode);
}

}  // namespace

DocumentOutcome PrintLicence(DocumentContext& context, const DocumentCase& c, ReportOutputMode mode) {
  report::ReportEngine& engine = startDocument(context);
  const CaseRow caseRow = ReadCaseRow(context.registry, c.table, c.sqxh);
  if (!caseRow.result.ok()) return refuse(context, caseRow.result);
  // A transfer case takes part of its content from the licence being transferred, found by the
  // number in transferLicence and not through the case row. The lookup's result is passed on
  // whole, including a failure or a missing row, and only the fill's own result is tested here.
  const FillResult filled =
      c.table == kTransferTable
          ? FillTransferLicence(context.registry, caseRow.row, RegisteredRight(context.registry, c.transferLicence),
                                engine.reportValues)
          : FillLicence(context.registry, c.table, caseRow.row, engine.reportValues);
  if (!filled.ok()) return refuse(context, filled);
  return printFilled(context, QStringLiteral("采矿许可证"), printing::PaperA3, printing::Landscape, mode);
}

DocumentOutcome PrintLicenceCopy(DocumentContext& context, const DocumentCase& c, ReportOutputMode mode) {
  report::ReportEngine& engine = startDocument(context);
  const CaseRow caseRow = ReadCaseRow(context.registry, c.table, c.sqxh);
  if (!caseRow.result.ok()) return refuse(context, caseRow.result);
  // The fill comes before BeginReportJob, so a refusal up to here has no open job to abandon.
  const FillResult filled = FillLicenceCopy(context.registry, c, caseRow.row, engine);
  if (!filled.ok()) return refuse(context, filled);

  report::ReportContext& report = context.report;
  ReportOutcome outcome = report::BeginReportJob(report, printing::PaperA4, printing::Landscape, context.parent);
  // A job that did not begin is not abandoned. Once it has begun, each early return below calls
  // AbandonReportJob first.
  if (outcome != ReportOutcome::Done) return toDocument(outcome);
  outcome = report::LoadBoundLayout(report, QStringLiteral("采矿许可证（副）"), context.parent);
  // The page count is known only after the values are bound to the first layout. If that load
  // failed, the second fill is skipped and the failure is handled below.
  if (outcome == ReportOutcome::Done && engine.pageCount > 1) {
    // The table needs more than the first layout's page: the copy is printed on the continuation
    // layout alone, its table laid out again for the longer columns.
    if (const FillResult again = FillLicenceCopy2(context.registry, c.table, caseRow.row, engine); !again.ok()) {
      report::AbandonReportJob(report);
      return refuse(context, again);
    }
    // This replaces the outcome of the first load, so the check that follows judges whichever
    // layout was loaded last.
    outcome = report::LoadBoundLayout(report, QStringLiteral("采矿许可证（副2）"), context.parent);
  }
  if (outcome != ReportOutcome::Done) {
    report::AbandonReportJob(report);
    return toDocument(outcome);
  }
  return toDocument(report::OutputReport(report, mode, context.parent));
}

DocumentOutcome PrintRegApproval(DocumentContext& context, const DocumentCase& c, ReportOutputMode mode) {
  return printCaseDocument(context, c.table, c.sqxh, QStringLiteral("采矿权申请登记审批责任表"), mode,
                           [&](const db::Record& row, report::ReportEngine& engine) {
                             // The table goes to the fill as well as to the row lookup, because
                             // the title and some values depend on the kind of case.
                             return FillRegApproval(context.registry, c.table, row, engine.reportValues);
                           });
}

DocumentOutcome PrintTransferApproval(DocumentContext& context, const DocumentCase& c, ReportOutputMode mode) {
  return printCaseDocument(context, c.table, c.sqxh, QStringLiteral("采矿权转让审批责任表"), mode,
                           [](const db::Record& row, report::ReportEngine& engine) {
                             FillTransferApproval(row, engine.reportValues);
                             // This fill cannot refuse, so an empty result stands for success.
                             return FillResult{};
                           });
}

DocumentOutcome PrintZoneApproval(DocumentContext& context, const DocumentCase& c, ReportOutputMode mode) {
  // The row is read from the delineation table whatever c.table holds; only the 申请序号 is taken from
  // the case.
  return printCaseDocument(context, kZoneTable, c.sqxh, QStringLiteral("划定矿区范围审批责任表"), mode,
                           [](const db::Record& row, report::ReportEngine& engine) {
                             FillZoneApproval(row, engine.reportValues);
                             return FillResult{};
                           });
}

DocumentOutcome PrintCoordList(DocumentContext& context, const DocumentCase& c, const QString& title,
                               ReportOutputMode mode) {
  return printCaseDocument(context, c.table, c.sqxh, QStringLiteral("坐标列表"), mode,
                           [&](const db::Record& row, report::ReportEngine& engine) {
                             // The fill needs the table to choose between the case's own
                             // coordinates and those of the registered right.
                             return FillCoordList(context.registry, c.table, row, title, engine);
                           });
}

DocumentOutcome PrintTransferReply(DocumentContext& context, const DocumentCase& c, DocumentTexts& texts,
                                   bool textsPrepared, ReportOutputMode mode) {
  report::ReportEngine& engine = startDocument(context);
  // Texts the caller has already prepared are printed as they stand, without reading the case.
  // Otherwise they are composed from the case row with today's date and written into the caller's
  // object, which still holds them after the print.
  if (!textsPrepared) {
    const CaseRow caseRow = ReadCaseRow(context.registry, c.table, c.sqxh);
    if (!caseRow.result.ok()) return refuse(context, caseRow.result);
    ComposeTransferReply(caseRow.row, QDate::currentDate(), texts);
  }
  const FillResult filled = FillLetter(texts, AllLetterValues, engine.reportValues, true);
  if (!filled.ok()) return refuse(context, filled);
  return printA4(context, QStringLiteral("采矿权转让批复"), mode);
}

DocumentOutcome PrintZoneReply(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  report::ReportEngine& engine = startDocument(context);
  const FillResult filled = FillLetter(texts, AllLetterValues, engine.reportValues);
  if (!filled.ok()) return refuse(context, filled);
  report::ReportContext& report = context.report;
  // The job is run step by step here because flowBody has to change the row heights after the
  // layout is bound and before it is output.
  ReportOutcome outcome = report::BeginReportJob(report, printing::PaperA4, printing::Portrait, context.parent);
  if (outcome != ReportOutcome::Done) return toDocument(outcome);
  outcome = report::LoadBoundLayout(report, QStringLiteral("划定矿区范围批复"), context.parent);
  if (outcome != ReportOutcome::Done) {
    report::AbandonReportJob(report);
    return toDocument(outcome);
  }
  flowBody(engine);
  return toDocument(report::OutputReport(report, mode, context.parent));
}

DocumentOutcome PrintGrantNotice(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  return printLetter(context, texts, AllLetterValues, QStringLiteral("准予办理Veltrane"), mode);
}

DocumentOutcome PrintRefuseNotice(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  return printLetter(context, texts, AllLetterValues, QStringLiteral("不予办理Veltrane"), mode);
}

DocumentOutcome PrintIssueNotice(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  return printLetter(context, texts, AllLetterValues, QStringLiteral("颁发采矿许可证通知"), mode);
}

DocumentOutcome PrintFeeNotice(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  return printLetter(context, texts, AllLetterValues, QStringLiteral("缴纳使用费通知"), mode);
}

DocumentOutcome PrintFeeReminder(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  // The reminder carries no file number, so LetterNumber is absent from the mask.
  return printLetter(context, texts, LetterBody | LetterDate | LetterCopyTo | LetterHead,
                     QStringLiteral("催缴使用费通知"), mode);
}

DocumentOutcome PrintExpiryNotice(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  // Neither a file number nor a copy-to line is filled for this notice.
  return printLetter(context, texts, LetterBody | LetterDate | LetterHead, QStringLiteral("采矿许可证到期通知"), mode);
}

DocumentOutcome PrintPenaltyDecision(DocumentContext& context, const DocumentTexts& texts, ReportOutputMode mode) {
  // The decision has a file number but no copy-to line, the reverse of the fee reminder.
  return printLetter(context, texts, LetterNumber | LetterBody | LetterDate | LetterHead, QStringLiteral("处罚决定书"),
                     mode);
}

}  // namespace documents
