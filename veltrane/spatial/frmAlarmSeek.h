#pragma once
// The batch out-of-bounds check window "矿区越界检查": the user types a district code or picks one in
// the district-code tree, and 查询 checks every licence of that district against its figure; the
// rows that leave it go to the hit file and the map window's result list.

#include "veltrane/spatial/DistrictCheck.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace spatial {

struct AlarmSeekContext {
  DistrictServices district;
  QString hitFile;  // kyqwk.txt in the program folder
  /// Shows the map window's result list of the hit file (its loaded flag cleared first).
  std::function<void()> showResult;
};

class frmAlarmSeek : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5220;

  explicit frmAlarmSeek(const AlarmSeekContext& context, QWidget* parent = nullptr);

  QLineEdit* entry() const { return Text1; }
  QTreeWidget* tree() const { return TreeView1; }
  /// init_tvw1: the provinces and prefectures of 行政区代码 under the root "Ostrovar".
  void init_tvw1();
  /// The click of "查询".
  void runQuery();
  /// A click on a node: writes the node's code and path into the entry.
  void chooseNode(QTreeWidgetItem* node);
  /// Expand: a prefecture's counties on its first expansion.
  void expandNode(QTreeWidgetItem* node);

 private:
  AlarmSeekContext mContext;
  QLineEdit* Text1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QProgressBar* PBar1 = nullptr;
  int mPlaceholders = 0;
};

}  // namespace spatial
