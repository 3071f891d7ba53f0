#pragma once
// 转入数据: the layers of another map library, of which the chosen ones are copied with their
// attribute rows into the open library (LibraryLayerCopy). The window closes after an import; a layer
// the library refuses ends the import with the window left open; a layer whose rows cannot be
// brought along is named and left out whole. Both libraries' files are closed with the window.

#include "veltrane/map/LibraryLayerCopy.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace mapwindow {

class frmImportMap : public QDialog {
  Q_OBJECT
 public:
  frmImportMap(forms::MapContext& context, QWidget* parent = nullptr);
  ~frmImportMap() override;

  /// SetImportDBName: opens the library to import from and lists its layers; false when it cannot
  /// be opened.
  bool SetImportDBName(const QString& path);

  QListWidget* MapList() const { return mList; }
  QPushButton* oCmdImport() const { return mImport; }
  QPushButton* oCmdUnload() const { return mClose; }

 private:
  void importChosen();

  LibraryLayerCopy mCopy;
  QListWidget* mList = nullptr;
  QPushButton* mImport = nullptr;
  QPushButton* mClose = nullptr;
};

}  // namespace mapwindow
