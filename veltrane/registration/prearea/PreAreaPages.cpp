/*
 * Lays out the three pages of the delineation screen and gathers the created widgets in one
 * PreAreaControls. buildPreAreaPages() fills p1DATA from two places: the application page directly
 * and the area page through a callback. Field boxes take their rectangle from the table of
 * preAreaFields(), while buttons and unit labels are placed by offsets written here.
 * PreAreaTexts::of() later reads the same two arrays back as plain texts, index for index.
 */
#include "veltrane/registration/prearea/PreAreaPages.h"

#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/prearea/PreAreaFields.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

// Both are defined here and not in the header because the unique_ptr to CoordGrid needs the
// complete class to delete it, and the header only forward-declares it.
PreAreaControls::PreAreaControls() = default;
PreAreaControls::~PreAreaControls() = default;

// Grid_Graph1 is a unique_ptr and cannot be copied, so the result refers to the member itself. The
// PreAreaControls object must therefore outlive any use of the returned struct.
forms::AreaPageControls PreAreaControls::area() {
  return {Grid_Graph1, grid, ZFRAME2, CALCOM, GRPHCOM, AREACOM};
}

PreAreaTexts PreAreaTexts::of(const PreAreaBoxes& boxes) {
  PreAreaTexts texts;
  for (size_t i = 0; i < boxes.p1DATA.size(); ++i) texts.p1[i] = forms::boxText(boxes.p1DATA[i]);
  for (size_t i = 0; i < boxes.SPdata.size(); ++i) texts.sp[i] = forms::boxText(boxes.SPdata[i]);
  return texts;
}

namespace {

const forms::FieldTable& fields() {
  return preAreaFields();
}

// Unless it is set elsewhere, Qt's tab order follows the order in which widgets are created, so
// the order of the indexes and of these calls matters as well as their content.
void p1Fields(forms::PageBuilder& b, PreAreaControls& c, std::initializer_list<int> boxes) {
  for (const int index : boxes) c.p1DATA[size_t(index)] = b.field(fields(), kPreAreaP1, index);
}

QLabel* unitLabel(forms::PageBuilder& b, const QString& text, const QRectF& box, double w) {
  return b.label(text, box.right() + 30, box.y(), w, forms::PageBuilder::kRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
}

// 第一页: the applicant, the planned mine with its mineral and reserves, the reservation period, the
// approving authority, the district and the linked licence.
void buildApplicationPage(forms::RegShell& shell, QWidget* page, PreAreaControls& c) {
  forms::PageBuilder b(page);
  p1Fields(
      b, c,
      {preareabox::kApplicant, preareabox::kPhone, preareabox::kAddress, preareabox::kPostcode, preareabox::kZoneName});

  c.mineralCaption = b.fieldCaption(fields(), kMineralBox, 0);
  // The result of find() is dereferenced at once here and below, so the field table must hold an
  // entry for each box looked up this way.
  const QRectF mineralBox = fields().find(kMineralBox, 0)->rect;
  c.mineral = new forms::MineralEntry(shell.mainConn(), shell.mineralCache(), page, mineralBox,
                                      QRectF(mineralBox.right(), mineralBox.y(), 300, forms::PageBuilder::kRowHeight));
  c.KCDM = c.mineral->box();

  p1Fields(b, c, {preareabox::kPlannedScale, preareabox::kLegalPerson});
  // The label is kept in the controls because its text changes with the mineral; the text given
  // here is only the starting value. The period's "年" below is fixed and is not kept.
  c.scaleUnit =
      unitLabel(b, QStringLiteral("万吨/年"), fields().find(kPreAreaP1, preareabox::kPlannedScale)->rect, 900);
  p1Fields(b, c,
           {preareabox::kPlannedCapacity, preareabox::kGeologicalReserves, preareabox::kMineableReserves,
            preareabox::kPeriod, preareabox::kValidFrom, preareabox::kValidTo});
  unitLabel(b, QStringLiteral("年"), fields().find(kPreAreaP1, preareabox::kPeriod)->rect, 300);
  p1Fields(b, c, {preareabox::kAuthority, preareabox::kApprovalNo, preareabox::kOtherMinerals});

  const QRectF district = fields().find(kPreAreaP1, preareabox::kDistrict)->rect;
  // The button starts 1250 left of the district box and is 1200 wide, which leaves a gap of 50
  // before the box.
  c.Command4 = b.button(QStringLiteral("所在政区>>"), district.x() - 1250, district.y() - 30, 1200, 360);
  p1Fields(b, c, {preareabox::kDistrict, preareabox::kLicenceNo});
  const QRectF licence = fields().find(kPreAreaP1, preareabox::kLicenceNo)->rect;
  c.Command3 = b.button(QStringLiteral("调库"), licence.right() + 30, licence.y() - 30, 620, 360);
  c.Command3->setObjectName(QStringLiteral("Command3"));

  // The archive number of the linked right is kept in a box the clerk does not see.
  c.p1DATA[preareabox::kArchiveNo] = b.line(0, 0, 100, fields().toolTip(kPreAreaP1, preareabox::kArchiveNo));
  // Hidden but still a member of p1DATA, so it is read, cleared and watched for changes like the
  // visible boxes.
  c.p1DATA[preareabox::kArchiveNo]->setVisible(false);

  const forms::FieldSpec& method = *fields().find(kAcquisitionCombo, 0);
  b.fieldCaption(fields(), kAcquisitionCombo, 0);
  c.KnCOM = b.combo(method.rect.x(), method.rect.y(), method.rect.width(), false, method.toolTip);
  c.KnCOM->setObjectName(kAcquisitionCombo);
  forms::installEnterAsTab(c.KnCOM);
  p1Fields(b, c, {preareabox::kExplorationLicence, preareabox::kTotalReserves});
  c.reserveUnit =
      unitLabel(b, QStringLiteral("万吨"), fields().find(kPreAreaP1, preareabox::kTotalReserves)->rect, 600);

  // Built after the district box because it takes that box's pointer. The cast gives null unless
  // the field table made the box a QLineEdit.
  c.TreeView1 = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.p1DATA[preareabox::kDistrict]),
                                          shell.unitCode(), page);
}

// 审批表: the sign-off texts, the two locked copies of page-1 values, the review opinion, the dates
// and the case's buttons.
void buildApprovalPage(QWidget* page, PreAreaControls& c) {
  forms::PageBuilder b(page);
  for (const int index :
       {preareabox::kIssuer, preareabox::kRechecker, preareabox::kAuditor, preareabox::kReviewer,
        preareabox::kReviewApplicant, preareabox::kReviewZoneName, preareabox::kReviewOpinion,
        preareabox::kAcceptanceDate, preareabox::kIssueYear, preareabox::kIssueMonth, preareabox::kIssueDay})
    c.SPdata[size_t(index)] = b.field(fields(), kPreAreaSp, index);
  const QRectF day = fields().find(kPreAreaSp, preareabox::kIssueDay)->rect;
  unitLabel(b, QStringLiteral("日"), day, 300);
  c.Command1[0] = b.button(QStringLiteral("打  印"), 5800, 4200, 1200);
  c.Command1[2] = b.button(QStringLiteral("办理完成"), 5800, 4700, 1200);
  // Slot 1 of Command1 stays null, so loops over the array must name 0 and 2, as this one does.
  for (const int index : {0, 2}) c.Command1[size_t(index)]->setObjectName(QStringLiteral("Command1(%1)").arg(index));
}

}  // namespace

void buildPreAreaPages(forms::RegShell& shell, const std::array<QWidget*, 3>& pages, PreAreaControls& c) {
  buildApplicationPage(shell, pages[0], c);
  // The area page creates its own boxes and hands each back with its p1DATA index. The last entry,
  // -1, stands for a box this screen does not have, and the callback drops negative indexes before
  // they could be used as an array position.
  areapage::build(pages[1], fields(),
                  {kPreAreaP1, preareabox::kUpperDepth, preareabox::kLowerDepth, preareabox::kArea, -1},
                  fields().find(kGridBox, 0)->rect, c.area(), [&c](int index, QWidget* box) {
                    if (index >= 0) c.p1DATA[size_t(index)] = box;
                  });
  buildApprovalPage(pages[2], c);
}

}  // namespace registration
