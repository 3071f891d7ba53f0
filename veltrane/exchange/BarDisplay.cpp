/*
 * Draws a run's progress by repainting directly; startProgress must come first, as it sets the row
 * total that stepProgress scales against.
 */
#include "veltrane/exchange/BarDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace exchange {

namespace {
constexpr qint64 kScale = 32'767;
}

void BarDisplay::setStatus(const QString& text) {
  if (!mStatus) return;
  mStatus->setText(text);
  mStatus->repaint();
}

void BarDisplay::startProgress(qint64 rows) {
  mRows = std::max<qint64>(rows, 1);
  mDone = 0;
  mBar->setMaximum(int(std::min(mRows, kScale)));
  mBar->setValue(0);
  mBar->show();
  mBar->repaint();
}

void BarDisplay::stepProgress() {
  ++mDone;
  // With 100,000 rows the maximum is 32,767, so row 50,000 gives 16,383. Steps that leave the
  // value unchanged cost no repaint.
  const int value = int(mRows <= kScale ? mDone : mDone * kScale / mRows);
  if (value < mBar->maximum() && value != mBar->value()) {
    mBar->setValue(value);
    mBar->repaint();
  }
}

void BarDisplay::hideProgress() {
  mBar->hide();
}

void BarDisplay::setBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace exchange
