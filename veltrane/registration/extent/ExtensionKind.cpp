/*
 * Describes the extension application as data and functions for a general rewrite screen. The page
 * builders fill a RewriteControls, the checks judge a RewriteTexts, and the file reader passes on
 * to the extension's own submission format. extensionScreenKind gathers these with the copy lists
 * and completion columns into one description, built once. extensionKind derives the completion's
 * description from that same object, so the columns and the completed type are stated in one
 * place.
 */
#include "veltrane/registration/extent/ExtensionKind.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/Period.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RewriteColumns.h"
#include "veltrane/registration/caselogic/RightCaseMessages.h"
#include "veltrane/registration/casescreen/RewriteControls.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"
#include "veltrane/registration/extent/ExtensionSubmit.h"
#include "veltrane/registration/extent/ExtentFields.h"
#include "veltrane/registration/register/RegisterPages.h"

#include <QLineEdit>

namespace registration {

namespace {

// The box is a child of the page, so Qt deletes it with the page and the caller must not. It is
// never laid out or shown here; it only carries a text under its object name.
QLineEdit* hiddenHolder(QWidget* page, const QString& name) {
  auto* box = new QLineEdit(page);
  box->setObjectName(name);
  box->hide();
  return box;
}

// 第一页: the holder, the former licence with 调库 and its validity, the economic type, the scale, the
// district and the reasons; the fetched right's minerals in two hidden holders.
void buildExtensionFirstPage(forms::RegShell& shell, QWidget* page, RewriteControls& c) {
  const forms::FieldTable& table = extentFields();
  forms::PageBuilder b(page);
  // Qt's default tab order follows the order in which widgets are created, so moving one of these
  // calls can change the way focus walks through the page.
  rewritepages::holderAndLicence(b, table, kYxArray, extentbox::kLegalPerson, c);
  rewritepages::fields(b, table, kYxArray, c, {extentbox::kValidFrom, extentbox::kValidTo});
  c.economic = rewritepages::list(b, table, kExtentEconomicCombo, true);
  rewritepages::fields(b, table, kYxArray, c, {extentbox::kFiller, extentbox::kScale});
  rewritepages::scaleUnit(b, table, kYxArray, extentbox::kScale, kDesignScaleUnit, c);
  rewritepages::districtButton(b, table, kYxArray, extentbox::kDistrict, c);
  rewritepages::fields(b, table, kYxArray, c, {extentbox::kDistrict, extentbox::kReason, extentbox::kReserves});
  c.KCDM = hiddenHolder(page, QStringLiteral("KCDM"));
  c.other_KC = hiddenHolder(page, QStringLiteral("other_KC"));
  rewritepages::districtPicker(shell, page, extentbox::kDistrict, c);
}

void buildExtentPages(forms::RegShell& shell, std::span<QWidget* const> pages, RewriteControls& c) {
  // Pages 0 and 1 are used without a test, so the span must hold at least two. They match the
  // numbers given to First and Approval in the kind's page list.
  buildExtensionFirstPage(shell, pages[0], c);
  buildApprovalPage(pages[1], extentFields(),
                    {c.SPdata, c.reviewScaleUnit, c.Command1, c.Command_JKSJ, approvalpage::kRightCaseDepthBoxes});
}

// The checks: before a save the former validity and the approval page's dates must be dates; before a
// completion 采矿权人, 矿山名称, 原许可证号 (holderRequired) and the approval page's required boxes.

CheckOutcome failOnFirstPage(const QString& text, int box) {
  return {
      CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, kExtentFirst, false, BoxRef{BoxRef::P1, box}},
      {}};
}

// Puts the field's tool tip in brackets for use at the head of a message: a tip 矿山名称 gives [矿山名称].
// Changing a tool tip therefore changes the messages too.
QString extensionBoxName(int box) {
  return QStringLiteral("[") + extentFields().toolTip(kYxArray, box) + u']';
}

CheckOutcome extensionCheck01(const RewriteTexts& t, bool rightFound, const QDateTime& now) {
  // The missing right is reported before any date is looked at, with tab 0 and no box, because the
  // failure does not belong to one field.
  if (!rightFound) return {CheckFailure{rightcase::rightMissingMessage(), 0, false, {}}, {}};
  // The loop leaves at the first bad date, and the approval page's dates are reached only when
  // both of these are valid.
  for (const int i : {extentbox::kValidFrom, extentbox::kValidTo})
    if (!period::IsValidDate(t.p1[size_t(i)]))
      return failOnFirstPage(extensionBoxName(i) + QStringLiteral("格式不正确或数值超界!"), i);
  return appchecks::approvalDateChecks(t.sp, kExtentApproval, now, QStringLiteral("格式不正确或数值超界!"));
}

CheckOutcome extensionCheck02(const RewriteTexts& t) {
  // A first-page failure is returned unchanged, tab and box included; the approval page is
  // examined only after the first page has passed.
  if (CheckOutcome holder = holderRequired(t, extentFields(), kYxArray, kExtentFirst); !holder.ok()) return holder;
  return appchecks::approvalRequired(t.sp, kExtentApproval);
}

forms::SubmitOutcome readExtension(db::Connection& connection, const QString& path, const RewriteFileContext& context) {
  // Only the day and the question function are taken from the context.
  return readExtensionFile(connection, path, context.today, context.ask);
}

}  // namespace

const RewriteScreenKind& extensionScreenKind() {
  namespace sp = approvalbox;
  namespace x = extentbox;
  using C = forms::RewriteColumn;
  // Built on the first call and then shared, so the returned reference lasts as long as the
  // program. Designated initializers must keep the order in which the struct declares its members.
  // In rightCopies the leading flag chooses the target, true for the approval page's boxes and
  // false for the first page's. The format "%.4f" writes an area of 1.5 as 1.5000. The fields
  // entry holds the function, not its result, so the table is fetched when asked for.
  static const RewriteScreenKind kind{
      .name = QStringLiteral("延续"),
      .objectName = QStringLiteral("extent"),
      .formFlag = forms::kExtentFlag,
      .helpContext = 4150,
      .windowSize = QSizeF(10000, 8000),
      .pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7400, 5600)},
                {QStringLiteral("Approval"), QStringLiteral("审批表"), 1, QSizeF(7400, 6880)}},
      .strictScrollOnResize = true,
      .fields = extentFields,
      .buildPages = buildExtentPages,
      .p1Array = kYxArray,
      .pendingType = kExtensionPendingType,
      .nullTypeIsPending = true,
      .districtBox = x::kDistrict,
      // The right's depths, area and method go to the approval page; 保有储量 takes 设计利用储量.
      .rightCopies = holderCopiesThen({{false, x::kFormerLicence, schema::kLicenceNo},
                                       {false, x::kLegalPerson, u"法定代表人"},
                                       {false, x::kFiller, u"填表人"},
                                       {false, x::kScale, u"设计规模"},
                                       {true, sp::kCaseUpperDepth, u"采深上限"},
                                       {true, sp::kCaseLowerDepth, u"采深下限"},
                                       {true, sp::kArea, schema::kMineArea, "%.4f"},
                                       {true, sp::kMiningMethod, u"开采方式"},
                                       {false, x::kReserves, u"设计利用储量"}}),
      .fillSetsAcceptance = true,
      .reviewCopies = holderReviewCopiesThen({{sp::kScale, x::kScale}}),
      .Check01 = extensionCheck01,
      .Check02 = extensionCheck02,
      .map = RewriteScreenKind::MapCommand::CentreOnRight,
      .unsavedGuard = RewriteScreenKind::UnsavedGuard::AtCommand,
      .readFile = readExtension,
      .rewrite =
          rewriteColumns({{"设计利用储量", "保有储量", C::Text}}, C::RequiredDate,
                         {"变更类型", "", C::Fixed, C::Always, 0, QStringLiteral("00000")}),  // no kind of change
      .completedType = 1030};
  return kind;
}

RewriteCaseKind extensionKind() {
  // Derived instead of written out again, so a change to the screen's completion columns reaches
  // the completion as well.
  return completionKind(extensionScreenKind());
}

}  // namespace registration
