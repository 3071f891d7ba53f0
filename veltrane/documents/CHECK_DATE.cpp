/*
 * Scans the register twice, first for licences expired today and then for those expiring by the
 * check date, and fills one list from each scan. Everything runs on the window's own thread: the
 * scan calls back into Check01, which now and then lets pending events run, so a click on 停 止
 * arrives in the middle of the scan. mRunning ties this together: stopScan clears it, the callback
 * sees that and ends the reading, and closing or choosing a list is refused while it is set. The
 * list widgets are also the data store, since printing and the notice read their rows back from
 * the cells.
 */
#include "veltrane/documents/CHECK_DATE.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/ExpiryListPrint.h"
#include "veltrane/documents/ExpiryNotice.h"
#include "veltrane/documents/IssueDocument.h"
#include "veltrane/documents/LayoutSession.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace documents {

namespace {

const QString kStart = QStringLiteral("开 始");
// How often a running scan refreshes its bar and serves the window, in milliseconds.
constexpr qint64 kRefreshMs = 40;

// Reverses what Check01 puts into the cells, so the column order has to be the same in both:
// licence, holder, validity, 申请序号. The hidden fourth column is read like the others.
QList<ExpiryRow> rowsOf(const QTreeWidget* list) {
  QList<ExpiryRow> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    rows.append({item->text(0), item->text(1), item->text(2), item->text(3).toInt()});
  }
  return rows;
}

}  // namespace

CHECK_DATE::CHECK_DATE(db::Connection& registry, PrintDesk& desk, ExpirySettings settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mRegistry(registry),
      mPrinting(std::make_unique<LayoutSession>(desk, registry)),
      mSettings(std::move(settings)) {
  setWindowTitle(QStringLiteral("期限检查"));
  setMinimumSize(ui::twipsToPixels(7500), ui::twipsToPixels(4200));
  ui::HelpWindow::setContext(this, kHelpContext);
  mTitle = new QLabel(QStringLiteral("采矿权到期检查"), this);
  QFont titleFont(QStringLiteral("宋体"));
  titleFont.setPointSize(18);
  mTitle->setFont(titleFont);
  mTitle->setStyleSheet(QStringLiteral("color: #800000"));
  mTitle->setAlignment(Qt::AlignCenter);
  mDateCaption = new QLabel(QStringLiteral("检查截至日期"), this);
  mCheckDate = new QLineEdit(this);
  // The group box has to exist before makeList runs, because both lists are created as its
  // children.
  auto* frame = new QGroupBox(QStringLiteral(" 提示 "), this);
  mFrame = frame;
  mExpired = makeList(QStringLiteral("已经到期的采矿权列表"), QStringLiteral("已到期许可证号"));
  mExpiring = makeList(QStringLiteral("在检查日期前到期的采矿权"), QStringLiteral("将到期许可证号"));
  mButtonFrame = new QWidget(this);
  const QStringList captions{kStart, QStringLiteral("清单打印"), QStringLiteral("到期通知"), QStringLiteral("返 回")};
  for (int i = 0; i < 4; ++i) {
    mButtons[size_t(i)] = new QPushButton(captions[i], mButtonFrame);
    // A step of 1150 twips with buttons 1100 wide leaves gaps of 50; the fourth starts at 3450 and
    // ends at 4550, exactly the width given to the button frame below.
    ui::placeInTwips(mButtons[size_t(i)], i * 1150, 0, 1100, 380);
    connect(mButtons[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  mButtonFrame->setFixedSize(ui::twipsToPixels(4550), ui::twipsToPixels(400));
  mButtons[2]->setEnabled(false);
  mCounts = new QLabel(this);
  mCounts->setStyleSheet(QStringLiteral("color: #000080"));
  // The counts reach under the buttons; clicks there belong to 开 始 / 停 止.
  mCounts->setAttribute(Qt::WA_TransparentForMouseEvents);
  mProgress = new QProgressBar(this);
  mProgress->hide();
  resize(ui::twipsToPixels(7800), ui::twipsToPixels(5000));
}

// Defined here, where LayoutSession is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CHECK_DATE::~CHECK_DATE() = default;

QTreeWidget* CHECK_DATE::makeList(const QString& tooltip, const QString& firstHeader) {
  auto* list = new QTreeWidget(mFrame);
  list->setToolTip(tooltip);
  list->setRootIsDecorated(false);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setHeaderLabels(
      {firstHeader, QStringLiteral("采矿权人"), QStringLiteral("有效期"), QStringLiteral("申请序号")});
  const int widths[] = {1400, 3000, 2300};
  list->header()->setStretchLastSection(false);
  for (int i = 0; i < 3; ++i) list->setColumnWidth(i, ui::twipsToPixels(widths[i]));
  // 申请序号 is kept for the notice, out of sight: a column a pixel wide would show its heading cut.
  list->setColumnHidden(3, true);
  connect(list, &QTreeWidget::itemClicked, this, [this, list] { listClicked(list); });
  return list;
}

bool CHECK_DATE::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The first activation sets the default check date and scans; returning from a message, the
  // editor or the preview does not.
  if (event->type() == QEvent::WindowActivate && mChosenList == 0 && !mScanned) {
    // Set before the scan starts, because the scan serves events and may show messages. A further
    // activation during it would otherwise come back here, and Command1_Click(0) would then stop
    // the running scan.
    mScanned = true;
    mCheckDate->setText(vb::format(defaultCheckDate(mSettings.aheadDays, QDate::currentDate()), u"yyyy/mm/dd"));
    // Paints the window at once, since the scan that follows holds up normal painting.
    repaint();
    Command1_Click(0);
  }
  return handled;
}

void CHECK_DATE::closeEvent(QCloseEvent* event) {
  // The scan is still on the call stack and uses the lists and the bar, so closing has to wait
  // until it has ended. 返 回 goes through close() and is refused here as well; 停 止 comes first.
  if (mRunning) {
    event->ignore();
    return;
  }
  mChosenList = 0;
  QDialog::closeEvent(event);
}

void CHECK_DATE::Command1_Click(int index) {
  switch (index) {
    case 0:
      if (mRunning)
        stopScan();
      else
        startScan();
      break;
    case 1:
      printLists();
      break;
    case 2:
      expiryNotice();
      break;
    default:
      close();
  }
}

// Runs inside the event processing of Check01, nested in startScan. It only clears the flag and
// resets the controls; the scan ends when control returns to its callback, and startScan then
// still goes on to finishScan.
void CHECK_DATE::stopScan() {
  QApplication::restoreOverrideCursor();
  mButtons[0]->setText(kStart);
  mRunning = false;
  mButtons[1]->setEnabled(true);
  mButtons[2]->setEnabled(true);
}

void CHECK_DATE::startScan() {
  const QString text = mCheckDate->text().trimmed();
  if (text.isEmpty() || !vb::isDate(text)) {
    const QString question = text.isEmpty() ? QStringLiteral("有效止日期未输入,取当前日期?")
                                            : QStringLiteral("有效止日期输入错误,取当前日期?");
    // Asked before any state changes, so a refusal leaves the old lists and buttons as they were.
    if (!ui::askYesNo(this, question)) {
      mCheckDate->setFocus();
      return;
    }
    mCheckDate->setText(vb::format(QDate::currentDate(), u"yyyy/mm/dd"));
  }
  mRunning = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  mButtons[0]->setText(QStringLiteral("停 止"));
  mButtons[1]->setEnabled(false);
  mButtons[2]->setEnabled(false);
  mExpired->clear();
  mExpiring->clear();
  // Returns the rows listed, not the rows read. If the scan is stopped here, the second Check01
  // returns 0 at once, and the counts show the expired licences found so far and 0 expiring.
  const int expired = Check01(QDate::currentDate(), mExpired, ExpiryMode::Expired);
  if (expired > 0) mButtons[2]->setEnabled(true);
  mCounts->setText(QStringLiteral("已过期采矿权: ") + QString::number(expired) + QStringLiteral("个 \n\r"));
  // The result is dereferenced without a test, relying on the isDate check or on the current date
  // filled in above.
  const int expiring = Check01(*vb::cDate(mCheckDate->text().trimmed()), mExpiring, ExpiryMode::Expiring);
  if (expiring > 0) mButtons[2]->setEnabled(true);
  mCounts->setText(mCounts->text() + QStringLiteral("将到期采矿权: ") + QString::number(expiring) +
                   QStringLiteral("个 "));
  finishScan();
}

void CHECK_DATE::finishScan() {
  // Override cursors form a stack, and startScan pushed one. If stopScan ran, it has popped that
  // one and cleared mRunning; a second pop could remove a cursor set by someone else.
  if (mRunning) QApplication::restoreOverrideCursor();
  mButtons[0]->setText(kStart);
  mButtons[1]->setEnabled(true);
  mButtons[2]->setEnabled(true);
  mRunning = false;
  mButtons[3]->setFocus();
}

// Reads the number of registered rights first to scale the bar, then lets scanExpiry deliver
// matching rows through add and ask goOn whether to continue. A failed count is reported and gives
// 0; a failure during the scan is reported too, but rows already listed stay.
int CHECK_DATE::Check01(const QDate& checkDate, QTreeWidget* list, ExpiryMode mode) {
  if (!mRunning) return 0;
  const QDateTime now = QDateTime::currentDateTime();
  const auto count = registeredRightCount(mRegistry);
  if (!count.ok()) {
    ui::critical(this, db::errorText(count.error()));
    return 0;
  }
  // With an empty register the bar stays hidden and the date remains visible. Otherwise the date
  // field is out of reach during the first scan, so its text cannot change before the second one
  // parses it.
  if (*count > 0) {
    mProgress->setRange(0, *count);
    mProgress->setValue(0);
    mProgress->show();
    mDateCaption->hide();
    mCheckDate->hide();
  }
  int added = 0;
  const auto add = [list, &added](const ExpiryRow& row) {
    list->addTopLevelItem(new QTreeWidgetItem({row.licence, row.holder, row.validity, QString::number(row.sqxh)}));
    ++added;
  };
  // The bar and pending events (停 止, 返回) are served every few hundredths of a second, not after
  // every row: a progress bar repaints at once, which on a large register made the scan crawl and the
  // window stop answering.
  int scanned = 0;
  QElapsedTimer sinceRefresh;
  sinceRefresh.start();
  const auto goOn = [this, &scanned, &sinceRefresh] {
    if (!mRunning) return false;
    ++scanned;
    // Most calls in a fast scan end here: at one row per millisecond the bar moves about every
    // fortieth row.
    if (sinceRefresh.elapsed() < kRefreshMs) return true;
    sinceRefresh.restart();
    // Capped because the callback can be called more often than the earlier count allows for: with
    // a maximum of 500, the 501st call still shows 500.
    mProgress->setValue(qMin(scanned, mProgress->maximum()));
    QApplication::processEvents();
    // Read again after the events ran, since 停 止 may just have cleared it.
    return mRunning;
  };
  const db::ReadResult<int> found = scanExpiry(mRegistry, mode, checkDate, now, add, goOn);
  if (!found.ok()) ui::critical(this, db::errorText(found.error()));
  mProgress->hide();
  mDateCaption->show();
  mCheckDate->show();
  return added;  // the rows listed, those before a failure included
}

void CHECK_DATE::listClicked(QTreeWidget* list) {
  if (mRunning) return;
  if (list->topLevelItemCount() == 0) {
    mButtons[2]->setEnabled(false);
    return;
  }
  mButtons[2]->setEnabled(true);
  // Each list keeps its own current row, so this number decides which of the two the notice is
  // written for.
  mChosenList = list == mExpiring ? 1 : 2;
}

void CHECK_DATE::printLists() {
  if (!ui::askYesNo(this, QStringLiteral("确实要打印<许可证到期检查结果表>吗?"))) return;
  if (mExpired->topLevelItemCount() == 0 && mExpiring->topLevelItemCount() == 0) {
    ui::notify(this, QStringLiteral("<许可证期限检查表>中无内容..."), ui::MsgIcon::Warning, QStringLiteral("提示"));
    return;
  }
  if (mExpired->topLevelItemCount() > 0) Out_ListView_To_Print(mExpired, QStringLiteral("过期许可证检查结果表"));
  if (mExpiring->topLevelItemCount() > 0) Out_ListView_To_Print(mExpiring, QStringLiteral("许可证到期检查结果表"));
}

bool CHECK_DATE::Out_ListView_To_Print(QTreeWidget* list, const QString& title) {
  PrintDesk& desk = mPrinting->desk();
  // Prints what the list shows, so after a stopped scan only the rows found up to then are
  // printed.
  return printExpiryList(desk.printer(), desk.paperManual(), title, rowsOf(list), this);
}

void CHECK_DATE::expiryNotice() {
  // finishScan enables 到期通知 even when nothing was found or chosen, so both the list and its
  // current row are checked here.
  QTreeWidget* list = mChosenList == 1 ? mExpiring : mChosenList == 2 ? mExpired : nullptr;
  QTreeWidgetItem* item = list ? list->currentItem() : nullptr;
  // A later scan may have emptied the chosen list: there is then no row to write about.
  if (!item) {
    ui::information(this, QStringLiteral("请在列表框选择输出记录!"));
    return;
  }
  const ExpiryRow row{item->text(0), item->text(1), item->text(2), item->text(3).toInt()};
  DocumentDraft draft;
  draft.type = kExpiryNoticeType;
  draft.sqxh = row.sqxh;
  draft.table = kNewTable;
  draft.licence = row.licence;
  draft.texts = defaultExpiryNotice(row, mSettings.unitCode, QDate::currentDate());
  editAndPrint(
      mRegistry, mPrinting->desk(), draft, 10,
      [](DocumentContext& c, const DocumentTexts& texts) { return PrintExpiryNotice(c, texts); }, this);
}

void CHECK_DATE::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layoutControls();
}

// Works from the outside in: the title fixes the top of the frame, the window height fixes the
// buttons, and the frame takes the space between. The later controls are placed from the geometry
// just set, so the order of these calls matters.
void CHECK_DATE::layoutControls() {
  const int w = width();
  const int h = height();
  const int t = ui::twipsToPixels(100);
  mTitle->setGeometry(0, t / 2, w - ui::twipsToPixels(1200), ui::twipsToPixels(450));
  const int frameTop = mTitle->geometry().bottom() + t;
  const int frameLeft = ui::twipsToPixels(200);
  const int frameWidth = w - 2 * frameLeft;
  const int buttonTop = h - mButtonFrame->height() - ui::twipsToPixels(450);
  mFrame->setGeometry(frameLeft, frameTop, frameWidth, buttonTop - t - frameTop);
  // The 400 twips cover the caption offset of 260, the gap of 50 between the lists and about 90
  // below. A frame 3200 high gives two lists of 1400 each.
  const int listHeight = (mFrame->height() - ui::twipsToPixels(400)) / 2;
  mExpired->setGeometry(t, ui::twipsToPixels(260), frameWidth - 2 * t, listHeight);
  mExpiring->setGeometry(t, mExpired->geometry().bottom() + ui::twipsToPixels(50), frameWidth - 2 * t, listHeight);
  mButtonFrame->move(frameLeft + frameWidth - mButtonFrame->width(),
                     mFrame->geometry().bottom() + ui::twipsToPixels(50));
  const int dateWidth = ui::twipsToPixels(1300);
  mCheckDate->setGeometry(frameLeft + frameWidth - ui::twipsToPixels(300) - dateWidth,
                          frameTop - ui::twipsToPixels(330), dateWidth, ui::twipsToPixels(300));
  mDateCaption->setGeometry(mCheckDate->x() - ui::twipsToPixels(1230), mCheckDate->y() + ui::twipsToPixels(40),
                            ui::twipsToPixels(1200), ui::twipsToPixels(300));
  // Fills the room left of the buttons, up to 5000 twips. At the minimum window width of 7500 the
  // buttons start at 2750, which leaves 2450 for the bar.
  mProgress->setGeometry(frameLeft, mButtonFrame->y() + ui::twipsToPixels(50),
                         qMin(mButtonFrame->x() - frameLeft - t, ui::twipsToPixels(5000)), ui::twipsToPixels(300));
  // Two lines of counts: as high as two lines of the label's font.
  mCounts->setGeometry(frameLeft + ui::twipsToPixels(200), mButtonFrame->y(), ui::twipsToPixels(4000),
                       2 * mCounts->fontMetrics().lineSpacing() + 2);
}

void showExpiryCheck(db::Connection& registry, PrintDesk& desk, const ExpirySettings& settings, QWidget* parent) {
  // The window keeps references to registry and desk; exec blocks until it is closed, so both only
  // have to last for this call. The first scan starts by itself when the window is activated.
  CHECK_DATE window(registry, desk, settings, parent);
  window.exec();
}

}  // namespace documents
