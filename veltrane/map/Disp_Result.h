#pragma once
// The query result list "图形查询显示": the hits of the last map query (kyqwk.txt), one layer at a
// time, with the chosen, decoded columns. A click on a row's first data column marks the row and
// focuses the map on its figure; a right click on a wholly selected column sorts it; 字段 chooses
// the columns; 返回 closes the list, which empties the queries' temporary layers and gives the map
// window the whole screen back. While open, the map window takes the left two thirds of the
// screen and the list the right third. 文件 exports the hits' rows into a new register file (HitExport).

#include "veltrane/map/RemoteListing.h"
#include "veltrane/map/ResultListing.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QGroupBox;

namespace mapwindow {

class Disp_Result : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5410;

  struct Hooks {
    std::function<void(const QString& layer, qint64 sqxh)> locate;  // Locate_Project
    std::function<void()> unloaded;                                 // temporary layers, map full screen
    QWidget* mapWindow = nullptr;                                   // placed beside the list
    /// The export file's path, "" when cancelled. Empty: the save dialog.
    std::function<QString(QWidget* parent)> chooseExportFile;
    /// The remote layer of the library ("" when none) and the listing of its hits. Empty: only the
    /// local layers are offered.
    std::function<QString()> remoteLayer;
    std::shared_ptr<const RemoteListing> remote;
    /// Selects an entity and focuses the map on it (a remote layer's marked row).
    std::function<void(qint64 oid)> focusEntity;
  };

  Disp_Result(ResultListing listing, QString hitFile, bool& seekResultLoaded, Hooks hooks, QWidget* parent = nullptr);

  /// Lists the hits when new ones wait (seekResultLoaded false), as the window's activation does.
  void reloadIfPending();
  /// Places the map window and the list side by side (2/3 : 1/3 of the screen's available area).
  void placeWindows();

  QString currentLayer() const { return mLayer; }
  void chooseLayer(const QString& layer);
  QTableWidget* grid() const { return Flex1; }
  QString statusText() const;
  /// The rows' last column (申请序号) of the marked row, -1 when none is marked.
  int markedRow() const;
  /// A click on a cell of the grid (row from 1, column from 0), as the mouse gives it.
  void clickCell(int row, int column);
  /// Sorts the rows by a column (from 1), numbers as numbers.
  void sortByColumn(int column, bool ascending);
  /// The field panel's choice: ticks by offered position; 确定 lists again.
  QListWidget* fieldList() const { return List1; }
  void confirmFields();
  /// 文件: exports the rows of the hit file's registration hits into a new register file.
  void exportHits();
  QPushButton* fileButton() const { return Command4; }
  Hooks& hooks() { return mHooks; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Init_FieldList();
  /// Offers the library's remote layer in the layer box (and drops one that is gone).
  void offerRemoteLayer();
  bool remoteLayerChosen() const;
  /// The map on the record of a marked row of a remote layer.
  void focusRemoteRow(int row);
  void Load_Result();
  void writeStatus();
  void showSortMenu(const QPoint& at);
  void clearRows();
  QString chooseExportFile();
  void bringToFront();

  ResultListing mListing;
  QString mHitFile;
  bool& gSeekResultLoaded;
  Hooks mHooks;
  QString mLayer;
  std::vector<OfferedColumn> mOffered;
  QStringList mColumns;

  QComboBox* Combo1 = nullptr;
  QTableWidget* Flex1 = nullptr;
  QLabel* Label2 = nullptr;
  QProgressBar* PBar1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QListWidget* List1 = nullptr;
  QPushButton* Command4 = nullptr;  // 文件
  QPushButton* Command2 = nullptr;  // 字段
  QPushButton* Command1 = nullptr;  // 返回
};

}  // namespace mapwindow
