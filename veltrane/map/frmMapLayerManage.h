#pragma once
// 图层管理器: which library layers the map window's map shows (待加图层 on the left, 现有图层 on the
// right), deleting library layers with their attribute table, importing layers of another library
// (转入数据), importing a raster image as an image layer and placing an image layer (图象定位).
// Modeless; every action works on the open library and map at once, 确定 shows every layer again and
// commits.

#include "veltrane/map/LayerManager.h"

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

namespace mapwindow {

class frmMapLayerManage : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4450;

  struct Hooks {
    /// The file chosen in the open dialog (title, filter); "" when cancelled. Empty: a file dialog.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> chooseFile;
    /// Opens the import window on a library file, modally. Empty: 引入 ends after the file check.
    std::function<void(QWidget* parent, const QString& libraryPath)> importLayers;
    /// Opens the georeferencing window on an image layer, modally. Empty: 图象定位 does nothing more.
    std::function<void(QWidget* parent, const QString& layerName)> georeference;
    /// Shows the whole map and redraws it (the map window's canvas).
    std::function<void()> showWholeMap;
  };

  frmMapLayerManage(forms::MapContext& context, Hooks hooks, QWidget* parent = nullptr);

  QListWidget* addMaplayers() const { return mAdd; }
  QListWidget* oldMaplayers() const { return mOld; }
  QPushButton* Command1(int index) const { return mMove[index]; }
  QPushButton* Command2(int index) const { return mLibrary[index]; }
  QPushButton* Command3(int index) const { return mImage[index]; }
  QPushButton* oCmdOver(int index) const { return mOver[index]; }
  LayerManager& manager() { return mManager; }

  void InitMaplayers();
  void SelMaplayers();

 private:
  void clickAddList();
  void clickOldList();
  void moveSelected(QListWidget* list, bool add);
  void deleteLayers();
  void importLibrary();
  void importImage();
  void placeImage();
  QString chooseFile(const QString& title, const QString& filter);
  void redraw();

  LayerManager mManager;
  Hooks mHooks;
  QListWidget* mAdd = nullptr;
  QListWidget* mOld = nullptr;
  QPushButton* mMove[2] = {};
  QPushButton* mLibrary[2] = {};
  QPushButton* mImage[2] = {};
  QPushButton* mOver[2] = {};
};

}  // namespace mapwindow
