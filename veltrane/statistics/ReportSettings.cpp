/*
 * Derives display texts: the unit name after the code's sixth character, empty for shorter codes,
 * and the period's two dates.
 */
#include "veltrane/statistics/ReportSettings.h"

namespace statistics {

QString reportUnitOf(const QString& unitCode) {
  return unitCode.mid(6).trimmed();
}

QString periodText(const Report_Settings& settings) {
  const QString format = QStringLiteral("yyyy年M月d日");
  return settings.Start_Date.toString(format) + QStringLiteral("/") + settings.End_Date.toString(format);
}

}  // namespace statistics
