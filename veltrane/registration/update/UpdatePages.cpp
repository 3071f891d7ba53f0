/*
 * Creates the widgets of the three pages at the places the field table gives and stores their
 * pointers in UpdateControls. The application page is built here, while shared builders make the
 * area and approval pages and fill the same structure. ChangeRecord takes a copy of the box
 * pointers, so the pages have to be built before the record is made from them.
 */
#include "veltrane/registration/update/UpdatePages.h"

#include "forms/frame/CoordGrid.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/register/RegisterPages.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

// Constructor and destructor are defined here, where CoordGrid is a complete type; the header only
// declares it, and the unique_ptr needs the full type to delete the grid.
UpdateControls::UpdateControls() = default;

// Grid_Graph1 cannot be copied, so the bundle refers to the member itself and must not outlive
// this object.
forms::AreaPageControls UpdateControls::area() {
  return {Grid_Graph1, grid, ZFRAME2, CALCOM, GRPHCOM, AREACOM};
}
UpdateControls::~UpdateControls() = default;

namespace {

// Qt's default tab order follows the creation of the widgets, so the order of the indexes, and of
// the calls in buildApplicationPage, shapes how the user moves through the page.
void bgFields(forms::PageBuilder& b, UpdateControls& c, std::initializer_list<int> boxes) {
  for (const int index : boxes) c.bgDATA[size_t(index)] = b.field(updateFields(), kBgArray, index);
}

// The array must have a row with index 0 in the field table, as the result of find is used
// unchecked.
QComboBox* listOf(forms::PageBuilder& b, const QString& array, bool editable) {
  const forms::FieldSpec& field = *updateFields().find(array, 0);
  b.fieldCaption(updateFields(), array, 0);
  QComboBox* combo = b.combo(field.rect.x(), field.rect.y(), field.rect.width(), editable, field.toolTip);
  combo->setObjectName(array);
  forms::installEnterAsTab(combo);
  return combo;
}

QLabel* unitLabel(forms::PageBuilder& b, const QString& text, double x, double y, double w) {
  return b.label(text, x, y, w, forms::PageBuilder::kRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
}

// 第一页: the holder, the former licence with 调库, the kinds of change, the mineral and method, the
// district and the reasons.
void buildApplicationPage(forms::RegShell& shell, QWidget* page, UpdateControls& c) {
  forms::PageBuilder b(page);
  bgFields(b, c,
           {updatebox::kApplicant, updatebox::kLegalPerson, updatebox::kAddress, updatebox::kPostcode,
            updatebox::kMineName, updatebox::kPhone, updatebox::kFormerLicence});
  const QRectF licence = updateFields().find(kBgArray, updatebox::kFormerLicence)->rect;
  c.Command3 = b.button(QStringLiteral("调库"), licence.right() + 30, licence.y() - 30, 620, 360);
  c.Command3->setObjectName(QStringLiteral("Command3"));
  c.Combo3 = listOf(b, kEconomicCombo, false);
  bgFields(
      b, c,
      {updatebox::kValidFrom, updatebox::kValidTo, updatebox::kFiller, updatebox::kAuthority, updatebox::kApprovalNo});

  c.mineralCaption = b.fieldCaption(updateFields(), kMineralBox, 0);
  const QRectF mineralBox = updateFields().find(kMineralBox, 0)->rect;
  c.mineral = new forms::MineralEntry(shell.mainConn(), shell.mineralCache(), page, mineralBox,
                                      QRectF(mineralBox.right(), mineralBox.y(), 300, forms::PageBuilder::kRowHeight));
  // The entry creates the mineral box and its button; they are also stored under the record's
  // names so that ChangeRecord can fill and lock them.
  c.KCDM = c.mineral->box();
  c.KCDMcom = c.mineral->dropButton();
  // Editable, unlike the economic type, so that Fill_From_XKZ can show a mining method that is not
  // in the list.
  c.Combo1 = listOf(b, kMethodCombo, true);
  bgFields(b, c, {updatebox::kOtherMinerals, updatebox::kScale});
  const QRectF scale = updateFields().find(kBgArray, updatebox::kScale)->rect;
  c.scaleUnit = unitLabel(b, QStringLiteral("万吨"), scale.right() + 30, scale.y(), 900);

  const QRectF district = updateFields().find(kBgArray, updatebox::kDistrict)->rect;
  c.Command4 = b.button(QStringLiteral("所在政区>>"), 110, district.y() - 30, 1200, 360);
  bgFields(b, c, {updatebox::kDistrict});

  QGroupBox* kinds = b.frame(QStringLiteral("变更内容"), 60, 3420, 7590, 900);
  // The position of a caption is the position of its flag in 变更类型; reordering them would change
  // the meaning of stored rows.
  const char16_t* captions[] = {u"矿山企业名称变更", u"开采主矿种变更", u"开采方式变更", u"矿区范围变更",
                                u"采矿权转让"};
  for (int i = 0; i < 5; ++i) {
    auto* tick = new QCheckBox(QString::fromUtf16(captions[i]), kinds);
    tick->setObjectName(QStringLiteral("Check1(%1)").arg(i));
    // Three ticks to a row: index 4 falls in column 1 of row 1, at x = 150 + 2500 = 2650 and y =
    // 260 + 320 = 580.
    forms::PageBuilder::place(tick, QRectF(150 + (i % 3) * 2500, 260 + (i / 3) * 320, 2300, 300));
    forms::installEnterAsTab(tick);
    c.Check1[size_t(i)] = tick;
  }
  c.Check1[updatebox::kTransferTick]->setEnabled(false);  // only a stored application ticks 采矿权转让
  bgFields(b, c, {updatebox::kReason, updatebox::kReserves});
  // The picker takes the district box, so that box must exist by now; the cast gives null if the
  // box is not a QLineEdit.
  c.TreeView1 = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.bgDATA[updatebox::kDistrict]),
                                          shell.unitCode(), page);
}

}  // namespace

void buildUpdatePages(forms::RegShell& shell, const std::array<QWidget*, 3>& pages, UpdateControls& c) {
  buildApplicationPage(shell, pages[0], c);
  // The depth, area and fee boxes lie on this page but belong to bgDATA, so the callback files
  // each one under its index there.
  areapage::build(pages[1], updateFields(),
                  {kBgArray, updatebox::kUpperDepth, updatebox::kLowerDepth, updatebox::kArea, updatebox::kUseFee},
                  updateFields().find(kGridBox, 0)->rect, c.area(),
                  [&c](int index, QWidget* box) { c.bgDATA[size_t(index)] = box; });
  buildApprovalPage(pages[2], updateFields(),
                    {c.SPdata, c.reviewScaleUnit, c.Command1, c.Command_JKSJ, approvalpage::kRightCaseDepthBoxes});
}

}  // namespace registration
