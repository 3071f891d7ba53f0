/*
 * Describes the change submission file to the general reader, which does the reading. Two hooks
 * add what is particular to a change: one derives area and fee once the coordinates are read, the
 * other shortens the former licence.
 */
#include "veltrane/registration/update/ChangeSubmit.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veltrane/registration/caselogic/SubmitReader.h"
#include "veltrane/registration/update/UpdateFields.h"

namespace registration {

void cutFormerLicence(db::Record& row) {
  const QString column = QStringLiteral("原许可证号");
  // A number of 13 characters or fewer leaves the row untouched; one of 16 loses its last three.
  if (const QString number = db::FieldText(row, column); number.size() > 13)
    row.setValue(int(row.fields().indexOf(column)), number.left(13));
}

forms::SubmitFormat changeSubmitFormat(const ChangeSubmitContext& context) {
  forms::SubmitFormat format;
  format.kindLine = QStringLiteral("***采矿变更登记项目内容***");
  format.fields = &updateFields();
  format.pendingType = 20;
  format.todayColumn = schema::kAcceptDate;
  format.emptyKeySelectsText = true;
  // Captured by copy, because the returned format can outlive the caller's context.
  format.coordinatesRead = [context](const QString& coords, db::Record& row) {
    storeAreaAndFee(coords, row, context.useFeeRate, context.ask);
  };
  format.finish = cutFormerLicence;
  return format;
}

forms::SubmitOutcome readChangeFile(db::Connection& connection, const QString& path,
                                    const ChangeSubmitContext& context) {
  return forms::readSubmitFile(connection, changeSubmitFormat(context), path, context.today, context.ask);
}

}  // namespace registration
