/*
 * Places the rows that the application pages of the kinds share and notes each created widget in
 * RewriteControls. Positions come from the field table by array name and index; buttons and unit
 * labels are set relative to the rectangle found there. The call order matters twice: creation
 * order gives the tab order, and districtPicker takes the district box out of p1DATA, so fields
 * must have placed that box before.
 */
#include "veltrane/registration/casescreen/RewriteControls.h"

#include "forms/frame/CoordGrid.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/FieldTable.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

// Constructor and destructor are defined here because the header only forward-declares CoordGrid,
// and the unique_ptr that owns the grid needs the complete type to destroy it.
RewriteControls::RewriteControls() = default;
RewriteControls::~RewriteControls() = default;

// Grid_Graph1 is a unique_ptr and cannot be copied, so it is handed over by reference; these
// controls must outlive the returned value.
forms::AreaPageControls RewriteControls::area() {
  return {Grid_Graph1, grid, ZFRAME2, CALCOM, GRPHCOM, AREACOM};
}

namespace rewritepages {

void fields(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, RewriteControls& c,
            std::initializer_list<int> boxes) {
  // Each index is both the field table's key and the slot in p1DATA, so it must lie between 0 and
  // 20.
  for (const int index : boxes) c.p1DATA[size_t(index)] = b.field(table, array, index);
}

void holderAndLicence(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, int legalPerson,
                      RewriteControls& c) {
  fields(b, table, array, c,
         {holderbox::kApplicant, legalPerson, holderbox::kAddress, holderbox::kPostcode, holderbox::kMineName,
          holderbox::kPhone, formerbox::kFormerLicence});
  // The table must place the former licence under this array, since its rectangle positions the
  // button: 30 units to the right of the box and 30 above its top.
  const QRectF licence = table.find(array, formerbox::kFormerLicence)->rect;
  c.Command3 = b.button(QStringLiteral("调库"), licence.right() + 30, licence.y() - 30, 620, 360);
  c.Command3->setObjectName(QStringLiteral("Command3"));
}

QComboBox* list(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, bool editable) {
  // A list is entry 0 of its own array, which must exist in the table; the array name also becomes
  // the object name.
  const forms::FieldSpec& field = *table.find(array, 0);
  b.fieldCaption(table, array, 0);
  QComboBox* combo = b.combo(field.rect.x(), field.rect.y(), field.rect.width(), editable, field.toolTip);
  combo->setObjectName(array);
  forms::installEnterAsTab(combo);
  return combo;
}

void scaleUnit(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, int scale,
               const QString& unit, RewriteControls& c) {
  const QRectF box = table.find(array, scale)->rect;
  c.scaleUnit =
      b.label(unit, box.right() + 30, box.y(), 900, forms::PageBuilder::kRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
}

void districtButton(forms::PageBuilder& b, const forms::FieldTable& table, const QString& array, int district,
                    RewriteControls& c) {
  const QRectF box = table.find(array, district)->rect;
  c.Command4 = b.button(QStringLiteral("所在政区>>"), 110, box.y() - 30, 1200, 360);
}

void districtPicker(forms::RegShell& shell, QWidget* page, int district, RewriteControls& c) {
  // The cast yields null for a box that is not a QLineEdit or has not been created yet, so the
  // district box must be a single-line box already in p1DATA.
  c.TreeView1 = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.p1DATA[size_t(district)]),
                                          shell.unitCode(), page);
}

}  // namespace rewritepages

}  // namespace registration
