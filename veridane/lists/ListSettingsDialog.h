#pragma once
// The page settings dialog "设 置" of the list viewers: one form for the reconciliation check list,
// one (with the cut-off date, subtitle and reporting unit) for the rights lists.

#include "veridane/lists/ListSettings.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
namespace veridane {
struct CheckPara;
struct VeridaneState;
}  // namespace veridane

namespace printing {
class ProgramPrinter;
}

namespace veridane::lists {

/// The printer dialog of "打印机...": given the page count and the current range, it lets the user
/// pick a printer and a range; false when cancelled. `allPages` is set when no range was chosen.
using PageRangePicker = std::function<bool(QWidget* parent, int pageCount, int& from, int& to, bool& allPages)>;

class ListSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  /// Fills the controls from the kind's layout entry and the parameter set. `printer` is the program
  /// printer the printer dialog chooses (none: the system's default printer).
  ListSettingsDialog(ListKind kind, VeridaneState& vs, CheckPara& para, ListState& lists,
                     printing::ProgramPrinter* printer, QWidget* parent = nullptr);

  /// 确 定: checks the boxes (a refusal shows its message and keeps the dialog open), stores what
  /// changed, raises the dialog result and closes. False when refused.
  bool confirm();
  /// A click on a spinner's upper (up true) or lower arrow: box 0-2 the margins, 3 the first page.
  void stepSpinner(int box, bool up);
  /// 打印机...: the printer dialog and the print range.
  void choosePrinter();
  /// Replaces the printer dialog (tests).
  void setPageRangePicker(PageRangePicker picker) { mPicker = std::move(picker); }

  QLineEdit* marginBox(int i) const { return mMargins[i]; }
  QLineEdit* firstPageBox() const { return mFirstPage; }
  QCheckBox* pageNumbersBox() const { return mPageNumbers; }
  QComboBox* styleList() const { return mStyle; }
  QComboBox* positionList() const { return mPosition; }
  QLineEdit* titleBox() const { return mTitle; }
  QLineEdit* subTitleBox() const { return mSubTitle; }  // rights lists only
  QLineEdit* unitBox() const { return mUnit; }          // rights lists only
  QLineEdit* dateBox() const { return mDate; }          // rights lists only
  QRadioButton* systemDateOption() const { return mSystemDate; }
  QRadioButton* fixedDateOption() const { return mFixedDate; }
  QRadioButton* a3Option() const { return mA3; }
  QRadioButton* a4Option() const { return mA4; }
  QPushButton* printerButton() const { return mPrinterButton; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildCutOffFrame();
  QWidget* buildMarginFrame();
  QWidget* buildPageNumberFrame();
  QWidget* buildPaperFrame();
  void fill();
  void enablePageNumberControls(bool on);
  void spinnerMoved(int box, int position);
  bool validate();
  void storeLayout();
  void storeCutOff();
  void storePaper();

  ListKind mKind;
  VeridaneState& mVs;
  CheckPara& mPara;
  ListState& mLists;
  ListSet& mSet;
  printing::ProgramPrinter* mPrinter;
  PageRangePicker mPicker;

  std::array<QLineEdit*, 3> mMargins{};
  std::array<QScrollBar*, 4> mSpinners{};
  std::array<int, 4> mSpinnerPositions{};
  QLineEdit* mFirstPage = nullptr;
  QCheckBox* mPageNumbers = nullptr;
  QList<QWidget*> mPageNumberControls;
  QComboBox* mStyle = nullptr;
  QComboBox* mPosition = nullptr;
  QLineEdit* mTitle = nullptr;
  QLineEdit* mSubTitle = nullptr;
  QLineEdit* mUnit = nullptr;
  QLineEdit* mDate = nullptr;
  QRadioButton* mSystemDate = nullptr;
  QRadioButton* mFixedDate = nullptr;
  QRadioButton* mA3 = nullptr;
  QRadioButton* mA4 = nullptr;
  QPushButton* mPrinterButton = nullptr;
};

/// Opens the dialog of `kind` modally on the kind's layout entry and the work context's parameter
/// set. Returns the dialog result (also set in `vs`): 0 nothing changed, 1 the layout,
/// 2 the paper (and, for the rights lists, the cut-off date).
quint8 runListSettings(QWidget* parent, ListKind kind, VeridaneState& vs, CheckPara& para, ListState& lists,
                       printing::ProgramPrinter* printer = nullptr);

}  // namespace veridane::lists
