#pragma once
// The system parameters dialog "参数设置": the authority, the use-fee rate, the reminder switches
// with their day counts and the document number prefixes, shown from the parameter variables and
// written back into them and into the row of 参数表.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
namespace session {
struct Session;
}

namespace veltrane {

class PARM : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4320;

  explicit PARM(session::Session& state, QWidget* parent = nullptr);

  /// The checks of 确定; on a failure shows the message, brings its tab to the front and gives false.
  bool Check_Parm();
  /// Copies the boxes into the parameter variables and the row of 参数表 (addressed by column
  /// position): positions 0, 3, 4, 5 and 6 always, 7 to 11 only when their text is not empty.
  void Save_Parm();
  /// 确定: the checks, the save, and the dialog closes.
  void confirm();

  /// Text1(0) to Text1(5), Text2 (提前提示天数), Text3 (受理期限), Check1(0) to Check1(2).
  QLineEdit* text1(int index) const { return mText1[index]; }
  QLineEdit* text2() const { return mText2; }
  QLineEdit* text3() const { return mText3; }
  QCheckBox* check1(int index) const { return mCheck1[index]; }
  QTabWidget* tabs() const { return mTabs; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* generalTab();
  QWidget* reminderTab();
  QWidget* documentTab();
  void updateCompanions();
  session::Session& mState;
  QTabWidget* mTabs;
  QLineEdit* mText1[6] = {};
  QLineEdit* mText2 = nullptr;
  QLineEdit* mText3 = nullptr;
  QLabel* mAheadLabel = nullptr;
  QLabel* mAcceptLabel = nullptr;
  QCheckBox* mCheck1[3] = {};
};

}  // namespace veltrane
