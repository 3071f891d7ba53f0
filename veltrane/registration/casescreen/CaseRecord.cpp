/*
 * Binds the plain boxes of a case screen to the columns its field table names. The table is held
 * by reference and must outlive the record.
 */
#include "veltrane/registration/casescreen/CaseRecord.h"

#include "forms/frame/FieldTable.h"

namespace registration {

CaseRecord::CaseRecord(const forms::FieldTable& fields, RecordContext context)
    : mFields(fields), mContext(std::move(context)) {}

const QString& CaseRecord::caseTable() const {
  return mFields.table();
}

void CaseRecord::bindBoxes(const std::function<bool()>& versionGate) {
  for (const forms::FieldSpec& field : mFields.rows()) {
    if (field.rule == forms::FieldRule::Custom) continue;
    // A row for which the screen has no box is skipped, so its column is not bound here.
    QWidget* box = boxOf(field.array, field.index);
    if (!box) continue;
    const bool gated = field.rule == forms::FieldRule::Versioned && versionGate;
    mBinder.bind(box, field.column, field.kind, field.mask, gated ? versionGate : std::function<bool()>());
  }
}

}  // namespace registration
