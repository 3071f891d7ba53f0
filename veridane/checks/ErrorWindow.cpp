/*
 * Supplies the dialog frame that the error windows fill: grid on top, controls beneath, progress
 * bar at the bottom. A derived window adds its buttons through controls() and passes its data to
 * setTable, which has to run before selectRow or exportGrid, since both rely on the items it
 * creates. The export reads texts back from the grid, so it writes what is shown, including
 * changed cells.
 */
#include "veridane/checks/ErrorWindow.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "common/gui/ui/Twips.h"
#include "veridane/shell/helpers/GridToExcel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veridane::checks {

ErrorWindow::ErrorWindow(const QString& caption, QWidget* parent)
    : QDialog(parent), mGrid(new QTableWidget(this)), mControls(new QHBoxLayout), mProgress(new QProgressBar(this)) {
  setWindowTitle(caption);
  mGrid->setObjectName(QStringLiteral("MEDFLEX"));
  mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mGrid->setWordWrap(true);
  mGrid->verticalHeader()->hide();
  QFont font = mGrid->font();
  font.setPointSize(9);
  mGrid->setFont(font);
  QFont heading = font;
  heading.setBold(true);
  heading.setItalic(true);
  mGrid->horizontalHeader()->setFont(heading);
  mProgress->setObjectName(QStringLiteral("PBar"));
  mProgress->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mGrid, 1);
  // The controls row was created without a parent; adding it here gives it its owner.
  layout->addLayout(mControls);
  layout->addWidget(mProgress);
  resize(ui::twipsToPixels(10000), ui::twipsToPixels(6600));
}

void ErrorWindow::setTable(const QStringList& headings, const QList<int>& widthsTwips, const QList<bool>& leftColumns,
                           const QList<QStringList>& rows) {
  // Kept in twips for the export, which therefore uses these widths even after a column has been
  // dragged wider.
  mWidths = widthsTwips;
  // Deletes the old items and headings, so the table can be laid out again at any time.
  mGrid->clear();
  mGrid->setColumnCount(int(headings.size()));
  mGrid->setRowCount(int(rows.size()));
  mGrid->setHorizontalHeaderLabels(headings);
  // Uses value(c) so that a short list is no error: a missing width becomes 0, a missing cell
  // empty and a missing alignment centred.
  for (int c = 0; c < headings.size(); ++c) mGrid->setColumnWidth(c, ui::twipsToPixels(widthsTwips.value(c)));
  for (int r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < headings.size(); ++c) {
      auto* item = new QTableWidgetItem(rows[r].value(c));
      item->setTextAlignment(Qt::AlignVCenter | (leftColumns.value(c) ? Qt::AlignLeft : Qt::AlignHCenter));
      mGrid->setItem(r, c, item);
    }
    mGrid->setRowHeight(r, ui::twipsToPixels(440));
  }
}

void ErrorWindow::selectRow(int r) {
  // Goes first because making a cell current replaces the selection; the range then extends it
  // across the row.
  mGrid->setCurrentCell(r, 0);
  mGrid->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, mGrid->columnCount() - 1), true);
  mGrid->scrollToItem(mGrid->item(r, 0), QAbstractItemView::PositionAtTop);
}

void ErrorWindow::exportGrid(const QString& title, qint16 kind) {
  const QString path = ui::askSaveFileName(this, QString(), QString(), QStringLiteral("Microsoft Excel文件 (*.xlsx)"),
                                           QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  // The only overwrite question, since DontConfirmOverwrite turns off the one in the dialog. A
  // refusal ends the export before anything is written.
  if (files::FileExists(path) && !ui::askYesNo(this, QStringLiteral("文件已经存在,是否覆盖?"))) return;
  GridSheet sheet;
  sheet.columnWidthsTwips = mWidths;
  QStringList headings;
  // The headings become the first sheet row. The header items are used without a null test, unlike
  // the cells below.
  for (int c = 0; c < mGrid->columnCount(); ++c) headings << mGrid->horizontalHeaderItem(c)->text();
  sheet.rows << headings;
  for (int r = 0; r < mGrid->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < mGrid->columnCount(); ++c) row << (mGrid->item(r, c) ? mGrid->item(r, c)->text() : QString());
    sheet.rows << row;
  }
  Put_Excel_Grid(this, path, sheet, title, kind, mProgress);
}

}  // namespace veridane::checks
