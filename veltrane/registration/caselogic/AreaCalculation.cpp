#include "veltrane/registration/caselogic/AreaCalculation.h"

#include "common/core/runtime/VbFormat.h"
#include "veltrane/coords/AreaComputation.h"

namespace registration {

namespace areacalculation {

std::optional<reviewpage::AreaFigures> calculateArea(const GridTexts& grid, const QString& useFeeRate,
                                                     const ui::Ask& ask) {
  if (!grid.accepted) return std::nullopt;
  return reviewpage::computeAreaFigures(grid.coordinates, useFeeRate, ask);
}

std::optional<QString> planningAreaText(const GridTexts& grid, const ui::Ask& ask) {
  if (!grid.accepted) return std::nullopt;
  // km² from the area in m², rounded once to three decimals.
  return vb::format(casecoords::Get_Cood_Area(grid.coordinates, ask) / 1000000, u"#0.000");
}

}  // namespace areacalculation

}  // namespace registration
