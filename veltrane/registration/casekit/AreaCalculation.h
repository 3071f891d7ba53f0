#pragma once
// 计 算 of a case screen's coordinates page: the figures of the grid's coordinates
// (reviewpage::computeAreaFigures) written into the page's boxes.

#include "common/core/ui/Message.h"

#include <QString>
#include <array>

namespace forms {
class CoordGrid;
}  // namespace forms
class QWidget;

namespace registration {

namespace areacalculation {

/// 计 算 of a coordinates page: rows the grid itself refuses give no figures (its message is shown);
/// otherwise computeAreaFigures of its coordinates written into the boxes (a depth only when found).
void calculateArea(forms::CoordGrid& grid, const QString& useFeeRate, const ui::Ask& ask,
                   const std::array<QWidget*, 4>& boxes);

}  // namespace areacalculation

}  // namespace registration
