/*
 * Works out a yearly fee in exact decimals, while the overload for a double and a text only
 * converts its arguments, calls the decimal one and converts the result back, so the rounding rule
 * sits in one place.
 */
#include "common/core/helpers/UseFee.h"

namespace money {

std::optional<Decimal> CalcUsageFee(const Decimal& areaKm2, const Decimal& rate) {
  const Decimal perKm2 = rate.scaled(-3);
  const std::optional<qint32> whole = (perKm2 * areaKm2.truncated()).toLong();
  if (!whole) return std::nullopt;
  // Taking off the floor, not the truncated part, keeps the fraction at 0 or above for a negative
  // area too: -2.3 leaves 0.7.
  const Decimal fraction = areaKm2 - areaKm2.floor();
  const Decimal half = Decimal(5).scaled(-1);
  if (fraction > half) return Decimal(*whole) + perKm2;
  if (fraction > 0) return Decimal(*whole) + perKm2 * half;
  return Decimal(*whole);
}

std::optional<double> CalcUsageFee(double areaKm2, QStringView rateText) {
  const std::optional<Decimal> rate = Decimal::parse(rateText);
  const std::optional<Decimal> area = Decimal::fromDouble(areaKm2);
  if (!rate || !area) return std::nullopt;
  const std::optional<Decimal> fee = CalcUsageFee(*area, *rate);
  if (!fee) return std::nullopt;
  return fee->toDouble();
}

}  // namespace money
