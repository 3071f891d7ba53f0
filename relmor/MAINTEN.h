#pragma once
// The window of the maintenance tool: source and target names, the source's password, the choice
// between a conversion and the import of the region codes alone, the status line and progress bar,
// and the buttons that start a run and end the program. The run itself lives in ConversionRun.

#include "common/core/upgrade/RunDisplay.h"
#include "relmor/run/ConversionRun.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace relmor {

class MAINTEN : public QWidget, private upgrade::RunDisplay {
  Q_OBJECT
 public:
  explicit MAINTEN(QWidget* parent = nullptr);
  ~MAINTEN() override;

  /// The file chosen in the open dialog; empty on Cancel. Replaceable for tests.
  std::function<QString()> chooseFile;

  // Controls, named as the window's design names them.
  QLabel* Label1[4] = {};
  QLineEdit* Text1[2] = {};
  QPushButton* Command1[2] = {};
  QLineEdit* Text2[2] = {};
  QGroupBox* Frame2 = nullptr;
  QRadioButton* OptionSel[2] = {};
  QCheckBox* CheckXZQ = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* Label2 = nullptr;
  QProgressBar* PBAR = nullptr;
  QPushButton* Command2[2] = {};

  /// The kind found by the last detection and the tables it kept.
  const Detection& detection() const { return mDetection; }

  /// 开始转换: the input check, the detection and the run.
  void startRun();
  /// A 浏览... button: the chosen file replaces the box's text; Cancel changes nothing.
  void browse(int index);

 private:
  void buildControls();
  void setStatus(const QString& text) override;
  void startProgress(qint64 rows) override;
  void stepProgress() override;
  void hideProgress() override;
  void setBusy(bool busy) override;
  QString openFileDialog();

  Detection mDetection;
  QString Password;
  bool mBusy = false;
};

}  // namespace relmor
