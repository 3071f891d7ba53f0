#include "forms/grid/BlockList.h"

#include "common/gui/ui/Twips.h"

#include <QHeaderView>
#include <QMouseEvent>

using namespace coords::grid;

namespace {
const QString kTick = QStringLiteral("√");
}

namespace forms {

BlockList::BlockList(QWidget* parent) : QTableWidget(parent) {
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(240));
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(1);
  setUp();
}

void BlockList::setUp() {
  setRowCount(0);
  setColumnCount(5);
  setHorizontalHeaderLabels(
      {QString(), QStringLiteral("标 高"), QStringLiteral("面积"), QStringLiteral("颜色"), QString()});
  const int widths[] = {250, 1000, 650, 450};
  for (int c = 0; c < 4; ++c) setColumnWidth(c, ui::twipsToPixels(widths[c]));
  setColumnHidden(ColBlock, true);
}

QTableWidgetItem* BlockList::cellItem(int row, int column) {
  QTableWidgetItem* it = item(row - 1, column);
  if (!it) {
    it = new QTableWidgetItem;
    it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(row - 1, column, it);
  }
  return it;
}

void BlockList::fill(const QList<Block_Rec>& blocks) {
  setRowCount(0);
  setRowCount(int(blocks.size()));
  for (int i = 0; i < blocks.size(); ++i) {
    const int row = i + 1;
    cellItem(row, ColTick)->setText(kTick);
    cellItem(row, ColElevation)->setText(blockElevationText(blocks[i]));
    cellItem(row, ColArea)->setText(blockAreaText(blocks[i]));
    setColour(row, blocks[i].Color);
    cellItem(row, ColBlock)->setText(QString::number(i));
  }
}

bool BlockList::ticked(int row) const {
  const QTableWidgetItem* it = item(row - 1, ColTick);
  return it && it->text() == kTick;
}

void BlockList::setTicked(int row, bool on) {
  cellItem(row, ColTick)->setText(on ? kTick : QString());
}

int BlockList::blockOf(int row) const {
  const QTableWidgetItem* it = item(row - 1, ColBlock);
  return it ? it->text().toInt() : -1;
}

QRgb BlockList::colourOf(int row) const {
  const QTableWidgetItem* it = item(row - 1, ColColour);
  return it ? it->background().color().rgb() : qRgb(0, 0, 0);
}

void BlockList::setColour(int row, QRgb colour) {
  cellItem(row, ColColour)->setBackground(QColor::fromRgb(colour));
}

void BlockList::moveToBottom(int row) {
  const int last = rowCount();
  if (row < 1 || row >= last) return;
  const QStringList saved = {item(row - 1, ColTick)->text(), item(row - 1, ColElevation)->text(),
                             item(row - 1, ColArea)->text(), item(row - 1, ColBlock)->text()};
  const QRgb savedColour = colourOf(row);
  auto copyRow = [this](int to, const QStringList& texts, QRgb colour) {
    const int columns[] = {ColTick, ColElevation, ColArea, ColBlock};
    for (int i = 0; i < 4; ++i) cellItem(to, columns[i])->setText(texts[i]);
    setColour(to, colour);
  };
  for (int r = row; r < last; ++r) {
    copyRow(
        r,
        {item(r, ColTick)->text(), item(r, ColElevation)->text(), item(r, ColArea)->text(), item(r, ColBlock)->text()},
        colourOf(r + 1));
  }
  copyRow(last, saved, savedColour);
}

QList<SketchListRow> BlockList::sketchRows() const {
  QList<SketchListRow> rows;
  for (int r = 1; r <= rowCount(); ++r) rows.append({blockOf(r), ticked(r)});
  return rows;
}

void BlockList::setCurrentListCell(int row, int column) {
  setCurrentCell(row - 1, column);
}

void BlockList::mousePressEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(position);
    if (index.isValid()) setCurrentCell(index.row(), index.column());
  }
  emit mouseDown(event->button(), position.y());
}

}  // namespace forms
