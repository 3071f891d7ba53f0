/*
 * Names a kind of case by the tens digit of its number, with a stricter entry for completed cases
 * that filters the number first and then uses the same table.
 */
#include "common/core/helpers/ProjectTypeNames.h"

namespace glossary {

namespace {

// 1010 to 1060 in steps of ten, without the older transfers' 1050.
bool namedWhenCompleted(qint64 projectType) {
  // 1050 must be excluded here, since its tens digit 5 would otherwise be named 转让.
  return projectType >= 1010 && projectType <= 1060 && projectType % 10 == 0 && projectType != 1050;
}

}  // namespace

QString projectTypeName(const QString& projectType, const QString& otherwise) {
  if (projectType.size() < 2) return otherwise;
  // The second character from the end is the tens digit: "3" in both "30" and "1030".
  switch (projectType.at(projectType.size() - 2).unicode()) {
    case u'1':
      return QStringLiteral("新立");
    case u'2':
      return QStringLiteral("变更");
    case u'3':
      return QStringLiteral("延续");
    case u'4':
      return QStringLiteral("换证");
    case u'5':
    case u'6':
      return QStringLiteral("转让");
    default:
      return otherwise;
  }
}

QString completedProjectTypeName(qint64 projectType, const QString& otherwise) {
  return namedWhenCompleted(projectType) ? projectTypeName(QString::number(projectType), otherwise) : otherwise;
}

}  // namespace glossary
