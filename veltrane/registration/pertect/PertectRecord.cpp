/*
 * Moves one planning area between the screen's boxes and a database row. The constructor binds the
 * ordinary fields to their boxes, and the binder then carries them in both directions. The
 * district and the coordinate grid need their own handling, which Put_Rec and Show_Rec add after
 * the binder's work.
 */
#include "veltrane/registration/pertect/PertectRecord.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/pertect/PertectFields.h"

#include <QComboBox>
#include <QPushButton>

namespace registration {

using recordboxes::setText;
using recordboxes::text;

const QString& PertectRecord::table() {
  static const QString name = schema::kPlanningAreaTable;
  return name;
}

// The box pointers are copied, so the boxes must already exist here and must outlive this object.
PertectRecord::PertectRecord(PertectBoxes boxes, bool dbUpgraded) : mBoxes(std::move(boxes)), mUpgraded(dbUpgraded) {
  // Custom fields stay out of the binder: the district depends on mUpgraded, and the grid is not a
  // text box.
  for (const forms::FieldSpec& field : pertectFields().rows())
    if (field.rule != forms::FieldRule::Custom && field.array == kPertectP1)
      mBinder.bind(mBoxes.p1DATA[size_t(field.index)], field.column, field.kind, field.mask);
}

casestore::CaseDraft PertectRecord::Put_Rec() const {
  casestore::CaseDraft draft;
  mBinder.put(draft, table());
  // Without the upgrade the district is left out of the draft. With it, an empty box writes Null,
  // and a text that gives no number adds nothing to the draft.
  if (mUpgraded) {
    const QString district = text(mBoxes.p1DATA[pertectbox::kDistrict]);
    if (district.isEmpty())
      recordwrites::apply(draft, schema::kDistrict, recordrules::ColumnWrite::null());
    else if (const std::optional<double> number = vb::cDbl(district))
      recordwrites::apply(draft, schema::kDistrict, recordrules::ColumnWrite::of(*number));
  }
  if (mBoxes.grid) recordwrites::applyCoordinates(draft, mBoxes.grid->ZB_String());
  return draft;
}

void PertectRecord::Show_Rec(const db::Record& row) {
  mBinder.show(row);
  // Without the upgrade the box is emptied, so no district of a previously shown area remains.
  setText(mBoxes.p1DATA[pertectbox::kDistrict], mUpgraded ? db::FieldText(row, schema::kDistrict) : QString());
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(db::FieldText(row, schema::kAreaCoords));
    mBoxes.grid->init_grid_graph();
  }
}

void PertectRecord::Clear_Text() {
  for (QWidget* box : mBoxes.p1DATA) setText(box, QString());
  if (mBoxes.grid) {
    mBoxes.grid->setZB_String(QString());
    mBoxes.grid->init_grid_graph();
  }
  if (mBoxes.CALCOM) mBoxes.CALCOM->setEnabled(false);
  if (mBoxes.GRPHCOM) mBoxes.GRPHCOM->setEnabled(false);
  if (mBoxes.AREACOM) mBoxes.AREACOM->setEnabled(true);
}

}  // namespace registration
