/*
 * Creates the widgets of the four pages at the places the field table gives and files their
 * pointers under the indexes the record code uses. buildCessionPages runs the page builders in
 * turn, and each builder creates a box before it places a button beside it or sets a text in it.
 * The record side then works on the CessionBoxes part of the filled controls, while
 * CessionTexts::of takes a plain text copy of the same boxes.
 */
#include "veltrane/registration/cession/CessionPages.h"

#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/registration/cession/CessionFields.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

// Defined here because the header only forward-declares CoordGrid: destroying the unique_ptr needs
// the complete type, which CoordGrid.h supplies.
CessionControls::CessionControls() = default;
CessionControls::~CessionControls() = default;

// A unique_ptr cannot be copied, so the result refers to Grid_Graph1 in this object and must not
// outlive it.
forms::AreaPageControls CessionControls::area() {
  return {Grid_Graph1, grid, ZFRAME2, CALCOM, GRPHCOM, AREACOM};
}

namespace {

// Every index must have a row in the field table and lie below 58. Qt's default tab order follows
// creation, so the order of the indexes in the lists matters.
void p1Fields(forms::PageBuilder& b, CessionControls& c, std::initializer_list<int> boxes) {
  for (const int index : boxes) c.p1DATA[size_t(index)] = b.field(cessionFields(), kCessionP1, index);
}

void comboField(forms::PageBuilder& b, CessionControls& c, int index) {
  const forms::FieldSpec& field = *cessionFields().find(kCessionCombo, index);
  b.fieldCaption(cessionFields(), kCessionCombo, index);
  QComboBox* combo = b.combo(field.rect.x(), field.rect.y(), field.rect.width(), false, field.toolTip);
  combo->setObjectName(QStringLiteral("Combo1(%1)").arg(index));
  forms::installEnterAsTab(combo);
  c.Combo1[size_t(index)] = combo;
}

QRectF rectOf(const QString& array, int index) {
  return cessionFields().find(array, index)->rect;
}

// 第一页: the transferor, the right with 调库, the valuation, the place with >> and the fees.
void buildFirstPage(forms::RegShell& shell, QWidget* page, CessionControls& c) {
  forms::PageBuilder b(page);
  p1Fields(b, c, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  comboField(b, c, cessionbox::kEconomicType);
  p1Fields(b, c, {9, 10});
  comboField(b, c, cessionbox::kGainMethod);
  comboField(b, c, cessionbox::kTransferMethod);
  p1Fields(b, c, {cessionbox::kFormerLicence});
  // QRectF::right() is exactly x plus width, so a box at x 1000 with width 2000 puts the button at
  // x 3030, and 30 above the box's top.
  const QRectF licence = rectOf(kCessionP1, cessionbox::kFormerLicence);
  c.Command3[1] = b.button(QStringLiteral("调库"), licence.right() + 30, licence.y() - 30, 620, 360);
  p1Fields(b, c, {13, 14, 15, 16, 17, 18, 19, 20, 21, 31, 32});
  const QRectF place = rectOf(kCessionP1, cessionbox::kPlace);
  c.Command3[0] = b.button(QStringLiteral(">>"), place.right() + 30, place.y() - 30, 420, 360);
  for (int i = 0; i < 2; ++i) c.Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
  p1Fields(b, c, {33});
  comboField(b, c, cessionbox::kDisputed);
  comboField(b, c, cessionbox::kPriceMethod);
  p1Fields(b, c, {11});
  // The three heads stand 350 above the use fee row at x offsets 0, 1950 and 3900, which with a
  // width of 1800 leaves 150 between them.
  const QRectF fee = rectOf(kCessionP1, cessionbox::kUseFeeDue);
  const char16_t* heads[] = {u"应缴纳(万元)", u"批准减免(万元)", u"实际缴纳(万元)"};
  for (int i = 0; i < 3; ++i)
    b.label(QString::fromUtf16(heads[i]), fee.x() + i * 1950, fee.y() - 350, 1800, forms::PageBuilder::kRowHeight,
            Qt::AlignCenter);
  using namespace cessionbox;  // the fee boxes, row by row: due, relieved, paid
  p1Fields(b, c,
           {kUseFeeDue, kUseFeeRelief, kUseFeePaid, kCompensationDue, kCompensationRelief, kCompensationPaid,
            kResourceTaxDue, kResourceTaxRelief, kResourceTaxPaid, kPriceDue, kPriceRelief, kPricePaid});
  qobject_cast<QLineEdit*>(c.p1DATA[cessionbox::kNoticeNo])->setAlignment(Qt::AlignCenter);
  // The picker is bound to the place box, so that box has to be created first and has to be a
  // QLineEdit; for another widget class the cast gives null.
  auto* district = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.p1DATA[cessionbox::kPlace]),
                                             shell.unitCode(), page);
  district->setWrites(forms::DistrictPicker::Writes::CodeAndNames);
  district->setOptions({false});
  district->hide();
  c.TreeView1 = district;
}

// 第二页: the transferee, its means and the two opinions with their dates.
void buildSecondPage(QWidget* page, CessionControls& c) {
  forms::PageBuilder b(page);
  p1Fields(b, c, {34, 35});
  comboField(b, c, cessionbox::kTransfereeEconomy);
  p1Fields(b, c, {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 52, 53, 54});
  const QRectF day = rectOf(kCessionP1, cessionbox::kSignDay);
  b.label(QStringLiteral("日"), day.right() + 20, day.y(), 260);
  // The hidden box of the design that shows the whole 主管签字时间.
  auto* whole = b.line(0, 0, 1000, QStringLiteral("主管签字时间"));
  whole->setText(QStringLiteral("2002/1/1"));
  whole->hide();
  // Stored by hand because p1Fields does not create this box; being in the array, it is read by
  // CessionTexts::of and emptied by Clear_Text.
  c.p1DATA[cessionbox::kSignDate] = whole;
  p1Fields(b, c, {cessionbox::kAuthorityOpinion, cessionbox::kApprovalTime});
}

// 审批表: the approval sheet with its buttons.
void buildApprovalPage(QWidget* page, CessionControls& c) {
  forms::PageBuilder b(page);
  for (const int index : {cessionbox::kApprovalNo, cessionbox::kTransferorCopy, cessionbox::kMineName,
                          cessionbox::kTransfereeCopy, cessionbox::kAcceptanceDate, cessionbox::kReviewOpinion,
                          cessionbox::kReviewer, cessionbox::kIssuer, cessionbox::kRechecker, cessionbox::kAuditor,
                          cessionbox::kIssueYear, cessionbox::kIssueMonth, cessionbox::kIssueDay})
    c.SPdata[size_t(index)] = b.field(cessionFields(), kCessionSp, index);
  const QRectF day = rectOf(kCessionSp, cessionbox::kIssueDay);
  b.label(QStringLiteral("日"), day.right() + 20, day.y(), 260);
  forms::setBoxText(c.SPdata[cessionbox::kAcceptanceDate], QStringLiteral("    年  月  日"));
  forms::setBoxText(c.SPdata[cessionbox::kApprovalNo], kApprovalNumberDesign);
  // Both button rows hang from the bottom of the issue day box: x is 200, 1650, 3100 and 4550, and
  // the second row lies 450 lower.
  const double row = day.bottom() + 200;
  const char16_t* captions[] = {u"编辑批复", u"打印批复", u"打印责任书", u"办理完成"};
  for (int i = 0; i < 4; ++i) {
    c.Command1[size_t(i)] = b.button(QString::fromUtf16(captions[i]), 200 + i * 1450, row, 1300);
    c.Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
  }
  const char16_t* fees[] = {u"价款", u"收据"};
  for (int i = 0; i < 2; ++i) {
    c.Command_JKSJ[size_t(i)] = b.button(QString::fromUtf16(fees[i]), 200 + i * 1450, row + 450, 1300);
    c.Command_JKSJ[size_t(i)]->setObjectName(QStringLiteral("Command_JKSJ(%1)").arg(i));
  }
}

}  // namespace

void buildCessionPages(forms::RegShell& shell, const std::array<QWidget*, 4>& pages, CessionControls& c) {
  buildFirstPage(shell, pages[0], c);
  forms::setBoxText(c.p1DATA[cessionbox::kNoticeNo], kNoticeNumberDesign);
  buildSecondPage(pages[1], c);
  buildApprovalPage(pages[2], c);
  // The range boxes come back through the callback, which files them by index in bgDATA; entries
  // for which it is not called stay null.
  areapage::build(pages[3], cessionFields(),
                  {kCessionBg, cessionbox::kRangeUpperDepth, cessionbox::kRangeLowerDepth, cessionbox::kRangeArea,
                   cessionbox::kRangeUseFee},
                  rectOf(kCessionGrid, 0), c.area(), [&c](int index, QWidget* box) { c.bgDATA[size_t(index)] = box; });
}

// The loops run over the box arrays, so the text arrays need at least 58, 13 and 18 entries. Equal
// indexes let printTexts use the same cessionbox constants on texts as on widgets.
CessionTexts CessionTexts::of(const CessionBoxes& boxes) {
  CessionTexts texts;
  for (size_t i = 0; i < boxes.p1DATA.size(); ++i) texts.p1[i] = forms::boxText(boxes.p1DATA[i]);
  for (size_t i = 0; i < boxes.SPdata.size(); ++i) texts.sp[i] = forms::boxText(boxes.SPdata[i]);
  for (size_t i = 0; i < boxes.bgDATA.size(); ++i) texts.bg[i] = forms::boxText(boxes.bgDATA[i]);
  return texts;
}

}  // namespace registration
