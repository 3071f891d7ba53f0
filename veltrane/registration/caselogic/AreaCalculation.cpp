#include "veltrane/registration/caselogic/AreaCalculation.h"

namespace registration {

namespace areacalculation {

std::optional<reviewpage::AreaFigures> calculateArea(const GridTexts& grid, const QString& useFeeRate,
                                                     const ui::Ask& ask) {
  if (!grid.accepted) return std::nullopt;
  return reviewpage::computeAreaFigures(grid.coordinates, useFeeRate, ask);
}

}  // namespace areacalculation

}  // namespace registration
