/*
 * Edits the layer configurations of a CompoundMap through a list and a few input boxes. Clicking a
 * layer makes it current and loads its settings; the check box and the scale boxes then write to
 * whichever layer is current. The up and down buttons reorder only the list, and confirm() carries
 * that order over to the map before committing. The map pointer is taken once at construction and
 * may be null, so its users test it.
 */
#include "veltrane/map/frmMapfig.h"

#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "forms/coords/MapView.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/MapLayers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace mapwindow {

frmMapfig::frmMapfig(forms::MapContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mContext(context) {
  setWindowTitle(QStringLiteral("图层显示比例配置"));
  setModal(false);
  ui::HelpWindow::setContext(this, kHelpContext);
  setFixedSize(ui::twipsToPixels(6200), ui::twipsToPixels(4300));
  // mMap points at the view's own configuration, so the view must outlive this window's use of it.
  // Without a map window it stays null and the list stays empty.
  if (forms::MapView* view = context.mapWindow()) mMap = &view->layerConfigs();
  auto* layers = new QGroupBox(QStringLiteral("图层："), this);
  ui::placeInTwips(layers, {120, 100, 2700, 3500});
  mList = new QListWidget(layers);
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  ui::placeInTwips(mList, {120, 300, 2460, 3080});
  auto* settings = new QGroupBox(QStringLiteral(" 图层配置信息 "), this);
  ui::placeInTwips(settings, {2950, 100, 3100, 2600});
  mVisible = new QCheckBox(QStringLiteral("是否可见"), settings);
  ui::placeInTwips(mVisible, {200, 360, 1600, 300});
  mScaleFrame = new QGroupBox(QStringLiteral("显示比例尺范围："), settings);
  ui::placeInTwips(mScaleFrame, {120, 800, 2860, 1650});
  ui::placeInTwips(new QLabel(QStringLiteral("最大值："), mScaleFrame), {150, 400, 900, 300});
  ui::placeInTwips(new QLabel(QStringLiteral("最小值："), mScaleFrame), {150, 1000, 900, 300});
  mLargest = new QLineEdit(mScaleFrame);
  mSmallest = new QLineEdit(mScaleFrame);
  ui::placeInTwips(mLargest, {1050, 360, 1650, 330});
  ui::placeInTwips(mSmallest, {1050, 960, 1650, 330});
  mUp = new QPushButton(QStringLiteral("上"), this);
  mDown = new QPushButton(QStringLiteral("下"), this);
  ui::placeInTwips(mUp, {3100, 2900, 900, 380});
  ui::placeInTwips(mDown, {4200, 2900, 900, 380});
  mOk = new QPushButton(QStringLiteral("确 定"), this);
  mCancel = new QPushButton(QStringLiteral("取 消"), this);
  ui::placeInTwips(mOk, {3100, 3700, 1200, 400});
  ui::placeInTwips(mCancel, {4500, 3700, 1200, 400});

  // A widget hidden explicitly does not return with its parent, so clickLayer has to show the same
  // four.
  for (QWidget* w : std::initializer_list<QWidget*>{mVisible, mScaleFrame, mLargest, mSmallest}) w->hide();
  mUp->setEnabled(false);
  mDown->setEnabled(false);
  mLargest->installEventFilter(this);
  mSmallest->installEventFilter(this);
  connect(mList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { clickLayer(mList->row(item)); });
  // toggled also fires for setChecked, so loading a layer can run this handler too; the clicked
  // layer must already be current by then.
  connect(mVisible, &QCheckBox::toggled, this, [this](bool checked) {
    if (mMap && mList->currentItem()) mMap->setVisible(mList->currentItem()->text(), checked);
  });
  connect(mUp, &QPushButton::clicked, this, [this] { swap(-1); });
  connect(mDown, &QPushButton::clicked, this, [this] { swap(1); });
  connect(mOk, &QPushButton::clicked, this, &frmMapfig::confirm);
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
  InitMaplayers();
}

// Lists the names in map order, index 0 on top. Row -1 leaves nothing current, and without a
// current item the check box, scale and move handlers do nothing.
void frmMapfig::InitMaplayers() {
  mList->clear();
  if (!mMap) return;
  for (int i = 0; i < mMap->count(); ++i) mList->addItem(mMap->at(i)->name);
  mList->setCurrentRow(-1);
}

// The row becomes current before the boxes are filled, because a change of the check box is
// written to the current layer. The first click reveals the boxes and enables the move buttons,
// and mFirstSelection keeps that from being repeated. A row outside the list is ignored.
void frmMapfig::clickLayer(int row) {
  if (row < 0 || row >= mList->count()) return;
  mList->setCurrentRow(row);
  if (!mFirstSelection) {
    mFirstSelection = true;
    for (QWidget* w : std::initializer_list<QWidget*>{mVisible, mScaleFrame, mLargest, mSmallest}) w->show();
    mUp->setEnabled(true);
    mDown->setEnabled(true);
  }
  const std::optional<mapengine::LayerConfig> config = mMap ? mMap->config(mList->item(row)->text()) : std::nullopt;
  if (!config) return;
  mLargest->setText(vb::cStr(config->maxScale));
  mSmallest->setText(vb::cStr(config->minScale));
  mVisible->setChecked(config->visible);
  if (mMap) mMap->setVisible(config->name, config->visible);  // the box's click runs also when unchanged
}

// Both bounds are written whichever box was left, the lower one first. Pressing the mouse in the
// list moves the focus before the list changes its current row, so typed values reach the layer
// they were typed for.
void frmMapfig::storeScales() {
  if (!mMap || !mList->currentItem()) return;
  mMap->setScaleRange(mList->currentItem()->text(), vb::val(mSmallest->text()), vb::val(mLargest->text()));
}

// The event is passed on in either case, since the line edit needs it for its own focus handling.
bool frmMapfig::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == mLargest || watched == mSmallest)) storeScales();
  return QDialog::eventFilter(watched, event);
}

// In a list of three, row 1 with offset 1 goes to row 2, while row 2 with offset 1 would give 3
// and is refused. takeItem releases the item to the caller and insertItem gives it back to the
// list.
void frmMapfig::swap(int offset) {
  const int row = mList->currentRow();
  const int other = row + offset;
  if (row < 0 || other < 0 || other >= mList->count()) return;
  QListWidgetItem* item = mList->takeItem(row);
  mList->insertItem(other, item);
  // The moved entry stays current, so pressing the button again moves the same layer on.
  mList->setCurrentRow(other);
}

// The position is looked up anew for each name because earlier moves shift the rest. For a map A,
// B, C and the names C, X, A, C goes from 2 to 0, X is skipped without using up a target, and A,
// by then at 1, stays at 1.
void frmMapfig::applyOrder(mapengine::CompoundMap& map, const QStringList& names) {
  int target = 0;
  for (const QString& name : names) {
    if (name.isEmpty()) break;
    const int from = map.position(name);
    if (from < 0) continue;  // gone from the map meanwhile
    map.move(from, target++);
  }
}

// The new sequence is applied before the map is committed, the library follows, and the view is
// refreshed last so that it draws the final order. Map, library and view may each be absent.
void frmMapfig::confirm() {
  QStringList names;
  for (int i = 0; i < mList->count(); ++i) names << mList->item(i)->text();
  if (mMap) applyOrder(*mMap, names);
  casecoords::Reset_TempMaplayers(mContext);
  if (mMap) mMap->commit();
  if (mContext.library) mContext.library->commit();
  if (forms::MapView* view = mContext.mapWindow()) view->refresh();
  accept();
}

}  // namespace mapwindow
