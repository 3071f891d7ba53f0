/*
 * Describes the extension file to the general submission reader, using the screen's own field
 * table so that keys and columns are defined once.
 */
#include "veltrane/registration/extent/ExtensionSubmit.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/extent/ExtentFields.h"
#include "veltrane/registration/update/ChangeSubmit.h"

namespace registration {

forms::SubmitFormat extensionSubmitFormat() {
  forms::SubmitFormat format;
  format.kindLine = QStringLiteral("***采矿延续登记项目内容***");
  // The pointer outlives this function because extentFields returns a static table.
  format.fields = &extentFields();
  format.pendingType = kExtensionPendingType;
  format.todayColumn = schema::kAcceptDate;
  format.emptyKeySelectsText = true;
  format.finish = cutFormerLicence;
  return format;
}

forms::SubmitOutcome readExtensionFile(db::Connection& connection, const QString& path, const QDate& today,
                                       const ui::Ask& ask) {
  return forms::readSubmitFile(connection, extensionSubmitFormat(), path, today, ask);
}

}  // namespace registration
