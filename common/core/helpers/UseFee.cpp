#include "common/core/helpers/UseFee.h"

#include "common/core/runtime/VbNumbers.h"

#include <cmath>

std::optional<double> CalcUsageFee(double areaKm2, QStringView rateText) {
  const std::optional<double> rate = vb::cDbl(rateText);
  if (!rate) return std::nullopt;
  const double perKm2 = *rate / 1000;
  const double whole = vb::roundHalfEven(*rate * std::trunc(areaKm2) / 1000);
  const double fraction = areaKm2 - std::floor(areaKm2);
  if (fraction > 0.5) return whole + perKm2;
  if (fraction > 0) return whole + perKm2 * 0.5;
  return whole;
}
