/*
 * Triples a figure's extent about its centre: x from 10 to 14 gives centre 12 and a view from 6 to
 * 18.
 */
#include "veltrane/map/FocusView.h"

namespace mapwindow {

FocusView focusViewOf(const mapengine::MapRect& extent) {
  FocusView view;
  const double w = extent.maxX - extent.minX;
  const double h = extent.maxY - extent.minY;
  view.centerX = (extent.minX + extent.maxX) / 2;
  view.centerY = (extent.minY + extent.maxY) / 2;
  view.rect = {extent.minX - w, extent.maxY + h, extent.maxX + w, extent.minY - h};
  return view;
}

}  // namespace mapwindow
