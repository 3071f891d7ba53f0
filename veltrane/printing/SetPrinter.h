#pragma once
// The printer choice dialog "打印设置": which installed printer the program prints on, its page
// settings (属性), and whether the program sets paper size and orientation for each print job
// (自动; unticked means the user handles the paper). The dialog hands its choice back; the caller
// keeps the paper switch.

#include <QDialog>
#include <QPageLayout>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace printing {
class ProgramPrinter;
}

namespace report {

class SetPrinter : public QDialog {
  Q_OBJECT
 public:
  /// Lists the installed printers with the default printer (or else the first) selected, and ticks
  /// 自动 unless paperManual.
  SetPrinter(printing::ProgramPrinter& printer, bool paperManual, QWidget* parent = nullptr);

  /// Opens the dialog modally; on 确认 makes the selected printer current and writes the paper mode
  /// into paperManual. Returns true for 确认.
  static bool choose(printing::ProgramPrinter& printer, bool& paperManual, QWidget* parent);

  /// The paper mode the dialog holds: true when 自动 is unticked.
  bool paperManual() const;

  QComboBox* printerList() const { return mCombo; }
  QCheckBox* automaticBox() const { return mAutomatic; }
  QString statusText() const;
  QString driverText() const;
  QString portText() const;

  void confirmClicked();     // 确认
  void propertiesClicked();  // 属性

 private:
  void showPrinter(int index);

  printing::ProgramPrinter& mPrinter;
  QString mDefaultName;
  QComboBox* mCombo;
  QPushButton* mProperties;
  QLabel* mStatus;
  QLabel* mDriver;
  QLabel* mPort;
  QCheckBox* mAutomatic;
  QString mPendingName;  // a printer other than the current one set up through 属性
  QPageLayout mPendingLayout;
};

}  // namespace report
