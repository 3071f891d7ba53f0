#pragma once
// The display of the report and merge windows: the log box, the hint label (the status line), the
// progress bar and the mouse pointer, each repainted at once so that a long copy shows its progress.

#include "common/core/upgrade/RunDisplay.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace veridane {

class ReportLogDisplay : public upgrade::RunDisplay {
 public:
  /// hint may be null (no status line). None is owned.
  ReportLogDisplay(QPlainTextEdit* log, QLabel* hint, QProgressBar* bar) : mLog(log), mHint(hint), mBar(bar) {}
  ~ReportLogDisplay() override;

  void setStatus(const QString& text) override;
  void startProgress(qint64 rows) override;
  void stepProgress() override;
  void hideProgress() override;
  void setBusy(bool busy) override;

  /// Replaces the log's text.
  void replaceLog(const QString& text);
  /// Appends text at the end of the log (no line break of its own).
  void appendLog(const QString& text);

 private:
  QPlainTextEdit* mLog;
  QLabel* mHint;
  QProgressBar* mBar;
  bool mBusy = false;
};

}  // namespace veridane
