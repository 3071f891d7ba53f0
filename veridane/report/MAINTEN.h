#pragma once
// The report window "矿业权数据上报(采矿权)": writes the report database of the issuing authority
// into the folder 上报数据 of the program folder and logs each table copied.

#include "veridane/report/ReportParams.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace veridane {

class ReportLogDisplay;
struct VeridaneState;

class MAINTEN : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 1033;

  /// The window's load: the report folder (made when missing; the program folder when it cannot be
  /// made), the file name for today and the report parameters.
  explicit MAINTEN(VeridaneState& state, QWidget* parent = nullptr);
  ~MAINTEN() override;

  /// The click of 执 行: Write_Report_DB. True when the report was written whole.
  bool Write_Report_DB();

  QString reportPath() const;
  QPlainTextEdit* log() const { return mLog; }
  QLabel* hint() const { return mHint; }
  QPushButton* runButton() const { return mRun; }

 private:
  VeridaneState& mState;
  QString mFolder;
  QString mFileName;
  ReportParams mParams;
  QPlainTextEdit* mLog;
  QLabel* mHint;
  QProgressBar* mBar;
  QPushButton* mRun;
  std::unique_ptr<ReportLogDisplay> mDisplay;
};

}  // namespace veridane
