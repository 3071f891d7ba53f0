#pragma once
// The glossary editor "数据库词表": the categories of 综合词表 (1 to 22), 矿产代码词表 and 行政区代码,
// one at a time in a grid. Anyone may browse; editing needs the administrator password. Changes are
// written to the database as they are made.

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
namespace session {
struct Session;
}

namespace veltrane {

class CodeTableModel;

class Dict : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4330;
  static constexpr int kMinerals = 30;
  static constexpr int kDivisions = 40;

  explicit Dict(const session::Session& state, QWidget* parent = nullptr);

  /// Loads the table of a list entry's number (1 to 22, 30 or 40); the one shown already is left.
  void loadTable(int number);
  int currentTable() const { return mCurrent; }
  /// 编 辑 / 浏 览: edit mode after the password dialog, browse mode without one.
  void switchMode();
  bool isEditing() const { return mEditing; }
  /// Deletes the selected rows after the question "确实要删除选定记录吗?".
  void deleteSelected();

  /// The password dialog: true when the password was accepted. Tests replace it.
  std::function<bool()> askPassword;

  QListWidget* tableList() const { return mList; }
  QTableView* grid() const { return mGrid; }
  CodeTableModel* model() const { return mModel; }
  QLabel* statusLabel() const { return mStatus; }
  QLabel* countLabel() const { return mCount; }
  QPushButton* modeButton() const { return mModeButton; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillList();
  void glossaryRule(int row);
  void currentRowChanged(int current, int previous);
  void refreshStatus();
  void refreshCount();
  bool gridKey(QKeyEvent* event);
  const session::Session& mState;
  QListWidget* mList;
  QTableView* mGrid;
  CodeTableModel* mModel;
  QLabel* mStatus;
  QLabel* mCount;
  QPushButton* mModeButton;
  int mCurrent = 0;
  bool mEditing = false;
};

}  // namespace veltrane
