#include "forms/grid/FlexGrid.h"

#include "common/gui/ui/Twips.h"
#include "forms/grid/FlexGridModel.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

using namespace coords::grid;

namespace forms {

FlexGrid::FlexGrid(const GridRows& rows, QWidget* parent) : QTableView(parent), mModel(new FlexGridModel(rows, this)) {
  setModel(mModel);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(300));
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setFixedHeight(ui::twipsToPixels(300));
  horizontalHeader()->setMinimumSectionSize(1);
  auto reportScroll = [this] {
    if (!mQuietScroll) emit scrolled();
  };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, reportScroll);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, reportScroll);
  updateHighlight();
}

int FlexGrid::rows() const {
  return mModel->rowCount() + 1;
}

CellRange FlexGrid::selection() const {
  return {qMin(mRow, mRowSel), qMax(mRow, mRowSel), qMin(mCol, mColSel), qMax(mCol, mColSel)};
}

int FlexGrid::clampRow(int row) const {
  return qBound(1, row, qMax(1, rows() - 1));
}

int FlexGrid::clampColumn(int column) {
  return qBound(kFirstCellColumn, column, kLastCellColumn);
}

void FlexGrid::setCurrentCell(int row, int column) {
  mRow = mRowSel = clampRow(row);
  mCol = mColSel = clampColumn(column);
  mQuietScroll = true;
  scrollTo(mModel->index(mRow - 1, mCol));
  mQuietScroll = false;
  updateHighlight();
}

void FlexGrid::setSelectionCorner(int rowSel, int colSel) {
  mRowSel = clampRow(rowSel);
  mColSel = clampColumn(colSel);
  mQuietScroll = true;
  scrollTo(mModel->index(mRowSel - 1, mColSel));
  mQuietScroll = false;
  updateHighlight();
}

void FlexGrid::syncRows() {
  mQuietScroll = true;
  mModel->sync();
  mQuietScroll = false;
  mRow = clampRow(mRow);
  mRowSel = clampRow(mRowSel);
  updateHighlight();
}

QRect FlexGrid::cellRect(int row, int column) const {
  return visualRect(mModel->index(row - 1, column));
}

void FlexGrid::updateHighlight() {
  mModel->setHighlight(selection(), mRow, mCol);
  viewport()->update();
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  emit leaveCell();
  if (event->button() == Qt::RightButton) {
    emit rightPressed(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  const int row = index.row() + 1;
  mRowDrag = index.column() == ColRowNo;
  mDragging = true;
  if (mRowDrag) {
    if (!(event->modifiers() & Qt::ShiftModifier)) setCurrentCell(row, kFirstCellColumn);
    setSelectionCorner(row, kLastCellColumn);
  } else if (event->modifiers() & Qt::ShiftModifier) {
    setSelectionCorner(row, index.column());
  } else {
    setCurrentCell(row, index.column());
  }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!mDragging || !(event->buttons() & Qt::LeftButton)) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  if (index.row() + 1 == mRowSel && (mRowDrag || index.column() == mColSel)) return;
  setSelectionCorner(index.row() + 1, mRowDrag ? kLastCellColumn : index.column());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent*) {
  mDragging = false;
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid()) return;
  mousePressEvent(event);  // the second press of a double click arrives as this event
  mDragging = false;
  emit cellDoubleClicked();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  emit keyDown(event, handled);
  if (handled || navigate(event)) return;
  const QString text = event->text();
  if (text.isEmpty()) return;
  const char16_t first = text.front().unicode();
  if (first > 32 || first == u'\r') emit keyTyped(text);
}

void FlexGrid::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) emit keyTyped(event->commitString());
  event->accept();
}

bool FlexGrid::navigate(QKeyEvent* event) {
  const int page = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()) - 1);
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const int fromRow = (event->modifiers() & Qt::ShiftModifier) ? mRowSel : mRow;
  const int fromCol = (event->modifiers() & Qt::ShiftModifier) ? mColSel : mCol;
  int row = fromRow;
  int column = fromCol;
  switch (event->key()) {
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    case Qt::Key_Left:
      --column;
      break;
    case Qt::Key_Right:
      ++column;
      break;
    case Qt::Key_PageUp:
      row -= page;
      break;
    case Qt::Key_PageDown:
      row += page;
      break;
    case Qt::Key_Home:
      if (ctrl)
        row = 1;
      else
        column = kFirstCellColumn;
      break;
    case Qt::Key_End:
      if (ctrl)
        row = rows() - 1;
      else
        column = kLastCellColumn;
      break;
    default:
      return false;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    setSelectionCorner(row, column);
  } else if (clampRow(row) != mRow || clampColumn(column) != mCol || multiCellSelection()) {
    emit leaveCell();
    setCurrentCell(row, column);
  }
  return true;
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  emit gotFocus();
}

void FlexGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = cellRect(mRow, mCol).adjusted(1, 1, -1, -1);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace forms
