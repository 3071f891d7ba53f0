/*
 * Defines the change application as data for a shared rewrite screen: its pages, checks, file
 * reader, column copies and completion. The page builders create the widgets and store them in
 * RewriteControls, while the checks see only texts and name the tab and box to focus.
 * changeScreenKind ties these functions and the column lists together in one static object, and
 * changeKind derives the completion from that same object. Box numbers from updatebox link the
 * pages, the field table, the checks and the copies, so they must agree everywhere.
 */
#include "veltrane/registration/update/ChangeKind.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/Period.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RewriteColumns.h"
#include "veltrane/registration/caselogic/RightCaseMessages.h"
#include "veltrane/registration/casescreen/RewriteControls.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"
#include "veltrane/registration/register/RegisterPages.h"
#include "veltrane/registration/update/ChangeSubmit.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace registration {

namespace {

// The frame of the five kinds of change; only a stored application ticks 采矿权转让.
void buildChangeTicks(forms::PageBuilder& b, RewriteControls& c) {
  QGroupBox* kinds = b.frame(QStringLiteral("变更内容"), 60, 3420, 7590, 900);
  // The position of a caption is its index in Check1, so this order has to match the changetick
  // constants.
  const char16_t* captions[] = {u"矿山企业名称变更", u"开采主矿种变更", u"开采方式变更", u"矿区范围变更",
                                u"采矿权转让"};
  for (int i = 0; i < 5; ++i) {
    auto* tick = new QCheckBox(QString::fromUtf16(captions[i]), kinds);
    tick->setObjectName(QStringLiteral("Check1(%1)").arg(i));
    // Three ticks to a row: index 2 lands at x 5150, y 260, and index 4 starts from column 1 of
    // the second row, at x 2650, y 580.
    forms::PageBuilder::place(tick, QRectF(150 + (i % 3) * 2500, 260 + (i / 3) * 320, 2300, 300));
    forms::installEnterAsTab(tick);
    // Check1 keeps a plain pointer; the frame is the tick's Qt parent and deletes it.
    c.Check1[size_t(i)] = tick;
  }
  c.Check1[changetick::kTransfer]->setEnabled(false);
}

// 第一页: the holder, the former licence with 调库, the kinds of change, the mineral and method, the
// district and the reasons.
void buildChangeFirstPage(forms::RegShell& shell, QWidget* page, RewriteControls& c) {
  // Qt's default tab order follows the order in which widgets are created, so moving one of the
  // calls below also moves its box in the keyboard order.
  const forms::FieldTable& table = updateFields();
  forms::PageBuilder b(page);
  rewritepages::holderAndLicence(b, table, kBgArray, updatebox::kLegalPerson, c);
  c.economic = rewritepages::list(b, table, kEconomicCombo, false);
  rewritepages::fields(
      b, table, kBgArray, c,
      {updatebox::kValidFrom, updatebox::kValidTo, updatebox::kFiller, updatebox::kAuthority, updatebox::kApprovalNo});
  c.mineralCaption = b.fieldCaption(table, kMineralBox, 0);
  // The entry is used without a test, so the field table must contain the mineral box.
  const QRectF mineralBox = table.find(kMineralBox, 0)->rect;
  // The second rectangle is the drop button, 300 wide and starting at the right edge of the box: a
  // box from 100 to 1300 puts the button at 1300 to 1600.
  c.mineral = new forms::MineralEntry(shell.mainConn(), shell.mineralCache(), page, mineralBox,
                                      QRectF(mineralBox.right(), mineralBox.y(), 300, forms::PageBuilder::kRowHeight));
  // KCDM and KCDMcom point at widgets made by the mineral entry, so they are valid only after it
  // has been created.
  c.KCDM = c.mineral->box();
  c.KCDMcom = c.mineral->dropButton();
  c.method = rewritepages::list(b, table, kMethodCombo, true);
  rewritepages::fields(b, table, kBgArray, c, {updatebox::kOtherMinerals, updatebox::kScale});
  rewritepages::scaleUnit(b, table, kBgArray, updatebox::kScale, QStringLiteral("万吨"), c);
  rewritepages::districtButton(b, table, kBgArray, updatebox::kDistrict, c);
  rewritepages::fields(b, table, kBgArray, c, {updatebox::kDistrict});
  buildChangeTicks(b, c);
  rewritepages::fields(b, table, kBgArray, c, {updatebox::kReason, updatebox::kReserves});
  // Comes last, once the district button and the district box have been put into the controls.
  rewritepages::districtPicker(shell, page, updatebox::kDistrict, c);
}

// Needs at least three pages, in the order First, Area_Range, Approval that the screen kind lists;
// the span does not check its index.
void buildUpdatePages(forms::RegShell& shell, std::span<QWidget* const> pages, RewriteControls& c) {
  buildChangeFirstPage(shell, pages[0], c);
  // The area page reports each box it makes through the callback, which files it in p1DATA under
  // its box number. Boxes of the first two pages thus share one array, and the checks can address
  // both in the same way.
  areapage::build(pages[1], updateFields(),
                  {kBgArray, updatebox::kUpperDepth, updatebox::kLowerDepth, updatebox::kArea, updatebox::kUseFee},
                  updateFields().find(kGridBox, 0)->rect, c.area(),
                  [&c](int index, QWidget* box) { c.p1DATA[size_t(index)] = box; });
  buildApprovalPage(pages[2], updateFields(),
                    {c.SPdata, c.reviewScaleUnit, c.Command1, c.Command_JKSJ, approvalpage::kRightCaseDepthBoxes});
}

// The checks: before a save the mineral box must hold a code, the dates and numbers of the first two
// pages must be well formed, the depth range in order, and the approval page's dates as on every case
// screen; before a completion the fields a completion needs.

CheckOutcome changeFailure(const QString& text, int tab, std::optional<BoxRef> focus) {
  // Derived from the tab, so a failure on the area page cannot be returned without its flag.
  const bool areaPage = tab == kUpdateArea;
  return {CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, tab, areaPage, focus}, {}};
}

// Adds only the opening bracket, so the rest must begin with the closing one: a tooltip of 面积 with
// "]栏必须填写!" gives "[面积]栏必须填写!".
QString boxMessage(int box, const QString& rest) {
  return QStringLiteral("[") + updateFields().toolTip(kBgArray, box) + rest;
}

// Returns the first failure in page order, so a later fault shows only after the earlier one is
// corrected. A right that was not found stops everything else.
CheckOutcome changeCheck01(const RewriteTexts& t, bool rightFound, const QDateTime& now) {
  if (!rightFound) return {CheckFailure{rightcase::rightMissingMessage(), 0, false, {}}, {}};
  // Tests the first five characters only, so text after a five-digit code does no harm. An empty
  // code is let through here and refused by changeCheck02.
  if (!t.kcdm.isEmpty() && !vb::isNumeric(t.kcdm.left(5)))
    return changeFailure(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), kUpdateFirst, std::nullopt);
  const QString number = QStringLiteral("]栏必须填写数字!");
  // The validity dates are tested even when empty, whereas the numbers below are skipped when
  // empty.
  for (const int i : {updatebox::kValidFrom, updatebox::kValidTo})
    if (!period::IsValidDate(t.p1[size_t(i)]))
      return changeFailure(boxMessage(i, number), kUpdateFirst, BoxRef{BoxRef::P1, i});
  for (const int i : {updatebox::kUpperDepth, updatebox::kLowerDepth, updatebox::kUseFee})
    if (const QString& text = t.p1[size_t(i)]; !text.isEmpty() && !vb::isNumeric(text))
      return changeFailure(boxMessage(i, number), kUpdateArea, BoxRef{BoxRef::P1, i});
  // Upper 120 with lower 80 passes, upper 80 with lower 120 fails, and equal values pass. The
  // upper box gets the focus.
  if (vb::val(t.p1[updatebox::kLowerDepth]) > vb::val(t.p1[updatebox::kUpperDepth]))
    return changeFailure(QStringLiteral("矿区起始深度应大于终止深度！"), kUpdateArea,
                         BoxRef{BoxRef::P1, updatebox::kUpperDepth});
  return appchecks::approvalDateChecks(t.sp, kUpdateApproval, now);
}

// Asks only whether the fields are filled; their form is the business of changeCheck01.
CheckOutcome changeCheck02(const RewriteTexts& t) {
  const QString required = QStringLiteral("]栏必须填写!");
  if (t.kcdm.isEmpty())
    return changeFailure(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), kUpdateFirst, BoxRef{BoxRef::Mineral, 0});
  // The holder check comes between the mineral and the area page, and its failure is returned as
  // it stands, with its own message and box.
  if (CheckOutcome holder = holderRequired(t, updateFields(), kBgArray, kUpdateFirst); !holder.ok()) return holder;
  for (const int i : {updatebox::kUpperDepth, updatebox::kLowerDepth, updatebox::kUseFee, updatebox::kArea})
    if (t.p1[size_t(i)].isEmpty()) return changeFailure(boxMessage(i, required), kUpdateArea, BoxRef{BoxRef::P1, i});
  return appchecks::approvalRequired(t.sp, kUpdateApproval);
}

forms::SubmitOutcome readChange(db::Connection& connection, const QString& path, const RewriteFileContext& context) {
  // Narrows the shared file context to the fee rate, the date and the question callback that the
  // change reader takes, matched by position.
  return readChangeFile(connection, path, {context.useFeeRate, context.today, context.ask});
}

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The functions are stored as pointers, which lets the shared screen call this file's checks and
// builders without knowing them.
const RewriteScreenKind& changeScreenKind() {
  namespace sp = approvalbox;
  namespace b = updatebox;
  using C = forms::RewriteColumn;
  // Designated initialisers must follow the member order of RewriteScreenKind, so a new entry has
  // to go in its declared place. rightCopies pairs a box with a column of the right, and a format
  // fixes the decimals: an area of 1.5 shows as 1.5000 and a fee of 500 as 500.00. reviewCopies
  // pairs an approval box with the application box it repeats. In the rewrite list 设计规模 goes with
  // 生产规模 and 设计利用储量 with 保有储量, so those names must not be made equal. A pending change has type
  // 20, a completed one 1020.
  static const RewriteScreenKind kind{
      .name = QStringLiteral("变更"),
      .objectName = QStringLiteral("update"),
      .formFlag = forms::kUpdateFlag,
      .helpContext = 4140,
      .windowSize = QSizeF(10600, 8800),
      .pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7800, 6300)},
                {QStringLiteral("Area_Range"), QStringLiteral("矿区范围"), 1, QSizeF(7200, 5400)},
                {QStringLiteral("Approval"), QStringLiteral("审批表"), 2, QSizeF(7300, 6880)}},
      .checkCommand = true,
      .fields = updateFields,
      .buildPages = buildUpdatePages,
      .p1Array = kBgArray,
      .methodArray = kMethodCombo,
      .pendingType = 20,
      .districtBox = b::kDistrict,
      .otherMineralsBox = b::kOtherMinerals,
      // Everything on the application page and its area page, the area and fee as numbers.
      .rightCopies = holderCopiesThen({{false, b::kAuthority, u"项目审批机关"},
                                       {false, b::kApprovalNo, u"批准文号"},
                                       {false, b::kLegalPerson, u"法定代表人"},
                                       {false, b::kFiller, u"填表人"},
                                       {false, b::kUpperDepth, u"采深上限"},
                                       {false, b::kLowerDepth, u"采深下限"},
                                       {false, b::kOtherMinerals, u"其它主矿种"},
                                       {false, b::kScale, u"设计规模"},
                                       {false, b::kReserves, u"设计利用储量"},
                                       {false, b::kFormerLicence, schema::kLicenceNo},
                                       {false, b::kArea, schema::kMineArea, "%.4f"},
                                       {false, b::kUseFee, schema::kUseFee, "%.2f"}}),
      .reviewCopies = holderReviewCopiesThen({{sp::kCaseUpperDepth, b::kUpperDepth},
                                              {sp::kCaseLowerDepth, b::kLowerDepth},
                                              {sp::kArea, b::kArea},
                                              {sp::kScale, b::kScale}}),
      .areaBoxes = {b::kUpperDepth, b::kLowerDepth, b::kArea, b::kUseFee},
      .Check01 = changeCheck01,
      .Check02 = changeCheck02,
      .splitRights = true,
      .viewerLicenceChars = 13,
      .readFile = readChange,
      .rewrite = rewriteColumns({{schema::kEconomicType, schema::kEconomicType, C::Number},
                                 {"设计规模", "生产规模", C::Text, C::WhenNumeric},
                                 {schema::kEastFrom, schema::kEastFrom, C::Number},
                                 {schema::kEastTo, schema::kEastTo, C::Number},
                                 {schema::kNorthFrom, schema::kNorthFrom, C::Number},
                                 {schema::kNorthTo, schema::kNorthTo, C::Number},
                                 {"项目审批机关", "项目审批机关", C::Text},
                                 {"批准文号", "批准文号", C::Text},
                                 {schema::kMainMineral, schema::kMainMineral, C::Number},
                                 {"其它主矿种", "其它主矿种", C::Text},
                                 {"设计利用储量", "保有储量", C::Text},
                                 {"开采方式", "开采方式", C::Text},
                                 {schema::kAreaCoords, schema::kAreaCoords, C::Text},
                                 {"采深上限", "采深上限", C::Number},
                                 {"采深下限", "采深下限", C::Number},
                                 {schema::kMineArea, schema::kMineArea, C::Number},
                                 {schema::kUseFee, schema::kUseFee, C::Number}},
                                C::Date, {"变更类型", "变更类型", C::Plain}),
      .completedType = 1020,
      .spatialChecks = true};
  return kind;
}

RewriteCaseKind changeKind() {
  // Taken from the screen's own description, so an edit to the rewrite columns or the completed
  // type is made in one place.
  return completionKind(changeScreenKind());
}

}  // namespace registration
