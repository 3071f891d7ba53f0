/*
 * Turns the coordinates in a grid into area, fee and depth figures and writes them into four
 * boxes.
 */
#include "veltrane/registration/casekit/AreaCalculation.h"

#include "common/core/coords/grid/GridCheck.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/casekit/ReviewPage.h"

namespace registration {

namespace areacalculation {

void calculateArea(forms::CoordGrid& grid, const QString& useFeeRate, const ui::Ask& ask,
                   const std::array<QWidget*, 4>& boxes) {
  grid.Check_ZB(coords::grid::NoElevationRules);
  // Returns before any write, so refused rows leave the earlier figures standing.
  if (!grid.CheckZB()) return;
  const reviewpage::AreaFigures figures = reviewpage::computeAreaFigures(grid.ZB_String(), useFeeRate, ask);
  // Callers must pass the boxes in exactly this order, since nothing else tells them apart.
  const auto& [upper, lower, area, fee] = boxes;
  forms::setBoxText(area, figures.area);
  forms::setBoxText(fee, figures.fee);
  if (figures.upper) forms::setBoxText(upper, *figures.upper);
  if (figures.lower) forms::setBoxText(lower, *figures.lower);
}

}  // namespace areacalculation

}  // namespace registration
