/*
 * Describes which records are meant, by serial numbers or by a licence number, and turns that into
 * an SQL condition with its bound values.
 */
#include "forms/frame/RecordSelection.h"

#include <QStringList>

namespace forms {

RecordSelection RecordSelection::bySerials(const QList<qint32>& serials, const QString& table) {
  RecordSelection selection;
  selection.serials = serials;
  selection.table = table;
  return selection;
}

RecordSelection RecordSelection::byLicence(const QString& licence) {
  RecordSelection selection;
  selection.licence = licence;
  return selection;
}

void RecordSelection::clear() {
  serials.clear();
  licence.clear();
  table.clear();
}

// Must choose in the same order as parameters(), serials before licence, so that marks and values
// match. Three serials give "in(?,?,?)"; an empty selection gives an empty string.
QString RecordSelection::condition() const {
  if (!serials.isEmpty()) {
    QStringList marks;
    for (qsizetype i = 0; i < serials.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("申请序号 in(") + marks.join(u',') + u')';
  }
  if (!licence.isEmpty()) return QStringLiteral(" 许可证号=? ");
  return {};
}

// One value for each question mark, in list order.
QVariantList RecordSelection::parameters() const {
  QVariantList values;
  if (!serials.isEmpty()) {
    for (qint32 serial : serials) values << serial;
  } else if (!licence.isEmpty()) {
    values << licence;
  }
  return values;
}

}  // namespace forms
