#pragma once
// The yearly use fee of a mining area.

#include "common/core/runtime/Decimal.h"

#include <QStringView>
#include <optional>

namespace money {

/// The use fee of one year in thousand yuan for an area in km², at the rate (参数表.使用费, yuan per
/// km² and year): the whole km² (towards zero) times the rate / 1000, rounded to a whole number with
/// an exact half to the even one, plus rate / 1000 when the remaining fraction of a km² (area minus
/// its floor) exceeds 0.5, or half of it when the fraction is above 0 and at most 0.5. With the rate
/// 1000: 12.3 km² gives 12.5, 12.7 gives 13, 0.2 gives 0.5. Computed in exact decimals; nullopt when
/// the whole-number step leaves the 32-bit range (an implausibly large area: the old overflow).
std::optional<Decimal> CalcUsageFee(const Decimal& areaKm2, const Decimal& rate);

/// The same for a double area and the rate as text (blanks allowed around it); nullopt when the rate
/// is no number or the fee overflows. The area enters through its shortest decimal text.
std::optional<double> CalcUsageFee(double areaKm2, QStringView rateText);

}  // namespace money
