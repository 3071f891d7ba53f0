#include "veltrane/registration/pertect/PertectSubmit.h"

#include "veltrane/registration/casekit/SubmitReader.h"
#include "veltrane/registration/pertect/PertectFields.h"

SubmitFormat pertectSubmitFormat(QWidget* parent) {
  SubmitFormat format;
  format.kindLine = QStringLiteral("***国家矿区范围登记内容***");
  format.fields = &pertectFields();
  format.coordinatesRead = [parent](const QString& coords, db::Record& row) {
    storeArea(coords, row, parent, QStringLiteral("区域面积"));
  };
  return format;
}

SubmitOutcome readPertectFile(db::Connection& connection, const QString& path, QWidget* parent) {
  return readSubmitFile(connection, pertectSubmitFormat(parent), path, QDate::currentDate(), parent);
}
