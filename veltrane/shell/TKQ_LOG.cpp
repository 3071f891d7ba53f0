/*
 * A dialog that lists the days of the operation log and either shows the entries of a clicked day
 * or deletes the log up to that day. The two option buttons choose which; dayClicked reads them
 * and passes the day on to showDay or cleanUpTo. Each access builds a fresh OperationLog on the
 * session's log file, so a deletion shows at the next read. Sizes are reckoned in twips and turned
 * into pixels when applied, and resizeEvent places whatever follows the window's size.
 */
#include "veltrane/shell/TKQ_LOG.h"

#include "common/core/helpers/OperationLog.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/session/Session.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

namespace veltrane {

namespace {

int px(double twips) {
  return ui::twipsToPixels(twips);
}
double tw(int pixels) {
  return ui::pixelsToTwips(pixels);
}

constexpr double kMinWidth = 7800;
constexpr double kMinHeight = 6100;
constexpr double kButtonWidth = 1100;
constexpr double kButtonHeight = 400;
constexpr double kFrame2Left = 2760;
constexpr double kFrame2Top = 120;
constexpr double kListTop = 1200;
constexpr double kGridLeft = 120;
const QChar kFullColon(0xFF1A);

// Drops the first and last character of the day header, leaving the text that cleanUpTo compares
// with a list entry.
QString today() {
  const QString header = files::OperationLog::dayHeader(QDate::currentDate());
  return header.mid(1, header.size() - 2);
}

}  // namespace

// mGrid takes mFrame2 as its parent, and members are initialised in declaration order, so the
// class must declare mFrame2 before mGrid.
TKQ_LOG::TKQ_LOG(const session::Session& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mState(state),
      mFrame2(new QGroupBox(QStringLiteral("内容浏览"), this)),
      mFrame3(new QGroupBox(this)),
      mLabel1(new QLabel(QStringLiteral("日志内容总数:"), this)),
      mLabel2(new QLabel(this)),
      mLabel3(new QLabel(QStringLiteral("时间选择:"), this)),
      mList1(new QListWidget(this)),
      mGrid(new QTableWidget(mFrame2)) {
  setWindowTitle(QStringLiteral("系统日志管理"));
  ui::HelpWindow::setContext(this, kHelpContext);

  mOption[0] = new QRadioButton(QStringLiteral("浏览"), mFrame3);
  mOption[1] = new QRadioButton(QStringLiteral("清理"), mFrame3);
  mOption[0]->setChecked(true);
  auto* modes = new QHBoxLayout(mFrame3);
  // The frame is one row high: the options take its whole height.
  modes->setContentsMargins(px(120), 0, px(120), 0);
  modes->addWidget(mOption[0]);
  modes->addWidget(mOption[1]);
  // setChecked does not emit clicked, so optionClicked can call it without being entered again.
  connect(mOption[0], &QRadioButton::clicked, this, [this] { optionClicked(0); });
  connect(mOption[1], &QRadioButton::clicked, this, [this] { optionClicked(1); });

  mLabel2->setAlignment(Qt::AlignCenter);
  mLabel2->setAutoFillBackground(true);
  mLabel2->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
  mCommand[0] = new QPushButton(QStringLiteral("退  出"), this);
  mCommand[1] = new QPushButton(QStringLiteral("帮  助"), this);
  connect(mCommand[0], &QPushButton::clicked, this, &QDialog::accept);
  connect(mCommand[1], &QPushButton::clicked, this, [] { ui::HelpWindow::showContext(kHelpContext); });
  connect(mList1, &QListWidget::itemClicked, this, &TKQ_LOG::dayClicked);

  mFrame3->setGeometry(px(120), px(60), px(2520), px(620));
  mLabel3->setGeometry(px(120), px(840), px(2520), px(300));
  mList1->setGeometry(px(120), px(kListTop), px(2520), px(3600));
  mFrame2->move(px(kFrame2Left), px(kFrame2Top));
  mGrid->move(px(kGridLeft), px(300));
  mLabel1->resize(px(1300), px(kButtonHeight));
  mLabel2->resize(px(1100), px(kButtonHeight));
  for (QPushButton* button : mCommand) button->resize(px(kButtonWidth), px(kButtonHeight));

  Init_LogGrid();
  setMinimumSize(px(kMinWidth), px(kMinHeight));
  resize(px(kMinWidth), px(kMinHeight));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect free = screen->availableGeometry();
    // Centred across, but with a third of the spare height above: 600 spare pixels put 200 above
    // and 400 below.
    move(free.x() + (free.width() - width()) / 2, free.y() + (free.height() - height()) / 3);
  }

  fillDays();
  if (mList1->count() == 0) return;
  mList1->setCurrentRow(0);
  // setCurrentRow does not emit itemClicked, so the first day is shown by a direct call.
  dayClicked();
}

bool TKQ_LOG::hasDays() const {
  return mList1->count() > 0;
}

void TKQ_LOG::Init_LogGrid() {
  mGrid->clear();
  mGrid->setColumnCount(3);
  mGrid->setRowCount(0);
  mGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("时 间"), QStringLiteral("操 作")});
  mGrid->verticalHeader()->hide();
  mGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  mGrid->horizontalHeader()->setFixedHeight(px(280));
  mGrid->setColumnWidth(0, px(600));
  mGrid->setColumnWidth(1, px(700));
  mGrid->setColumnWidth(2, px(3700));
  mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TKQ_LOG::fillDays() {
  mList1->clear();
  mList1->addItems(files::OperationLog(mState.gLogFile).GetLogDays());
  mLabel2->setText(QString::number(files::OperationLog(mState.gLogFile).LogInfo(1)));
}

void TKQ_LOG::showDay(const QString& date) {
  mGrid->setRowCount(0);
  const QStringList lines = files::OperationLog(mState.gLogFile).GetLogDay(date);
  int number = 0;
  for (const QString& line : lines) {
    // Counts before the colon test, so lines without a colon are skipped but still use up a
    // number: if the second of three has none, the rows read 1 and 3.
    ++number;
    const qsizetype colon = line.indexOf(kFullColon);
    if (colon < 0) continue;
    const int row = mGrid->rowCount();
    mGrid->insertRow(row);
    // Splits at the first full-width colon only; later ones stay in the third column.
    const QString cells[] = {QString::number(number), line.left(colon), line.mid(colon + 1)};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(c == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      mGrid->setItem(row, c, item);
    }
    mGrid->setRowHeight(row, px(280));
  }
}

void TKQ_LOG::cleanUpTo(const QString& date) {
  if (date == today()) {
    ui::warning(this, QStringLiteral("不能删除当前时间的系统日志..."), QStringLiteral("错误"));
  } else if (ui::askYesNo(this, QStringLiteral("确实要删除[") + date + QStringLiteral("](包含)以前的系统日志吗?"),
                          QStringLiteral("警告"))) {
    files::OperationLog(mState.gLogFile).DeleteLogUpTo(date);
    fillDays();
  }
  // Runs after a refusal, a No and a deletion alike, so no day stays selected and the next
  // deletion needs a new click.
  mList1->setCurrentRow(-1);
  mList1->clearSelection();
}

void TKQ_LOG::dayClicked() {
  const QListWidgetItem* item = mList1->currentItem();
  if (!item || !item->isSelected()) return;
  if (mOption[0]->isChecked())
    showDay(item->text());
  else
    cleanUpTo(item->text());
}

void TKQ_LOG::optionClicked(int index) {
  mOption[index]->setChecked(true);
  // Switching to clean-up only empties the grid and the selection; calling dayClicked on a
  // selected day here, as the browse branch does, would start a deletion.
  if (index == 1) {
    mGrid->setRowCount(0);
    mList1->setCurrentRow(-1);
    mList1->clearSelection();
    return;
  }
  if (mList1->count() == 0) return;
  mList1->setCurrentRow(0);
  dayClicked();
}

void TKQ_LOG::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const double width = tw(this->width());
  const double height = tw(this->height());
  // At the minimum size of 7800 by 6100 twips the frame gets 7800 - 2760 - 120 = 4920 by 6100 -
  // 120 - 800 = 5180, which leaves two button heights under it.
  const double frameWidth = width - kFrame2Left - 120;
  const double frameHeight = height - kFrame2Top - 2 * kButtonHeight;
  mFrame2->resize(px(frameWidth), px(frameHeight));
  const double gridWidth = frameWidth - 2 * kGridLeft;
  mGrid->resize(px(gridWidth), px(frameHeight - 350));
  // The last column takes what the two fixed ones leave, less 200: 4680 - 600 - 700 - 200 = 3180
  // twips at the minimum size. qMax keeps it from going negative.
  mGrid->setColumnWidth(2, qMax(px(gridWidth - 600 - 700 - 200), 0));
  const int buttonTop = px(kFrame2Top + frameHeight + kButtonHeight / 2);
  mCommand[1]->move(px(width - kButtonWidth - 300), buttonTop);
  mCommand[0]->move(px(width - 2.5 * kButtonWidth - 300), buttonTop);
  mLabel1->move(px(120), buttonTop);
  mLabel2->move(px(1440), buttonTop);
  // Ends the list level with the frame's bottom edge: 120 + 5180 - 1200 = 4100 twips, which from a
  // top of 1200 reaches 5300.
  mList1->resize(mList1->width(), qMax(px(kFrame2Top + frameHeight - kListTop), 0));
}

}  // namespace veltrane
