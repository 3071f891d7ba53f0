#include "forms/grid/CellEditBox.h"

#include <QHeaderView>
#include <QTableWidget>

namespace forms {

CellEditBox::CellEditBox(QTableWidget* table) : QLineEdit(table->viewport()), mTable(table) {
  setFrame(false);
  QPalette white = palette();
  white.setColor(QPalette::Base, Qt::white);
  setPalette(white);
  mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(mTable, &QTableWidget::currentCellChanged, this, &CellEditBox::followCurrentCell);
  connect(this, &QLineEdit::textChanged, this, &CellEditBox::writeBack);
  // The cell moves with the table's scrolling and column widths.
  for (QHeaderView* header : {mTable->horizontalHeader(), mTable->verticalHeader()})
    connect(header, &QHeaderView::sectionResized, this, &CellEditBox::followCurrentCell);
  hide();
}

void CellEditBox::followCurrentCell() {
  const QModelIndex cell = mTable->currentIndex();
  if (!cell.isValid()) {
    hide();
    return;
  }
  const QTableWidgetItem* item = mTable->item(cell.row(), cell.column());
  const QString text = item ? item->text() : QString();
  if (this->text() != text) setText(text);
  setGeometry(mTable->visualRect(cell));
  show();
  raise();
}

void CellEditBox::writeBack(const QString& text) {
  const int row = mTable->currentRow();
  const int column = mTable->currentColumn();
  if (row < 0 || column < 0) return;
  QTableWidgetItem* item = mTable->item(row, column);
  if (item) {
    if (item->text() != text) item->setText(text);
  } else if (!text.isEmpty()) {
    mTable->setItem(row, column, new QTableWidgetItem(text));
  }
}

}  // namespace forms
