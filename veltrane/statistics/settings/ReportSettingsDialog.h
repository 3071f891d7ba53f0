#pragma once
// The settings dialog of a statistics report ("设 置"): one dialog for the three reports, built with
// the page-layout frames they share (margins with spin arrows, page numbering) and the report's own
// frame of period and texts. Text boxes move the focus with Up, Down and Enter. On 确 定 the rules
// of SettingsRules check the boxes and write back the changed fields; the caller stores the result.

#include "veltrane/statistics/settings/SettingsRules.h"

#include <QDialog>
#include <QRect>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace stats {

class SpinArrows;

/// What the dialog needs from its report window.
struct SettingsDialogContext {
  int printerCount = 0;                        // "打印机..." only with a printer installed
  std::function<void(QWidget*)> printerSetup;  // the program printer's page set-up
  int helpContext = 0;                         // 帮 助 (none when 0)
  QRect windowGeometry;                        // the report window, to place the dialog over it
  QDate today = QDate::currentDate();          // the year lists and the last completed period
};

class ReportSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  ReportSettingsDialog(SettingsKind kind, const session::Report_Settings& settings, SettingsDialogContext context,
                       QWidget* parent = nullptr);

  /// Shows the dialog modally; on 确 定 the changed fields are written into settings. The change
  /// kind tells the report what to do (None after 取 消 or without a change).
  static session::SettingsChange edit(SettingsKind kind, session::Report_Settings& settings,
                                      const SettingsDialogContext& context, QWidget* parent = nullptr);

  /// The settings as confirmed (the opening ones until 确 定 succeeds) and the change kind.
  const session::Report_Settings& settings() const { return mSettings; }
  session::SettingsChange change() const { return mChange; }

  /// What the controls hold now, as 确 定 reads them (tests drive the dialog through it).
  SettingsEntry entry() const;
  /// Presses 确 定: shows the first refusal, or stores and closes.
  void confirm();

  // The controls, for the report window's tests.
  QLineEdit* marginBox(int index) const { return mMargin[index]; }
  SpinArrows* marginArrows(int index) const { return mMarginArrows[index]; }
  QLineEdit* startPageBox() const { return mStartPage; }
  SpinArrows* startPageArrows() const { return mStartPageArrows; }
  QCheckBox* pageNumbersBox() const { return mPageNumbers; }
  QLineEdit* textBox(int index) const { return mText[index]; }  // 审核人, 制表人, 填报单位, 标题, 副标题
  QLineEdit* dateBox(int index) const { return mDate[index]; }  // years (price) or dates
  QCheckBox* ownLevelBox() const { return mOwnLevel; }
  QCheckBox* writeLogBox() const { return mWriteLog; }
  QCheckBox* autoSubtitleBox() const { return mAutoSubtitle; }
  QRadioButton* periodButton(int type) const;  // 1..4 (main mineral), 0..1 price modes
  QComboBox* yearList() const { return mYears; }
  QComboBox* partList() const { return mPart; }
  QPushButton* printerButton() const { return mPrinter; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* buildMargins();
  QGroupBox* buildPageNumbers();
  QGroupBox* buildPriceInfo();
  QGroupBox* buildIssueInfo();
  QGroupBox* buildMineralInfo();
  QWidget* buildButtons();
  void addNameRows(QGridLayout* grid, int row, int unitSpan);
  QLineEdit* numberBox(SpinArrows*& arrows, SpinBox box);
  QLineEdit* textEdit();
  void fill();
  void fillMineralPeriod();
  void enablePageNumbers(bool on);
  void switchPeriodType(int type);
  void applyAutoSubtitle();
  void applyYearSubtitle();
  void setTabOrders();

  SettingsKind mKind;
  session::Report_Settings mSettings;
  SettingsDialogContext mContext;
  session::SettingsChange mChange = session::SettingsChange::None;
  QLineEdit* mMargin[3] = {};
  SpinArrows* mMarginArrows[3] = {};
  QLineEdit* mStartPage = nullptr;
  SpinArrows* mStartPageArrows = nullptr;
  QCheckBox* mPageNumbers = nullptr;
  QComboBox* mStyle = nullptr;
  QComboBox* mPosition = nullptr;
  QList<QWidget*> mPageNumberControls;
  QLineEdit* mText[5] = {};
  QLineEdit* mDate[2] = {};
  QLabel* mDateLabel[2] = {};
  QCheckBox* mOwnLevel = nullptr;
  QCheckBox* mWriteLog = nullptr;
  QCheckBox* mAutoSubtitle = nullptr;
  QButtonGroup* mChoice = nullptr;  // price modes or period types
  QComboBox* mYears = nullptr;
  QComboBox* mPart = nullptr;
  QPushButton* mPrinter = nullptr;
  QList<QWidget*> mFocusOrder;
};

}  // namespace stats
