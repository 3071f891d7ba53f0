/*
 * Lets the user collect layers in a second list and redraws them in one run. Double-clicks fill
 * and empty that list, and its order is the order of the work. rebuild copies the names, lends
 * LayerRebuild the progress bar and a message callback, and then closes the dialog.
 */
#include "veltrane/map/frmDisLayer.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/map/LayerRebuild.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace mapwindow {

namespace {

// The window's bar as the rebuild drives it.
class BarProgress : public casecoords::ImportProgress {
 public:
  // Both widgets are borrowed; the object lives on the stack of rebuild, within the lifetime of
  // the window that owns them.
  BarProgress(QProgressBar* bar, QWidget* window) : mBar(bar), mWindow(window) {}
  void start(int maximum) override {
    // With a maximum of 0, Qt shows a busy bar without a percentage.
    mBar->setRange(0, maximum);
    mBar->setValue(0);
    mBar->show();
  }
  int value() const override { return mBar->value(); }
  int maximum() const override { return mBar->maximum(); }
  void setValue(int value) override { mBar->setValue(value); }
  void finish() override { mBar->hide(); }
  // repaint draws at once, whereas update would only queue a paint for the event loop.
  void refresh() override { mWindow->repaint(); }

 private:
  QProgressBar* mBar;
  QWidget* mWindow;
};

}  // namespace

frmDisLayer::frmDisLayer(forms::MapContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mContext(context) {
  setWindowTitle(QStringLiteral("图层数据导入"));
  ui::HelpWindow::setContext(this, kHelpContext);
  // At 15 twips to a pixel this is 360 by 260 pixels. The child positions use the same unit, so
  // they have to be changed together with it.
  setFixedSize(ui::twipsToPixels(5400), ui::twipsToPixels(3900));
  ui::placeInTwips(new QLabel(QStringLiteral("现有图层："), this), {200, 120, 2200, 280});
  ui::placeInTwips(new QLabel(QStringLiteral("选定图层："), this), {2900, 120, 2200, 280});
  mOffered = new QListWidget(this);
  mChosen = new QListWidget(this);
  ui::placeInTwips(mOffered, {200, 420, 2300, 2300});
  ui::placeInTwips(mChosen, {2900, 420, 2300, 2300});
  mBar = new QProgressBar(this);
  mBar->hide();
  ui::placeInTwips(mBar, {200, 2820, 5000, 240});
  mOk = new QPushButton(QStringLiteral("确定"), this);
  mCancel = new QPushButton(QStringLiteral("取消"), this);
  ui::placeInTwips(mOk, {2500, 3200, 1200, 400});
  ui::placeInTwips(mCancel, {3950, 3200, 1200, 400});
  // The offer is read once, at construction.
  mOffered->addItems(LayerRebuild::offeredLayers(context));
  connect(mOffered, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { chooseLayer(item->text()); });
  // Deleting an item also takes it out of its list widget. The name remains in mOffered and can be
  // chosen again.
  connect(mChosen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { delete item; });
  connect(mOk, &QPushButton::clicked, this, &frmDisLayer::rebuild);
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

void frmDisLayer::chooseLayer(const QString& layer) {
  // The exact match keeps a layer from being rebuilt twice, yet still admits a name that merely
  // contains another.
  if (mChosen->findItems(layer, Qt::MatchExactly).isEmpty()) mChosen->addItem(layer);
}

void frmDisLayer::rebuild() {
  QStringList layers;
  for (int i = 0; i < mChosen->count(); ++i) layers << mChosen->item(i)->text();
  // Override cursors are stacked, so each set needs its restore; an early return added between the
  // two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  BarProgress progress(mBar, this);
  LayerRebuild::run(mContext, layers, &progress,
                    [this](const QString& text) { ui::notify(this, text, ui::MsgIcon::None); });
  QApplication::restoreOverrideCursor();
  accept();
}

}  // namespace mapwindow
