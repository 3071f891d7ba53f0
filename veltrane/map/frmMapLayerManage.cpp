/*
 * Moves layers between a library list and a map list, and brings in libraries and raster images,
 * through a LayerManager that holds the real state. The handlers take layer names from the lists,
 * hand them to the manager and then refill the lists from it, so the lists are a view and are
 * never edited directly. Work that needs other windows goes through optional hooks, each tested
 * before it is called. The buttons follow the last click: a click in one list clears the other's
 * selection and switches which move is enabled.
 */
#include "veltrane/map/frmMapLayerManage.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace mapwindow {

namespace {

// Copies the texts out in row order, so the result outlives a refill of the list. Without a
// selection it is empty, and the callers pass that on as it is.
QStringList selectedTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) texts << list->item(i)->text();
  return texts;
}

// Qt splits the filter at ";;" and takes the patterns from the last parentheses of an entry, so in
// "BMP (*.BMP) (*.bmp)" the first pair is only part of the label. The first entry joins the
// formats and is the one preselected.
QString imageFilter() {
  return QStringLiteral(
      "以下所有格式 (*.bmp *.jpg *.tga *.pcd *.pcx *.tif);;BMP (*.BMP) (*.bmp);;JPEG (*.JPG) (*.jpg);;"
      "Kodak Photo CD (*.PCD) (*.pcd);;PCX (*.PCX) (*.pcx);;TGA (*.TGA) (*.tga);;TIFF (*.TIF) (*.tif)");
}

void notify(QWidget* parent, const QString& text) {
  ui::notify(parent, text, ui::MsgIcon::Information);
}

}  // namespace

frmMapLayerManage::frmMapLayerManage(forms::MapContext& context, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mManager(context),
      mHooks(std::move(hooks)) {
  setWindowTitle(QStringLiteral("图层管理器"));
  setModal(false);
  ui::HelpWindow::setContext(this, kHelpContext);
  setFixedSize(ui::twipsToPixels(7300), ui::twipsToPixels(4600));
  auto* left = new QGroupBox(QStringLiteral("待加图层"), this);
  auto* right = new QGroupBox(QStringLiteral("现有图层"), this);
  // Both group boxes are 2900 twips wide: the left one ends at 3020 and the right one begins at
  // 4200, which leaves a gap for the move buttons at 3250 to 3970.
  ui::placeInTwips(left, {120, 100, 2900, 3700});
  ui::placeInTwips(right, {4200, 100, 2900, 3700});
  mAdd = new QListWidget(left);
  mOld = new QListWidget(right);
  for (QListWidget* list : {mAdd, mOld}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui::placeInTwips(list, {120, 300, 2660, 2800});
  }
  mLibrary[0] = new QPushButton(QStringLiteral("引入"), left);
  mLibrary[1] = new QPushButton(QStringLiteral("删除"), left);
  mImage[0] = new QPushButton(QStringLiteral("转入图象"), right);
  mImage[1] = new QPushButton(QStringLiteral("图象定位"), right);
  for (int i = 0; i < 2; ++i) {
    ui::placeInTwips(mLibrary[i], {120 + i * 1380.0, 3200, 1280, 360});
    ui::placeInTwips(mImage[i], {120 + i * 1380.0, 3200, 1280, 360});
  }
  const QString moves[] = {QStringLiteral(">>"), QStringLiteral("<<")};
  for (int i = 0; i < 2; ++i) {
    mMove[i] = new QPushButton(moves[i], this);
    QFont bold = mMove[i]->font();
    bold.setBold(true);
    mMove[i]->setFont(bold);
    ui::placeInTwips(mMove[i], {3250, 1300 + i * 700.0, 720, 400});
  }
  mOver[0] = new QPushButton(QStringLiteral("确定"), this);
  mOver[1] = new QPushButton(QStringLiteral("取消"), this);
  for (int i = 0; i < 2; ++i) ui::placeInTwips(mOver[i], {4700 + i * 1250.0, 3950, 1100, 380});

  connect(mAdd, &QListWidget::itemClicked, this, &frmMapLayerManage::clickAddList);
  connect(mOld, &QListWidget::itemClicked, this, &frmMapLayerManage::clickOldList);
  connect(mMove[0], &QPushButton::clicked, this, [this] { moveSelected(mAdd, true); });
  connect(mMove[1], &QPushButton::clicked, this, [this] { moveSelected(mOld, false); });
  // Clearing the list deletes the clicked item, so its text goes to the manager first and the item
  // is not used after the refill.
  connect(mAdd, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    mManager.addToMap({item->text()});
    InitMaplayers();
    SelMaplayers();
    redraw();
  });
  connect(mOld, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    mManager.removeFromMap({item->text()});
    SelMaplayers();
    InitMaplayers();
    redraw();
  });
  connect(mLibrary[0], &QPushButton::clicked, this, &frmMapLayerManage::importLibrary);
  connect(mLibrary[1], &QPushButton::clicked, this, &frmMapLayerManage::deleteLayers);
  connect(mImage[0], &QPushButton::clicked, this, &frmMapLayerManage::importImage);
  connect(mImage[1], &QPushButton::clicked, this, &frmMapLayerManage::placeImage);
  // confirm() runs before the redraw so that the map is drawn in its confirmed state; 取消 closes
  // the window without that call.
  connect(mOver[0], &QPushButton::clicked, this, [this] {
    mManager.confirm();
    redraw();
    accept();
  });
  connect(mOver[1], &QPushButton::clicked, this, &QDialog::reject);

  InitMaplayers();
  SelMaplayers();
  // Nothing has been clicked yet, so deleting and placing start disabled; the click handlers
  // enable them.
  mLibrary[1]->setEnabled(false);
  mImage[1]->setEnabled(false);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

// Selection and current item go with the old items, so after a refill placeImage finds no layer
// until an entry becomes current again.
void frmMapLayerManage::InitMaplayers() {
  mOld->clear();
  mOld->addItems(mManager.mapLayers());
}

void frmMapLayerManage::SelMaplayers() {
  mAdd->clear();
  mAdd->addItems(mManager.libraryLayers());
}

// clearSelection leaves the other list's current item in place, so placeImage can still work on
// the image layer last picked there.
void frmMapLayerManage::clickAddList() {
  mMove[0]->setEnabled(true);
  mLibrary[1]->setEnabled(true);
  mMove[1]->setEnabled(false);
  mOld->clearSelection();
}

// The image test looks at the one current item, although extended selection may have several rows
// marked; placeImage reads the same item.
void frmMapLayerManage::clickOldList() {
  mAdd->clearSelection();
  if (const QListWidgetItem* focused = mOld->currentItem(); focused && mManager.isImageLayer(focused->text()))
    mImage[1]->setEnabled(true);  // stays enabled once an image layer was clicked
  mMove[0]->setEnabled(false);
  mLibrary[1]->setEnabled(false);
  mMove[1]->setEnabled(true);
}

// List and flag belong together: mAdd with true, mOld with false. The names are gathered before
// either list is cleared, and both are refilled since a move can change both.
void frmMapLayerManage::moveSelected(QListWidget* list, bool add) {
  const QStringList names = selectedTexts(list);
  if (add)
    mManager.addToMap(names);
  else
    mManager.removeFromMap(names);
  SelMaplayers();
  InitMaplayers();
  redraw();
}

// Refills the left list before reporting, so the message appears over the current contents. An
// empty answer from the manager means there is no failure to name.
void frmMapLayerManage::deleteLayers() {
  const QString failures = mManager.deleteLayers(selectedTexts(mAdd));
  SelMaplayers();
  // Nothing is asked; a layer the library would not give up is named rather than passed over.
  if (!failures.isEmpty()) ui::notify(this, failures, ui::MsgIcon::Warning);
}

// A hook that is set replaces the dialog completely. An empty string means that no file was
// chosen, which both callers test.
QString frmMapLayerManage::chooseFile(const QString& title, const QString& filter) {
  if (mHooks.chooseFile) return mHooks.chooseFile(this, title, filter);
  return QFileDialog::getOpenFileName(this, title, QString(), filter);
}

// Cancelling ends quietly, whereas a path that does not exist is reported, so the import hook gets
// only an existing file. The refill afterwards picks up layers the import added.
void frmMapLayerManage::importLibrary() {
  const QString path = chooseFile(QStringLiteral("转入数据"), QStringLiteral("图库(*.GPKG) (*.gpkg)"));
  if (path.isEmpty()) return;
  if (!files::FileExists(path)) {
    notify(this, QStringLiteral("文件不存在！"));
    return;
  }
  if (mHooks.importLayers) mHooks.importLayers(this, path);
  SelMaplayers();
}

// Unlike the library import, cancelling is answered with a message. The view and the right list
// are updated only after the manager has accepted the image.
void frmMapLayerManage::importImage() {
  const QString path = chooseFile(QStringLiteral("选择位图"), imageFilter());
  if (path.isEmpty()) {
    notify(this, QStringLiteral("没有此文件！"));
    return;
  }
  if (!mManager.importImage(path)) {
    notify(this, QStringLiteral("图象转入失败！"));
    return;
  }
  if (mHooks.showWholeMap) mHooks.showWholeMap();
  InitMaplayers();
}

// The image test is repeated because the button stays enabled after another layer, or none, has
// become current.
void frmMapLayerManage::placeImage() {
  const QListWidgetItem* focused = mOld->currentItem();
  if (!focused || !mManager.isImageLayer(focused->text())) {
    notify(this, QStringLiteral("该图层不是图象！"));
    return;
  }
  // The name is copied because the item pointer is only good until the list is refilled.
  const QString layer = focused->text();
  // The vector layers stay hidden while the georeferencing hook runs and are switched on when it
  // returns, so the hook must block until its window is closed.
  mManager.setVectorLayersVisible(false);
  if (mHooks.showWholeMap) mHooks.showWholeMap();
  if (mHooks.georeference) mHooks.georeference(this, layer);
  mManager.setVectorLayersVisible(true);
}

void frmMapLayerManage::redraw() {
  mManager.refresh();
}

}  // namespace mapwindow
