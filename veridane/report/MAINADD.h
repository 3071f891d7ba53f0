#pragma once
// The merge window "数据汇总": the target (by default the tool's own database), the source files,
// the log of the run and its progress bar. 执 行 runs the merge.

#include "veridane/report/DatabaseMerge.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace veridane {

class ReportLogDisplay;
struct VeridaneState;

class MAINADD : public QDialog {
  Q_OBJECT
 public:
  explicit MAINADD(VeridaneState& state, QWidget* parent = nullptr);
  ~MAINADD() override;

  /// The choice of a target file: one that does not exist is made from the template after "文件不存在,
  /// 是否创建新数据库？" (No leaves the target as it was). False when nothing changed.
  bool chooseTarget(const QString& path);
  /// Choose_Sources: the list of sources, shown as "1、path" lines; an empty list changes nothing.
  void setSources(const QStringList& paths);
  /// The click of 执 行: Do_Merge, then the connections it opened are closed.
  merge::MergeOutcome run();

  QString targetPath() const;
  const QStringList& sources() const { return mSources; }
  QPlainTextEdit* sourceBox() const { return mSourceBox; }
  QPlainTextEdit* log() const { return mLog; }

 private:
  void pickTarget();
  void pickSources();
  void appendLine(const QString& line);

  VeridaneState& mState;
  QStringList mSources;
  QLineEdit* mTarget;
  QPlainTextEdit* mSourceBox;
  QPlainTextEdit* mLog;
  QProgressBar* mBar;
  std::unique_ptr<ReportLogDisplay> mDisplay;
};

}  // namespace veridane
