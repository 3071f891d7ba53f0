/*
 * Describes the planning-area submission file to the general reader and starts that reader with
 * it. The field table supplies the keys, and a callback stores the area once the coordinates have
 * been read.
 */
#include "veltrane/registration/pertect/PertectSubmit.h"

#include "veltrane/registration/caselogic/SubmitReader.h"
#include "veltrane/registration/pertect/PertectFields.h"

namespace registration {

forms::SubmitFormat pertectSubmitFormat(const ui::Ask& ask) {
  forms::SubmitFormat format;
  format.kindLine = QStringLiteral("***国家矿区范围登记内容***");
  format.fields = &pertectFields();
  // The callback holds its own copy of ask because it is kept in the returned format and runs
  // after this function has ended.
  format.coordinatesRead = [ask](const QString& coords, db::Record& row) {
    storeArea(coords, row, ask, QStringLiteral("区域面积"));
  };
  return format;
}

forms::SubmitOutcome readPertectFile(db::Connection& connection, const QString& path, const ui::Ask& ask) {
  return forms::readSubmitFile(connection, pertectSubmitFormat(ask), path, QDate::currentDate(), ask);
}

}  // namespace registration
