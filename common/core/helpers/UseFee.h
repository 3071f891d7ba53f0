#pragma once
// The yearly use fee of a mining area.

#include <QStringView>
#include <optional>

/// The use fee of one year in thousand yuan for an area in km², at the rate rateText (参数表.使用费,
/// yuan per km² and year, as text): the whole km² times the rate / 1000, rounded to whole thousands
/// with an exact half to the even number, plus rate / 1000 when the remaining fraction of a km²
/// exceeds 0.5, or half of it when the fraction is above 0 and at most 0.5. With the rate 1000:
/// 12.3 km² gives 12.5, 12.7 gives 13, 0.2 gives 0.5. nullopt when the rate is no number.
std::optional<double> CalcUsageFee(double areaKm2, QStringView rateText);
