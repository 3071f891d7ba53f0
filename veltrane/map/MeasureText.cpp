/*
 * Turns metres and square metres into Chinese kilometre texts, dividing first and letting the
 * format mask round, and reads typed numbers.
 */
#include "veltrane/map/MeasureText.h"

#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

namespace MeasureText {

QString kilometres(double metres) {
  return vb::format(metres / 1000, u"####0.000") + QStringLiteral("公里");
}

QString squareKilometres(double squareMetres) {
  // One km² is 1,000,000 m², so 2,500,000 gives "2.500平方公里".
  return vb::format(squareMetres / 1000000, u"####0.000") + QStringLiteral("平方公里");
}

QString selectedLength(double metres) {
  return vb::format(metres / 1000, u"###.000") + QStringLiteral("公里");
}

double number(const QString& text) {
  return vb::cDbl(text).value_or(0);
}

}  // namespace MeasureText
