#pragma once
// What a conversion run shows while it works: the status line, the progress bar and the mouse
// pointer. The window implements it; tests record it.

#include <QString>

namespace upgrade {

class RunDisplay {
 public:
  virtual ~RunDisplay() = default;
  /// Replaces the status line and repaints it at once.
  virtual void setStatus(const QString& text) = 0;
  /// Shows the progress bar for a walk over rows rows (above 0), at 0.
  virtual void startProgress(qint64 rows) = 0;
  /// Advances the progress bar by one row.
  virtual void stepProgress() = 0;
  /// Hides the progress bar.
  virtual void hideProgress() = 0;
  /// The hourglass (true) or the default arrow (false).
  virtual void setBusy(bool busy) = 0;
};

/// A display that shows nothing (runs without a window).
class SilentDisplay : public RunDisplay {
 public:
  void setStatus(const QString&) override {}
  void startProgress(qint64) override {}
  void stepProgress() override {}
  void hideProgress() override {}
  void setBusy(bool) override {}
};

}  // namespace upgrade
