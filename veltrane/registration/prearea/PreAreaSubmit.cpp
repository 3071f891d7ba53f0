/*
 * Describes the delineation submission file to the general reader and runs that reader. Everything
 * particular to this kind of file sits in the SubmitFormat: its kind line, field table, pending
 * type and the callbacks for the name test and the area.
 */
#include "veltrane/registration/prearea/PreAreaSubmit.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/caselogic/SubmitReader.h"
#include "veltrane/registration/prearea/PreAreaChecks.h"
#include "veltrane/registration/prearea/PreAreaFields.h"

namespace registration {

forms::SubmitFormat preAreaSubmitFormat(const std::function<db::ReadResult<bool>(const QString&)>& nameTaken,
                                        const ui::Ask& ask) {
  forms::SubmitFormat format;
  format.kindLine = QStringLiteral("***采矿划定矿区范围登记内容***");
  format.fields = &preAreaFields();
  format.pendingType = 10;
  format.todayColumn = schema::kAcceptDate;
  format.nameTaken = nameTaken;
  format.duplicateMessage = preareachecks::duplicateNameMessage;
  // ask is captured by value, since the format is returned and may outlive the caller's reference.
  format.coordinatesRead = [ask](const QString& coords, db::Record& row) { storeArea(coords, row, ask); };
  return format;
}

forms::SubmitOutcome readPreAreaFile(db::Connection& connection, const QString& path, const QDate& today,
                                     const ui::Ask& ask) {
  // The serial -1 matches no stored case, so no row is exempt from the name test; a file being
  // read has no row of its own yet.
  const auto nameTaken = [&connection](const QString& name) { return preareachecks::KQMC_Exist(connection, name, -1); };
  return forms::readSubmitFile(connection, preAreaSubmitFormat(nameTaken, ask), path, today, ask);
}

}  // namespace registration
