/*
 * Paints a sheet on a white widget by running the print renderer on every paint event; the sheet
 * is held by reference, so it must outlive the view, and refresh() must follow a change to it.
 */
#include "veltrane/statistics/SheetView.h"

#include "common/gui/ui/Twips.h"

#include <QPainter>

namespace statistics {

SheetView::SheetView(const StatisticsSheet& sheet, QWidget* parent) : QWidget(parent), mSheet(sheet) {
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  refresh();
}

void SheetView::refresh() {
  resize(ui::twipsToPixels(mSheet.width, this), ui::twipsToPixels(mSheet.height, this));
  update();
}

void SheetView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  printing::PrinterTextState state;
  drawSheet(painter, state, mSheet, mSheet.height);
}

}  // namespace statistics
