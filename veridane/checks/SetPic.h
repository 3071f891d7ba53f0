#pragma once
// The settings panel of the check list (SetPic): register kind, one filter condition, the check date
// and the own-level option. It edits the current parameter set; 确定 stores the entries (after the
// checks of CheckFilter) and reports accepted(), 取消 stores nothing and reports closed(). The panel
// keeps what was entered between openings; it is filled from the parameters only when the window
// opens and when another kind is chosen.

#include "veridane/checks/CheckFilter.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace forms {
struct ShellSession;
}  // namespace forms

namespace veridane::checks {

class SetPic : public QFrame {
  Q_OBJECT
 public:
  /// The list the panel serves: the reconciliation list's panel has no check date, offers only its
  /// own data items (no typed one) and names its frames and option after reconciling.
  enum class Use { CheckList, Reconciliation };

  /// para: the current parameter set (kept by reference); session: the glossary and mineral caches.
  SetPic(CheckPara& para, const forms::ShellSession& session, QWidget* parent = nullptr, Use use = Use::CheckList);

  /// Fill_Kind_Combo: kind 登记矿权 (核对矿权性质 1) and the panel filled for it.
  void Fill_Kind_Combo();
  /// Fill_Filter_Panel: the data items of the chosen kind and the stored filter and option.
  void Fill_Filter_Panel();
  /// 确定: true when the entries passed the checks and were stored.
  bool confirm();
  /// The panel's entries as 确定 reads them.
  FilterEntry entry() const;

  QComboBox* kindBox() const { return mCombo1; }
  QComboBox* itemBox() const { return mSXComSJ; }
  QComboBox* relationBox() const { return mSXComGX; }
  QComboBox* dictionaryBox() const { return mSXComSZ; }
  QLineEdit* valueEdit(int i) const { return mText1[i]; }
  QLineEdit* typedEdit() const { return mTextNew; }
  QListWidget* mineralList() const { return mList1; }
  QRadioButton* dateOption(int i) const { return mOption2[i]; }
  QLineEdit* dateEdit() const { return mText2; }
  QCheckBox* ownLevelBox() const { return mComBG; }
  QPushButton* button(int i) const { return mCommand3[i]; }

 signals:
  /// 确定 stored the entries: the list is laid out and filled again.
  void accepted();
  /// The panel closes (确定 after storing, or 取消).
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void buildKindFrame();
  void buildFilterFrame();
  void buildOtherFrame();
  void buildButtons();
  void buildMineralList();
  void itemChosen();
  void relationChosen();
  void mineralTyped();
  void mineralPicked();

  CheckPara& mPara;
  const forms::ShellSession& mSession;
  Use mUse;
  QComboBox* mCombo1 = nullptr;
  QComboBox* mSXComSJ = nullptr;
  QComboBox* mSXComGX = nullptr;
  QComboBox* mSXComSZ = nullptr;
  QLineEdit* mText1[2] = {};
  QLabel* mTilde = nullptr;
  QRadioButton* mOption2[2] = {};
  QLineEdit* mText2 = nullptr;
  QCheckBox* mComBG = nullptr;
  QPushButton* mCommand3[2] = {};
  QLineEdit* mTextNew = nullptr;
  QListWidget* mList1 = nullptr;
};

}  // namespace veridane::checks
