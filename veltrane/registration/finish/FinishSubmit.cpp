/*
 * Builds the format that turns a cancellation submission file into a pending row and passes it to
 * the general submission reader together with the caller's connection, date and ask callback.
 */
#include "veltrane/registration/finish/FinishSubmit.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veltrane/registration/finish/FinishFields.h"

namespace registration {

forms::SubmitFormat finishSubmitFormat() {
  forms::SubmitFormat format;
  format.kindLine = QStringLiteral("***采矿注销登记项目内容***");
  format.fields = &finishFields();
  format.pendingType = 90;
  format.todayColumn = schema::kAcceptDate;
  // The text is taken before the loop because the loop overwrites 原许可证号 itself. A null 原许可证号
  // leaves both columns untouched; a 17-character number ending in "(分立)" is stored as its first
  // 13.
  format.finish = [](db::Record& row) {
    const QString number = db::FieldText(row, QStringLiteral("原许可证号"));
    if (row.isNull(QStringLiteral("原许可证号"))) return;
    for (const QString& column : {QStringLiteral("原许可证号"), schema::kLicenceNo})
      row.setValue(int(row.fields().indexOf(column)), number.left(13));
  };
  return format;
}

forms::SubmitOutcome readFinishFile(db::Connection& connection, const QString& path, const QDate& today,
                                    const ui::Ask& ask) {
  return forms::readSubmitFile(connection, finishSubmitFormat(), path, today, ask);
}

}  // namespace registration
