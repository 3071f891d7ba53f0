/*
 * Widens the popup's view just before the combo box opens it, measuring the entries afresh on each
 * opening.
 */
#include "DropDown.h"

#include <QAbstractItemView>
#include <QStyle>

namespace ui {

void DropDown::showPopup() {
  view()->setMinimumWidth(listWidthFor(this));
  QComboBox::showPopup();
}

int DropDown::listWidthFor(const QComboBox* box) {
  const QAbstractItemView* list = box->view();
  // The size hint is -1 without a model, which counts as 0 here.
  int width = qMax(0, list->sizeHintForColumn(box->modelColumn())) + 2 * list->frameWidth();
  if (box->count() > box->maxVisibleItems())
    width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  return width;
}

}  // namespace ui
