#pragma once
// The return view of the map window (复位): the centre of a figure's extent and that extent widened
// by its own width on the left and right and its own height above and below.

#include "mapengine/MapTypes.h"

#include <array>

namespace mapwindow {

struct FocusView {
  double centerX = -1;
  double centerY = -1;
  std::array<double, 4> rect{};  // left, top (the larger y), right, bottom (the smaller y)
};

FocusView focusViewOf(const mapengine::MapRect& extent);

}  // namespace mapwindow
