#pragma once
// First use: the choice of the issuing authority "发证机关登录". The user picks the ministry, a
// province, a prefecture or a county from the tree of 行政区代码 that drops down under the name box;
// 确认 (after a confirmation) sets the session's authority and writes it into 参数表, 取消 ends the
// program. A login that may not write the authority (a clerk of an office on a server) is told who
// does it and how, and can only leave.
// The two programs differ by FirstUseOptions. Veltrane offers the whole tree (prefectures and counties
// below their province); a new 参数表 row gets its first-run defaults, an existing row keeps all its
// values but the authority, which is also offered as the starting choice. Veridane offers the ministry
// with the provinces below it, shown in line as one list where a click chooses and closes the tree,
// and writes the authority, 使用费 "1000" and the three reminders on.

#include "common/core/db/DbError.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace forms {

struct ShellSession;

struct FirstUseOptions {
  int helpContext = 3030;
  bool provincesOnly = false;  // the ministry as the root with the provinces below it, nothing deeper
  /// The verification tool's settings.
  static FirstUseOptions veridane() { return {3003, true}; }
};

class FirstUse : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 3030;

  explicit FirstUse(ShellSession& state, QWidget* parent = nullptr) : FirstUse(state, FirstUseOptions{}, parent) {}
  FirstUse(ShellSession& state, const FirstUseOptions& options, QWidget* parent = nullptr);

  /// Fills the tree from 行政区代码 (ministry and provinces at the top, prefectures under their
  /// province, each with a "NULL" placeholder until it is first expanded).
  void Fill_Unit_Tree();
  /// Writes the session's authority into 参数表: a new row with the first-run defaults when the table is empty,
  /// otherwise only 发证机关 of the existing row. False after a message when the write failed.
  bool Save_SysParm();

  /// A click on a tree entry: the code display and the name box take its code and its path of names.
  void chooseEntry(QTreeWidgetItem* item);
  /// 确认 and 取消.
  void confirm();
  void cancel();

  QComboBox* nameBox() const { return mCombo1; }
  QLabel* codeDisplay() const { return mCode; }
  QTreeWidget* tree() const { return mTree; }
  QPushButton* button(int index) const { return mCommand[index]; }
  /// Why this login cannot set the authority (an office's clerk): who does and how; "" when it can.
  QString refusal() const { return mRefusal; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void layOut();
  void setUpTree();
  void showWhoSetsTheAuthority();
  void showTree();
  void hideTree();
  void expandEntry(QTreeWidgetItem* item);
  void takeExistingChoice();
  void addEntry(const QString& code, const QString& name);
  db::DbResult saveVeridaneRow();
  ShellSession& mState;
  FirstUseOptions mOptions;
  QComboBox* mCombo1;
  QLabel* mCode;
  QTreeWidget* mTree;
  QPushButton* mCommand[2] = {};
  QString mRefusal;
};

}  // namespace forms
