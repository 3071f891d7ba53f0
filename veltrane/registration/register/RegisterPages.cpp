/*
 * Creates the widgets of the registration screen's pages and stores their pointers in the arrays
 * of RegisterControls, under the indexes that the field table uses. Boxes take their place and
 * texts from the table, while unit labels, review copies and buttons are mostly placed by numbers
 * written here, in twips. buildRegisterPages() runs the page builders one after another; the
 * accessors at the top read the same arrays and so are useful only after it. The approval page
 * works through a struct of references and a table passed in, which lets other case screens build
 * it into their own arrays.
 */
#include "veltrane/registration/register/RegisterPages.h"

#include "common/core/db/Connection.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/CodedCombo.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

// Defined here, like the destructor, because the unique_ptr member needs the complete CoordGrid
// type, which the header only declares.
RegisterControls::RegisterControls() = default;

forms::AreaPageControls RegisterControls::area() {
  // Filled by position. Grid_Graph1 is a unique_ptr and cannot be copied, so the result refers to
  // this object's member and must not outlive it.
  return {Grid_Graph1, grid, ZFRAME2, CALCOM, GRPHCOM, AREACOM};
}
RegisterControls::~RegisterControls() = default;

forms::CodedCombo* RegisterControls::combo(int index) const {
  // The unchecked cast holds because codedCombo() below puts nothing but CodedCombo objects into
  // Combo1. Storing another kind of list there would make it undefined.
  return static_cast<forms::CodedCombo*>(Combo1[size_t(index)]);
}

QLineEdit* RegisterControls::line(int index) const {
  // The result is also nullptr while the box has not been built, so callers need to test it.
  return qobject_cast<QLineEdit*>(p1DATA[size_t(index)]);
}
QString RegisterControls::p1(int index) const {
  // Goes through boxText() rather than line(), since not every box in p1DATA is a single-line
  // edit.
  return forms::boxText(p1DATA[size_t(index)]);
}
QString RegisterControls::sp(int index) const {
  return forms::boxText(SPdata[size_t(index)]);
}

namespace {

constexpr double kRow = 360;  // row pitch of the single-line rows of the review copies (twips)
// Row 0 starts at 120 and row 7 at 120 + 7 * 360 = 2640. Unit labels use this too, so moving a box
// in the field table does not move its unit along with it.
double rowY(int row) {
  return 120 + row * kRow;
}

// The boxes of field-table rows, each where its row says, in the order given (the tab order).
void p1Fields(forms::PageBuilder& b, RegisterControls& c, std::initializer_list<int> boxes) {
  // Each index needs a row under p1DATA in the field table. The stored pointer is what p1(),
  // line() and the record's procedures work with later.
  for (const int index : boxes) c.p1DATA[size_t(index)] = b.field(registerFields(), kP1Array, index);
}

/// The coded list Combo1(index) with its caption, where its field-table row says.
void codedCombo(forms::PageBuilder& b, RegisterControls& c, int index, forms::CodedCombo::Kind kind) {
  // The result of find() is dereferenced directly, so the index must have a Combo1 row.
  const forms::FieldSpec& field = *registerFields().find(kComboArray, index);
  b.fieldCaption(registerFields(), kComboArray, index);
  // The page is the Qt parent and deletes the list; Combo1 only points to it.
  auto* combo = new forms::CodedCombo(kind, b.page());
  combo->setToolTip(field.toolTip);
  forms::PageBuilder::place(combo, field.rect);
  c.Combo1[size_t(index)] = combo;
}

QLabel* unitLabel(forms::PageBuilder& b, const QString& text, double x, double y, double w) {
  return b.label(text, x, y, w, forms::PageBuilder::kRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
}

// 第一页: the applicant, the mine, economic data, reserves, the mineral and the district.
void buildApplicationPage(forms::RegShell& shell, QWidget* page, RegisterControls& c) {
  forms::PageBuilder b(page);
  using Kind = forms::CodedCombo::Kind;

  p1Fields(b, c,
           {appbox::kApplicant, appbox::kLegalPerson, appbox::kAddress, appbox::kPostcode, appbox::kMineName,
            appbox::kPhone});
  codedCombo(b, c, 0, Kind::TypedOrChosen);
  codedCombo(b, c, 3, Kind::TypedOrChosen);
  p1Fields(b, c, {appbox::kAuthority, appbox::kApprovalNo, appbox::kInvestment});
  // Built between the two amounts so that the tab key goes from 投资额 to its unit and then on to
  // 注册资金 and its unit.
  codedCombo(b, c, 1, Kind::TypedOrChosen);
  p1Fields(b, c, {appbox::kCapital});
  codedCombo(b, c, 2, Kind::TypedOrChosen);
  p1Fields(b, c, {appbox::kBank, appbox::kFiller, appbox::kServiceYears});
  unitLabel(b, QStringLiteral("年"), 3300, rowY(7), 350);
  p1Fields(b, c, {appbox::kDesignScale});
  // Kept, unlike the fixed 年 label above, because this unit belongs to the values that
  // copyToReview() repeats on the review page.
  c.scaleUnit = unitLabel(b, kDesignScaleUnit, 6800, rowY(7), 900);

  // The mineral box with its drop button at its right.
  c.Label1_26 = b.fieldCaption(registerFields(), kMineralBox, 0);
  const QRectF mineralBox = registerFields().find(kMineralBox, 0)->rect;
  // QRectF::right() is x plus width, so the button touches the box: with a box from 1200 that is
  // 2700 wide, it covers 3900 to 4200.
  c.mineral = new forms::MineralEntry(shell.mainConn(), shell.mineralCache(), page, mineralBox,
                                      QRectF(mineralBox.right(), mineralBox.y(), 300, forms::PageBuilder::kRowHeight));
  // The entry creates the box itself. KCDM must point to that same widget so that the record reads
  // what the entry shows.
  c.KCDM = c.mineral->box();
  p1Fields(b, c, {appbox::kOtherMinerals});

  // The district button stands in front of 所在行政区 in place of a caption.
  c.Command3 = b.button(QStringLiteral("所在政区>>"), 110, rowY(9) - 30, 1200, 360);
  p1Fields(b, c, {appbox::kDistrict, appbox::kTotalReserves});
  c.reserveUnit = unitLabel(b, kReservesUnit, 6800, rowY(9), 900);

  p1Fields(b, c, {appbox::kGeologyReport, appbox::kProvenReserves, appbox::kDesignReserves});
  // Must come after the district box has been built a few lines up: the picker is handed that box,
  // and the pointer would still be null before.
  c.TreeView1 = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.p1DATA[appbox::kDistrict]),
                                          shell.unitCode(), page);
}

// 第二页: mining and dressing, grades and recovery, products, acquisition and price disposal.
void buildTechnicalPage(QWidget* page, RegisterControls& c) {
  forms::PageBuilder b(page);
  using Kind = forms::CodedCombo::Kind;

  codedCombo(b, c, 4, Kind::TypedOrChosen);
  codedCombo(b, c, 5, Kind::TypedOrChosen);
  p1Fields(b, c, {appbox::kMiningProcess, appbox::kRecoveryRate});
  unitLabel(b, QStringLiteral("%"), 6180, rowY(1), 300);
  p1Fields(b, c, {appbox::kDilutionRate});
  unitLabel(b, QStringLiteral("%"), 2880, rowY(2), 300);
  p1Fields(b, c, {appbox::kDressingRecovery});
  unitLabel(b, QStringLiteral("%"), 6180, rowY(2), 300);
  // This list and the next accept only listed values. A choice in Combo1(6) makes Combo1_Click()
  // open or close the licence and price boxes, which a free text could not decide.
  codedCombo(b, c, 6, Kind::ListOnly);
  codedCombo(b, c, 7, Kind::ListOnly);
  p1Fields(b, c, {appbox::kExplorationLicence, appbox::kPriceDue});
  unitLabel(b, QStringLiteral("万元"), 6180, rowY(4), 450);

  p1Fields(b, c,
           {appbox::kOreGrade, appbox::kCoRecovery, appbox::kFinalProduct, appbox::kExplorationAcquisition,
            appbox::kPriceDisposalWay});
}

}  // namespace

// 审批表: the summary of the application, the review texts, the dates and the case's commands.
void buildApprovalPage(QWidget* page, const forms::FieldTable& fields, const ApprovalPageBoxes& c) {
  forms::PageBuilder b(page);
  // The struct is const but its members are references, so these assignments land in the calling
  // screen's own array.
  auto& s = c.SPdata;
  const auto spFields = [&](forms::PageBuilder& builder, const ApprovalPageBoxes& boxes,
                            std::initializer_list<int> indices) {
    // Takes rows from the table passed in, not from registerFields(), so a screen that shares this
    // page must have an SPdata row for each index used below.
    for (const int index : indices) boxes.SPdata[size_t(index)] = builder.field(fields, kSpArray, index);
  };
  struct Column {
    double labelX, labelW, boxX, boxW;
  };
  // The two columns fit side by side: left boxes run from 1200 to 3900, right captions from 3950
  // to 4900 and right boxes from 4950 to 7200.
  const Column left{60, 1100, 1200, 2700};
  const Column right{3950, 950, 4950, 2250};
  // The locked boxes repeat page-1 values; the clerk does not type into them. They hold no column.
  auto locked = [&](const Column& col, int row, const QString& caption, const QString& tip, double width = 0) {
    b.label(caption, col.labelX, rowY(row), col.labelW);
    // A width of 0 stands for the column's normal box width.
    QLineEdit* box = b.line(col.boxX, rowY(row), width > 0 ? width : col.boxW, tip);
    forms::lockBox(box);
    return box;
  };

  s[approvalbox::kHolder] = locked(left, 0, QStringLiteral("采矿权人"), QStringLiteral("采矿权人"));
  s[approvalbox::kEconomicType] = locked(right, 0, QStringLiteral("经济类型"), QStringLiteral("经济类型"));
  // 6000 wide from 1200 ends at 7200, the right edge of the second column, so this row has no room
  // for another box.
  s[approvalbox::kAddress] = locked(left, 1, QStringLiteral("地   址"), QStringLiteral("地址"), 6000);
  s[approvalbox::kMineName] = locked(left, 2, QStringLiteral("矿山名称"), QStringLiteral("矿区名称"));
  s[approvalbox::kMiningMethod] = locked(right, 2, QStringLiteral("开采方式"), QStringLiteral("开采方式"));
  s[approvalbox::kMineral] = locked(left, 3, QStringLiteral("开采矿种"), QStringLiteral("开采矿种"));
  s[approvalbox::kScale] = locked(right, 3, QStringLiteral("生产规模"), QStringLiteral("生产规模"), 1500);
  // The narrowed scale box ends at 6450 and its unit starts at 6480. The pointer is kept because
  // the unit is copied from page 1 together with the number.
  c.reviewScaleUnit = unitLabel(b, kDesignScaleUnit, right.boxX + 1530, rowY(3), 800);
  s[approvalbox::kArea] = locked(left, 4, QStringLiteral("矿区面积"), QStringLiteral("矿区面积"), 1800);
  unitLabel(b, QStringLiteral("平方公里"), left.boxX + 1830, rowY(4), 850);
  // 开采深度 upper 至 lower, as the licence and the printed tables give the range.
  s[size_t(c.depth.upper)] = locked(right, 4, QStringLiteral("开采深度"), QStringLiteral("开采深度"), 800);
  // Fills the gap between the depth boxes exactly: the upper ends at 5750, this label takes 280,
  // and the lower starts at 6030.
  b.label(QStringLiteral("至"), right.boxX + 800, rowY(4), 280, forms::PageBuilder::kRowHeight, Qt::AlignCenter);
  QLineEdit* lowerDepth = b.line(right.boxX + 1080, rowY(4), 800, QStringLiteral("开采深度"));
  forms::lockBox(lowerDepth);
  // The slot depends on the screen. By default the lower depth is SPdata(19) and the upper
  // SPdata(21), but with kRightCaseDepthBoxes SPdata(19) is the upper one, so code reading these
  // boxes must know which layout was built.
  s[size_t(c.depth.lower)] = lowerDepth;
  unitLabel(b, QStringLiteral("米"), right.boxX + 1900, rowY(4), 300);

  spFields(b, c, {approvalbox::kAcceptanceDate, approvalbox::kLicenceNo});
  spFields(b, c, {approvalbox::kValidPeriod});
  // Placed at 2030 by number, so it matches the period box only while the table keeps that box in
  // row 6 and ending before 2030.
  unitLabel(b, QStringLiteral("年"), left.boxX + 830, rowY(6), 300);
  // 签发日期: year, month and day, each followed by its unit.
  const std::pair<int, const char16_t*> dateParts[] = {
      {approvalbox::kIssueYear, u"年"}, {approvalbox::kIssueMonth, u"月"}, {approvalbox::kIssueDay, u"日"}};
  for (const auto& [index, unit] : dateParts) {
    spFields(b, c, {index});
    // Here the unit follows the table: it starts 20 after the box's right edge, so moving a date
    // box moves its unit too.
    const QRectF box = fields.find(kSpArray, index)->rect;
    unitLabel(b, QString::fromUtf16(unit), box.right() + 20, box.y(), 250);
  }
  spFields(b, c, {approvalbox::kValidFrom, approvalbox::kValidTo});

  // The review texts; the box captioned 审核： holds 复核 and the one captioned 复核： holds 审核.
  spFields(b, c,
           {approvalbox::kReviewOpinion, approvalbox::kReviewer, approvalbox::kIssuer, approvalbox::kRechecker,
            approvalbox::kAuditor});

  const QString commands[4] = {QStringLiteral("打印责任书"), QStringLiteral("配许可证号"), QStringLiteral("打印许可证"),
                               QStringLiteral("办理完成")};
  for (int i = 0; i < 4; ++i) {
    // The buttons start at 300, 2000, 3700 and 5400 with gaps of 200. The position in the texts
    // above is the Command1 index, so reordering them would change which command a click runs.
    c.Command1[size_t(i)] = b.button(commands[i], 300 + i * 1700, 5560, 1500, 400);
    c.Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
  }
  // Index 0 is 价款 and 1 is 收据, the meaning Command_JKSJ_Click() gives its argument. The pair
  // stands below the second and third command buttons.
  c.Command_JKSJ[0] = b.button(QStringLiteral("价款"), 2000, 6160, 1500, 400);
  c.Command_JKSJ[1] = b.button(QStringLiteral("收据"), 3700, 6160, 1500, 400);
  // The summary boxes go by their names as the table's boxes do.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] && s[i]->objectName().isEmpty()) s[i]->setObjectName(forms::boxName(kSpArray, int(i)));
}

void buildRegisterPages(forms::RegShell& shell, const std::array<QWidget*, 4>& pages, RegisterControls& c) {
  buildApplicationPage(shell, pages[0], c);
  buildTechnicalPage(pages[3], c);
  // The coordinate page is built elsewhere and returns its p1DATA boxes through the callback,
  // which files them under their index so that p1() and the record find them. The four box indexes
  // go by position: upper depth, lower depth, area, fee.
  areapage::build(pages[1], registerFields(),
                  {kP1Array, appbox::kUpperDepth, appbox::kLowerDepth, appbox::kArea, appbox::kUseFee},
                  registerFields().find(kGridBox, 0)->rect, c.area(),
                  [&c](int index, QWidget* box) { c.p1DATA[size_t(index)] = box; });
  // The depth member is left out, so the new registration's default applies: SPdata(21) upper,
  // SPdata(19) lower.
  buildApprovalPage(pages[2], registerFields(), {c.SPdata, c.reviewScaleUnit, c.Command1, c.Command_JKSJ});
}

}  // namespace registration
