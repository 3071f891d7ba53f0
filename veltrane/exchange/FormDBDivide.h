#pragma once
// The window of the split by province (数据库拆分(按省)): the target directory, the provinces to
// write with their ticks, the status line and progress bar; 执行拆分 runs the split (ProvinceSplit).

#include "veltrane/exchange/BarDisplay.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
namespace session {
struct AppState;
}

namespace exchange {

class FormDBDivide : public QDialog {
  Q_OBJECT
 public:
  explicit FormDBDivide(session::AppState& state, QWidget* parent = nullptr);
  ~FormDBDivide() override;

  QListWidget* provinces() const { return mList1; }
  /// The target directory box.
  QString targetDirectory() const;
  void setTargetDirectory(const QString& directory);
  /// 全 选 (true) and 全不选 (false).
  void tickAll(bool ticked);
  /// 执行拆分: false when it stopped before writing anything.
  bool runSplit();

 private:
  void build();
  void chooseDirectory();
  QString selectionText() const;

  session::AppState& mState;
  QLineEdit* mText1 = nullptr;
  QListWidget* mList1 = nullptr;
  QLabel* mLabel2 = nullptr;
  QProgressBar* mBar = nullptr;
  std::unique_ptr<BarDisplay> mDisplay;
};

}  // namespace exchange
