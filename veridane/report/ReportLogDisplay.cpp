#include "veridane/report/ReportLogDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <limits>

namespace veridane {

ReportLogDisplay::~ReportLogDisplay() {
  setBusy(false);
}

void ReportLogDisplay::setStatus(const QString& text) {
  if (!mHint) return;
  mHint->setText(text);
  mHint->repaint();
}

void ReportLogDisplay::startProgress(qint64 rows) {
  // The bar counts in int: a larger count is shown in steps of its own.
  mBar->setRange(0, int(std::min<qint64>(rows, std::numeric_limits<int>::max())));
  mBar->setValue(0);
  mBar->show();
}

void ReportLogDisplay::stepProgress() {
  if (mBar->value() + 1 > mBar->maximum()) return;
  mBar->setValue(mBar->value() + 1);
  // Repainting every row would cost more than the copy: a hundred steps over the whole bar.
  if (mBar->maximum() < 100 || mBar->value() % (mBar->maximum() / 100) == 0) mBar->repaint();
}

void ReportLogDisplay::hideProgress() {
  mBar->hide();
}

void ReportLogDisplay::setBusy(bool busy) {
  if (busy == mBusy) return;
  mBusy = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void ReportLogDisplay::replaceLog(const QString& text) {
  mLog->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  mLog->repaint();
}

void ReportLogDisplay::appendLog(const QString& text) {
  // The box shows CR LF as one line break.
  QString shown = mLog->toPlainText() + text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  mLog->setPlainText(shown);
  mLog->verticalScrollBar()->setValue(mLog->verticalScrollBar()->maximum());
  mLog->repaint();
}

}  // namespace veridane
