#pragma once
// The page "关联数据项" of the mining-right editor: the four clean-up panels " 项目档案号 ",
// " 项目过期 ", " 重复项目 " and "变更/延续记录对应" with their boxes, options and buttons. The page
// only holds the controls; the editor fills them from the check result and runs their actions.

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace veridane::editing {

class CleanUpPage : public QWidget {
  Q_OBJECT
 public:
  explicit CleanUpPage(QWidget* parent = nullptr);

  QSize sizeHint() const override;

  /// Gives a panel's caption a colour (black when invalid) and boldness.
  static void setPanelMark(QGroupBox* panel, const QColor& colour, bool bold);

  QGroupBox* FrameGL[4] = {};
  QLineEdit* KnGTxT[2] = {};              // 0 有效期止 (expiry), 1 项目档案号
  QPushButton* archiveCommand = nullptr;  // 修 改
  QLabel* XmdaLabel = nullptr;
  QRadioButton* OptionGQ[2] = {};
  QPushButton* expiryCommand = nullptr;  // 执 行
  QPlainTextEdit* SameText = nullptr;
  QRadioButton* OptionSame[2] = {};
  QPushButton* duplicateCommand = nullptr;  // 执 行
  QTableWidget* MSFlexGrid1 = nullptr;
  QPushButton* Command2 = nullptr;  // 删除选中记录
  QLabel* ChangeLabel = nullptr;
};

}  // namespace veridane::editing
