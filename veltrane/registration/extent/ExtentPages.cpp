/*
 * Creates the widgets of both pages and stores them in the controls structure that the screen and
 * its record work with. Positions come from the field table, and buttons and unit labels are
 * placed relative to the boxes they serve. The pages must be built before a record is made from
 * the controls, since the record keeps its own copy of the pointers.
 */
#include "veltrane/registration/extent/ExtentPages.h"

#include "forms/frame/BoxAccess.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/extent/ExtentFields.h"
#include "veltrane/registration/register/RegisterPages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

namespace {

// Qt's default Tab order follows the order of creation, so the sequence of these calls is also the
// path of the keyboard through the page.
void yxFields(forms::PageBuilder& b, ExtentControls& c, std::initializer_list<int> boxes) {
  for (const int index : boxes) c.yxDATA[size_t(index)] = b.field(extentFields(), kYxArray, index);
}

// The page owns the holder. Being an ordinary line edit, it is read and set like the visible
// boxes.
QLineEdit* hiddenHolder(QWidget* page, const QString& name) {
  auto* box = new QLineEdit(page);
  box->setObjectName(name);
  box->hide();
  return box;
}

// 第一页: the holder, the former licence with 调库 and its validity, the economic type, the scale, the
// district and the reasons.
void buildApplicationPage(forms::RegShell& shell, QWidget* page, ExtentControls& c) {
  forms::PageBuilder b(page);
  yxFields(b, c,
           {extentbox::kApplicant, extentbox::kLegalPerson, extentbox::kAddress, extentbox::kPostcode,
            extentbox::kMineName, extentbox::kPhone, extentbox::kFormerLicence});
  // The result of find is used unchecked, so the field table must contain this row.
  const QRectF licence = extentFields().find(kYxArray, extentbox::kFormerLicence)->rect;
  // Starting 30 above the box and 360 high, the button is centred on a box 300 high.
  c.Command3 = b.button(QStringLiteral("调库"), licence.right() + 30, licence.y() - 30, 620, 360);
  c.Command3->setObjectName(QStringLiteral("Command3"));
  yxFields(b, c, {extentbox::kValidFrom, extentbox::kValidTo});
  const forms::FieldSpec& economic = *extentFields().find(kExtentEconomicCombo, 0);
  b.fieldCaption(extentFields(), kExtentEconomicCombo, 0);
  // Built by hand rather than through yxFields, because it belongs to no box array; the table
  // still supplies its place and tool tip.
  c.Combo1 = b.combo(economic.rect.x(), economic.rect.y(), economic.rect.width(), true, economic.toolTip);
  c.Combo1->setObjectName(kExtentEconomicCombo);
  forms::installEnterAsTab(c.Combo1);
  yxFields(b, c, {extentbox::kFiller, extentbox::kScale});
  const QRectF scale = extentFields().find(kYxArray, extentbox::kScale)->rect;
  c.scaleUnit = b.label(kDesignScaleUnit, scale.right() + 30, scale.y(), 900, forms::PageBuilder::kRowHeight,
                        Qt::AlignLeft | Qt::AlignVCenter);
  const QRectF district = extentFields().find(kYxArray, extentbox::kDistrict)->rect;
  c.Command4 = b.button(QStringLiteral("所在政区>>"), 110, district.y() - 30, 1200, 360);
  yxFields(b, c, {extentbox::kDistrict, extentbox::kReason, extentbox::kReserves});
  c.KCDM = hiddenHolder(page, QStringLiteral("KCDM"));
  c.other_KC = hiddenHolder(page, QStringLiteral("other_KC"));
  // The picker needs the district box, so it is created after that field.
  c.TreeView1 = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.yxDATA[extentbox::kDistrict]),
                                          shell.unitCode(), page);
}

}  // namespace

void buildExtentPages(forms::RegShell& shell, const std::array<QWidget*, 2>& pages, ExtentControls& c) {
  buildApplicationPage(shell, pages[0], c);
  buildApprovalPage(pages[1], extentFields(),
                    {c.SPdata, c.reviewScaleUnit, c.Command1, c.Command_JKSJ, approvalpage::kRightCaseDepthBoxes});
}

// Takes a snapshot of the texts under the same indexes as the boxes, so the checks can work on
// plain strings without widgets.
ExtentTexts ExtentTexts::of(const ExtentBoxes& boxes) {
  ExtentTexts texts;
  for (size_t i = 0; i < boxes.yxDATA.size(); ++i) texts.yx[i] = forms::boxText(boxes.yxDATA[i]);
  for (size_t i = 0; i < boxes.SPdata.size(); ++i) texts.sp[i] = forms::boxText(boxes.SPdata[i]);
  return texts;
}

}  // namespace registration
