/*
 * Runs a check as one long call on the window's own thread and keeps the window answering by
 * serving events from inside it. Command1_Click sets mRunning and calls the subclass's scan, which
 * reports to goOn after its rows. A second click arrives through goOn, clears the flag, and the
 * scan ends when goOn returns false. A subclass has to call buildCommon first, because the list,
 * buttons and bar are null until then.
 */
#include "veltrane/fees/FeeCheckWindow.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/TextListPrint.h"
#include "veltrane/fees/CentreOnScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace fees {

namespace {

const QString kStart = QStringLiteral("检查...");
const QString kStop = QStringLiteral("停 止");
constexpr qint64 kRefreshMs = 40;  // pending events and the bar are served in slices of this length

}  // namespace

FeeCheckWindow::FeeCheckWindow(const FeeContext& context, bool canRemind, QWidget* parent)
    : QDialog(parent), mContext(context), mCanRemind(canRemind) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void FeeCheckWindow::buildCommon(const FeeCheckLayout& layout, const QString& frameCaption, const QStringList& headings,
                                 const QList<int>& widths) {
  ui::placeInTwips(this, layout.window);
  setFixedSize(size());
  auto* frame = new QGroupBox(frameCaption, this);
  ui::placeInTwips(frame, layout.frame);
  mList = new QTreeWidget(frame);
  ui::placeInTwips(mList, layout.list);
  QFont listFont(QStringLiteral("宋体"));
  listFont.setPointSize(9);
  mList->setFont(listFont);
  mList->setRootIsDecorated(false);
  mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mList->setHeaderLabels(headings);
  mList->header()->setStretchLastSection(false);
  // Hidden columns keep their texts, so lines() and currentLine() return them with the visible
  // ones.
  for (int i = 0; i < widths.size(); ++i) {
    mList->setColumnWidth(i, ui::twipsToPixels(widths[i]));
    if (widths[i] <= 1) mList->setColumnHidden(i, true);  // kept as data for the reminder
  }
  connect(mList, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });
  mText2 = new QPlainTextEdit(this);
  ui::placeInTwips(mText2, layout.summary);
  // The summary's labels are padded by GBK bytes: a font where a Chinese character is two blanks wide.
  QFont summaryFont(documents::listFontFamily());
  summaryFont.setPointSize(9);
  mText2->setFont(summaryFont);
  mCommand1 = new QPushButton(kStart, this);
  connect(mCommand1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // The order here is the order on the screen from the top; the number is the slot in mCommand2.
  // The return button is thus drawn last but sits in slot 0.
  const std::pair<int, const char16_t*> buttons[] = {{1, u"打印清单"}, {2, u"催缴通知"}, {0, u"返 回"}};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromUtf16(buttons[i].second), this);
    ui::placeInTwips(b, layout.buttonsLeft, layout.buttonsTop + i * layout.buttonStep, layout.buttonWidth, 285);
    mCommand2[size_t(buttons[i].first)] = b;
  }
  connect(mCommand2[0], &QPushButton::clicked, this, [this] { close(); });
  connect(mCommand2[1], &QPushButton::clicked, this, [this] { printList(); });
  connect(mCommand2[2], &QPushButton::clicked, this, [this] { remind(); });
  mBar = new QProgressBar(this);
  mBar->setTextVisible(false);
  ui::placeInTwips(mBar, layout.bar);
  mBar->hide();
  // Needs the list and both buttons to exist; with the list still empty it turns printing and
  // reminding off.
  setListCommands();
  centreOnScreen(this);
}

void FeeCheckWindow::watchYearBox(QLineEdit* box) {
  box->installEventFilter(this);
  mYearBoxes << box;
}

bool FeeCheckWindow::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The first activation checks the current year; coming back from a message or a notice does not.
  if (event->type() == QEvent::WindowActivate && mLinePicked == 0 && mFirstActivation) {
    // Cleared before the check starts, because a question box or the events served during the scan
    // can activate the window again and would otherwise start a second check.
    mFirstActivation = false;
    firstActivation();
    // Paints at once, since the check that follows holds up the normal event loop.
    repaint();
    Command1_Click();
  }
  return handled;
}

void FeeCheckWindow::closeEvent(QCloseEvent* event) {
  // The scan is still on the call stack beneath this event and goes on writing to the list, so the
  // window has to stay until it returns.
  if (mRunning) {
    event->ignore();
    return;
  }
  mLinePicked = 0;
  QDialog::closeEvent(event);
}

void FeeCheckWindow::reject() {
  if (!mRunning) QDialog::reject();
}

bool FeeCheckWindow::lineChosen() {
  // Both tests are needed: a new check clears the list and with it the current item, while
  // mLinePicked stays 1.
  if (mLinePicked == 1 && mList->currentItem()) return true;
  ui::information(this, QStringLiteral("请在列表框选择输出记录!"));
  return false;
}

bool FeeCheckWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && mYearBoxes.contains(watched)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Command1_Click();
      // Swallows the key; passed on, Enter would reach the dialog and could press its default
      // button as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FeeCheckWindow::setListCommands() {
  const bool rows = mList->topLevelItemCount() > 0 && !mRunning;
  mCommand2[1]->setEnabled(rows && mContext.desk);
  mCommand2[2]->setEnabled(rows && mCanRemind);
}

void FeeCheckWindow::Command1_Click() {
  if (mRunning) {
    // This branch runs inside the goOn of the click that started the scan. It only lowers the
    // flag; the outer call then returns from scan and restores the cursor.
    mRunning = false;  // the scan sees it after its current row
    mCommand1->setText(kStart);
    setListCommands();
    return;
  }
  // Asked before anything changes, so a refusal leaves the previous findings in the list.
  if (!prepareYears()) return;
  mRunning = true;
  // Override cursors are stacked, so this one must be matched by the restore at the end.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  mCommand1->setText(kStop);
  mList->clear();
  setListCommands();
  scan();
  mRunning = false;
  mCommand1->setText(kStart);
  setListCommands();
  QApplication::restoreOverrideCursor();
}

void FeeCheckWindow::addLine(const QStringList& texts) {
  mList->addTopLevelItem(new QTreeWidgetItem(texts));
}

void FeeCheckWindow::startProgress(int count) {
  // Set before the early return, because goOn measures its slices from it even when no bar is
  // shown.
  mLastRefresh = QDateTime::currentMSecsSinceEpoch();
  if (count <= 0) return;
  mBar->setRange(0, count);
  mBar->setValue(0);
  mBar->show();
}

bool FeeCheckWindow::goOn(int handled) {
  if (!mRunning) return false;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // With the last refresh at 1000 ms, rows at 1010 and 1039 return at once and the one at 1040
  // serves events.
  if (now - mLastRefresh < kRefreshMs) return true;
  mLastRefresh = now;
  // More rows can arrive than were counted beforehand; the bar then stays at its maximum.
  mBar->setValue(qMin(handled, mBar->maximum()));
  QApplication::processEvents();
  // Read again, because a stop click may have been handled in the line above.
  return mRunning;
}

void FeeCheckWindow::endProgress() {
  mBar->hide();
}

void FeeCheckWindow::ListView1_Click() {
  if (mRunning) return;
  if (mList->topLevelItemCount() == 0) {
    mCommand2[2]->setEnabled(false);
    return;
  }
  mCommand2[2]->setEnabled(mCanRemind);
  mLinePicked = 1;
}

namespace {

QStringList textsOf(const QTreeWidgetItem* item) {
  QStringList texts;
  // No item gives an empty list, which is what currentLine returns when nothing is chosen.
  for (int c = 0; item && c < item->columnCount(); ++c) texts << item->text(c);
  return texts;
}

}  // namespace

QList<QStringList> FeeCheckWindow::lines() const {
  QList<QStringList> out;
  for (int i = 0; i < mList->topLevelItemCount(); ++i) out << textsOf(mList->topLevelItem(i));
  return out;
}

QStringList FeeCheckWindow::currentLine() const {
  return textsOf(mList->currentItem());
}

}  // namespace fees
