#pragma once
// The progress of a run shown in a window's progress bar (hidden while nothing runs) and, where the
// window has one, its status line; both repaint at once, since runs do not return to the event loop.

#include "common/core/upgrade/RunDisplay.h"

class QLabel;
class QProgressBar;

namespace exchange {

class BarDisplay : public upgrade::RunDisplay {
 public:
  explicit BarDisplay(QProgressBar* bar, QLabel* status = nullptr) : mBar(bar), mStatus(status) {}

  void setStatus(const QString& text) override;
  /// The bar's scale stops at 32,767 steps; the value stays one below its end.
  void startProgress(qint64 rows) override;
  void stepProgress() override;
  void hideProgress() override;
  void setBusy(bool busy) override;

 private:
  QProgressBar* mBar;
  QLabel* mStatus;
  qint64 mRows = 0;
  qint64 mDone = 0;
};

}  // namespace exchange
