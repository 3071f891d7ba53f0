/*
 * Describes the transfer submission file to the shared reader and runs that reader with the
 * description.
 */
#include "veltrane/registration/cession/CessionSubmit.h"

#include "veltrane/registration/cession/CessionFields.h"
#include "veltrane/registration/cession/CessionRecord.h"

namespace registration {

forms::SubmitFormat transferSubmitFormat() {
  forms::SubmitFormat format;
  format.kindLine = QStringLiteral("***采矿转让登记项目内容***");
  // Only the address goes into the format, so the field table must outlive every use of it.
  format.fields = &cessionFields();
  format.pendingType = CessionRecord::kPendingType;
  format.keysAreColumns = true;
  return format;
}

forms::SubmitOutcome readTransferFile(db::Connection& connection, const QString& path, const QDate& today,
                                      const ui::Ask& ask) {
  return forms::readSubmitFile(connection, transferSubmitFormat(), path, today, ask);
}

}  // namespace registration
