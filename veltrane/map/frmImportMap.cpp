/*
 * Modal list of another library's layers from which the selected ones are copied into the open
 * library. SetImportDBName has to run first, because the list is filled there alone; importChosen
 * then walks the rows in order and lets the status of each copy decide how to go on.
 */
#include "veltrane/map/frmImportMap.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace mapwindow {

frmImportMap::frmImportMap(forms::MapContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mCopy(context) {
  setWindowTitle(QStringLiteral("转入数据"));
  setFixedSize(ui::twipsToPixels(4300), ui::twipsToPixels(4500));
  auto* frame = new QGroupBox(QStringLiteral("可转入图层："), this);
  ui::placeInTwips(frame, {120, 100, 4060, 3500});
  mList = new QListWidget(frame);
  mList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  mList->setFont(font);
  ui::placeInTwips(mList, {120, 300, 3820, 3080});
  mImport = new QPushButton(QStringLiteral("引 入"), this);
  mClose = new QPushButton(QStringLiteral("关 闭"), this);
  ui::placeInTwips(mImport, {1300, 3800, 1200, 400});
  ui::placeInTwips(mClose, {2800, 3800, 1200, 400});
  connect(mImport, &QPushButton::clicked, this, &frmImportMap::importChosen);
  connect(mClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmImportMap::~frmImportMap() {
  mCopy.close();
}

bool frmImportMap::SetImportDBName(const QString& path) {
  // Emptied before the open is tried, so a failed open leaves no names of an earlier library to
  // pick from.
  mList->clear();
  if (path.isEmpty() || !mCopy.open(path)) return false;
  mList->addItems(mCopy.layerNames());
  return true;
}

void frmImportMap::importChosen() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList failures;
  bool refused = false;
  for (int i = 0; i < mList->count() && !refused; ++i) {
    if (!mList->item(i)->isSelected()) continue;
    const LibraryLayerCopy::Result result = mCopy.importLayer(mList->item(i)->text());
    // NotCopied ends the loop, Failed does not: with A, B and C selected and B failing, C is still
    // tried and B is named in the warning.
    refused = result.status == LibraryLayerCopy::Status::NotCopied;
    if (result.status == LibraryLayerCopy::Status::Failed) failures << mList->item(i)->text() + u'：' + result.failure;
  }
  QApplication::restoreOverrideCursor();
  if (!failures.isEmpty()) ui::notify(this, failures.join(u'\n'), ui::MsgIcon::Warning);
  // With nothing selected the loop copies nothing and the window still closes as accepted.
  if (!refused) accept();
}

}  // namespace mapwindow
