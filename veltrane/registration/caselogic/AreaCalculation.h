#pragma once
// 计 算 of a case screen's coordinates page on values: the figures of the coordinates of a grid that
// accepted its rows (reviewpage::computeAreaFigures), for the screen to show in its boxes.

#include "common/core/ui/Message.h"
#include "veltrane/registration/caselogic/ReviewPage.h"

#include <QString>
#include <optional>

namespace registration {

namespace areacalculation {

/// What 计 算 reads of a coordinates grid.
struct GridTexts {
  bool accepted = false;  // the grid's own check of its rows (without the elevation rules) passed
  QString coordinates;    // the coordinate text of the rows; "" when they were refused
};

/// 计 算: no figures for rows the grid refused (it has shown why); otherwise the area, use fee and depth
/// range of its coordinates (a depth only when found), with the messages of the area computation
/// through ask.
std::optional<reviewpage::AreaFigures> calculateArea(const GridTexts& grid, const QString& useFeeRate,
                                                     const ui::Ask& ask);

/// 计 算 of the planning-area screen: the area of the accepted rows in km², "#0.000"; nothing for rows
/// the grid refused (it has shown why), so that a cell that holds no number gives no area.
std::optional<QString> planningAreaText(const GridTexts& grid, const ui::Ask& ask);

}  // namespace areacalculation

}  // namespace registration
