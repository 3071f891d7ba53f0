/*
 * Runs a statistics window: it builds the toolbar from the configuration, dispatches commands by
 * key, fills the body grid from the computation, and exports or prints the result. Screen, export
 * and print all read the one mSheet, so sheetChanged() must follow a change to it to resize the
 * view and redo the layout. The constructor makes the widgets but no sheet; loadSheet() does that
 * afterwards. The layout is calculated in twips by layoutSheetWindow and turned into pixels when
 * the widgets are placed.
 */
#include "veltrane/statistics/StatisticsWindow.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/sheets/SheetWorkbook.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/statistics/SheetBuilding.h"
#include "veltrane/statistics/SheetText.h"
#include "veltrane/statistics/SheetView.h"
#include "veltrane/statistics/SheetWindowLayout.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace statistics {

namespace {

const QString kTooBig = QStringLiteral("打印内容超过打印页面设置大小...");
const QString kPrintFault = QStringLiteral("统计报表打印出现不可预知的错误，请与软件提供者联系解决...");
const QString kOverwrite = QStringLiteral("文件已经存在,是否覆盖?");

int px(double twips, const QWidget* widget) {
  return ui::twipsToPixels(twips, widget);
}
QRect pixels(const QRect& twips, const QWidget* widget) {
  return QRect(px(twips.left(), widget), px(twips.top(), widget), px(twips.width(), widget),
               px(twips.height(), widget));
}

}  // namespace

StatisticsWindow::StatisticsWindow(const StatisticsContext& context, session::Report_Settings& settings,
                                   StatisticsWindowConfig config, QWidget* parent)
    : QDialog(parent), mContext(context), mSettings(settings), mConfig(std::move(config)) {
  setWindowTitle(mConfig.caption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  buildToolbar();
  mView = new QWidget(this);
  mView->setAutoFillBackground(true);
  // The view keeps a reference to mSheet and reads its size at once. As a child of mView it is
  // clipped to the viewport, and scrolling simply moves it.
  mSheetView = new SheetView(mSheet, mView);
  mVertical = new QScrollBar(Qt::Vertical, this);
  mHorizontal = new QScrollBar(Qt::Horizontal, this);
  for (QScrollBar* bar : {mVertical, mHorizontal}) {
    bar->hide();
    bar->setPageStep(300);
    bar->setSingleStep(100);
    connect(bar, &QScrollBar::valueChanged, this, &StatisticsWindow::scrolled);
  }
  mStatus = new QWidget(this);
  for (int i = 0; i < 3; ++i) {
    mPanels[i] = new QLabel(mStatus);
    mPanels[i]->setFrameShape(QFrame::StyledPanel);
  }
  mPanels[2]->setToolTip(mConfig.periodTip);
  mProgress = new QProgressBar(this);
  mProgress->hide();
  setMinimumSize(px(11000, this), px(8000, this));
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::buildToolbar() {
  mBar = new QToolBar(this);
  mBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const SheetCommand& c : mConfig.commands) {
    QAction* act = mBar->addAction(c.caption);
    // The key doubles as the object name by which action() finds the entry later; a key used twice
    // would make that search ambiguous.
    act->setObjectName(c.key);
    act->setToolTip(c.tip);
    connect(act, &QAction::triggered, this, [this, key = c.key] { runCommand(key); });
    if (c.key == QStringLiteral("Save") && !mConfig.saveMenu.isEmpty()) {
      auto* menu = new QMenu(this);
      for (const SheetCommand& item : mConfig.saveMenu) {
        if (item.key == QStringLiteral("-")) {
          menu->addSeparator();
          continue;
        }
        QAction* entry = menu->addAction(item.caption);
        entry->setObjectName(item.key);
        connect(entry, &QAction::triggered, this, [this, key = item.key] { runCommand(key); });
      }
      act->setMenu(menu);
      // The popup mode splits the button: the main part still runs Save, the arrow opens the menu.
      if (auto* button = qobject_cast<QToolButton*>(mBar->widgetForAction(act)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    mBar->addSeparator();
  }
}

QAction* StatisticsWindow::action(const QString& key) const {
  return findChild<QAction*>(key);
}

void StatisticsWindow::runCommand(const QString& key) {
  // The window's own command() goes first; when it returns true the shared handling below is
  // skipped, so it can replace commands as well as add them.
  if (command(key)) return;
  if (key == QStringLiteral("RUN")) {
    // With keepSheetOnRun the grid and its placing stay and just the old figures go; otherwise the
    // sheet is built and placed again before fillFigures() passes on the row keys.
    if (mConfig.keepSheetOnRun) {
      clearFigures();
    } else {
      buildSheet();
      placeSheet();
    }
    fillFigures();
  } else if (key == QStringLiteral("REFRASH")) {
    buildSheet();
    placeSheet();
  } else if (key == QStringLiteral("PRNSET")) {
    settingsCommand();
  } else if (key == QStringLiteral("PRINT")) {
    printSheet();
  } else if (key == QStringLiteral("QUIT")) {
    close();
  } else if (key == QStringLiteral("HELP")) {
    if (mContext.showHelp && mConfig.helpContext) mContext.showHelp(mConfig.helpContext);
  }
}

void StatisticsWindow::settingsCommand() {
  const int result = editSettings();
  // The period line is renewed whatever the dialog returned. Result 1 then places the sheet again,
  // 2 builds it again and places it only with keepSheetOnRun, and 0 leaves the sheet alone.
  setPeriodText(periodLine());
  if (result == 2) buildSheet();
  if (result == 1 || (result == 2 && mConfig.keepSheetOnRun)) placeSheet();
}

QString StatisticsWindow::periodLine() const {
  return periodText(mSettings);
}

void StatisticsWindow::loadSheet() {
  checkPrinters();
  buildSheet();
  placeSheet();
  setPeriodText(periodLine());
}

void StatisticsWindow::checkPrinters() {
  // No printer object and no installed printer are treated alike: browsing goes on, with the PRINT
  // action disabled if the toolbar has one.
  if (mContext.printer && mContext.printer->printerCount() > 0) return;
  ui::information(this, QStringLiteral("没有安装任何打印机，只能进行浏览操作..."));
  if (QAction* print = action(QStringLiteral("PRINT"))) print->setEnabled(false);
}

void StatisticsWindow::sheetChanged() {
  mSheetView->refresh();
  layoutWindow();
}

void StatisticsWindow::sheetBuilt(const db::DbResult& rowsRead) {
  // The sheet is shown before the error is told, so a failed read still leaves a laid-out window
  // behind the message.
  sheetChanged();
  if (!rowsRead.ok) ui::critical(this, db::errorText(rowsRead));
}

// The caller chooses the save key; buildToolbar attaches the save menu only when it is exactly
// "Save".
QVector<SheetCommand> StatisticsWindow::toolbarCommands(const QString& saveKey, const QString& saveTip) {
  return {{QStringLiteral("RUN"), QStringLiteral("统计"), QStringLiteral("开始执行统计")},
          {QStringLiteral("REFRASH"), QStringLiteral("刷新"), QStringLiteral("删除统计结果")},
          {saveKey, QStringLiteral("保存"), saveTip},
          {QStringLiteral("PRNSET"), QStringLiteral("设置"), QStringLiteral("参数设置")},
          {QStringLiteral("PRINT"), QStringLiteral("打印"), QStringLiteral("打印")},
          {QStringLiteral("QUIT"), QStringLiteral("返回"), QStringLiteral("退出浏览")},
          {QStringLiteral("HELP"), QStringLiteral("帮助"), QString()}};
}

void StatisticsWindow::setPeriodText(const QString& text) {
  mPanels[2]->setText(text);
}

QString StatisticsWindow::pageSizePanel() const {
  return mPanels[0]->text();
}

QString StatisticsWindow::periodPanel() const {
  return mPanels[2]->text();
}

void StatisticsWindow::clearFigures() {
  // The inner loop starts at column 1, because column 0 holds the row labels.
  for (int r = 0; r < mSheet.body.rows(); ++r)
    for (int c = 1; c < mSheet.body.cols(); ++c) mSheet.body.setText(r, c, QString());
}

bool StatisticsWindow::fillFigures() {
  if (!mContext.compute) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  mProgress->show();
  const SheetFigures figures = mContext.compute(mSettings, mRowKeys, [this](int handled, int total) {
    // The maximum is set before the value, since QProgressBar ignores a value outside its range.
    // Both are capped at 32000: with 50000 rows the bar is full from row 32000 on.
    mProgress->setMaximum(std::min(total, 32000));
    mProgress->setValue(std::min(handled, 32000));
  });
  mProgress->hide();
  QApplication::restoreOverrideCursor();
  if (!figures.failure.isEmpty()) {
    // A failure leaves an empty sheet instead of figures from an earlier run.
    clearFigures();
    sheetChanged();
    ui::critical(this, figures.failure);
    return false;
  }
  // Copies the part that result and grid have in common. Surplus rows or columns are dropped, and
  // cells the result does not reach keep their text, which is why RUN blanks or rebuilds the sheet
  // first.
  for (int r = 0; r < figures.rows.size() && r < mSheet.body.rows(); ++r)
    for (int c = 1; c < figures.rows[r].size() && c < mSheet.body.cols(); ++c)
      mSheet.body.setText(r, c, figures.rows[r][c]);
  sheetChanged();
  if (!figures.notice.isEmpty()) ui::information(this, figures.notice);
  return true;
}

int StatisticsWindow::editSettings() {
  if (!mContext.editSettings) return 0;
  return mContext.editSettings(this, mSettings);
}

QString StatisticsWindow::chooseFile(const QString& filter, const QString& proposed) {
  // The platform dialog's overwrite question is turned off because the check below asks it, for a
  // path from the hook as well.
  const QString path = mContext.chooseFile
                           ? mContext.chooseFile(this, filter, proposed)
                           : ui::askSaveFileName(this, QString(), proposed, filter, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return QString();
  if (QFileInfo::exists(path) && !ui::askYesNo(this, kOverwrite)) return QString();
  return path;
}

void StatisticsWindow::exportText() {
  const QString path = chooseFile(QStringLiteral("文本文件 (*.txt)"));
  if (path.isEmpty()) return;
  const TextFile::Result written = Put_Text(path, mSheet.body);
  if (written.ok())
    ui::information(this, QStringLiteral("文件输出完成！"));
  else
    ui::warning(this, written.message, QStringLiteral("错误"));
}

void StatisticsWindow::exportWorkbook(const QString& sheetName) {
  const QString path = chooseFile(QStringLiteral("Microsoft Excel文件 (*.xlsx)"));
  if (path.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  // The workbook prints on the sheet's own paper, scaled to one page as the window prints it.
  const xlsx::XlsxSheetWriter::PageSetup page{mConfig.paperSize, mConfig.orientation == printing::Landscape, 1, 1};
  const bool written = Flex_To_Excel(path, mSheet.head, mSheet.title, mSheet.body, sheetName, page, &error);
  QApplication::restoreOverrideCursor();
  if (written)
    ui::information(this, QStringLiteral("Excel表输出完成..."));
  else
    ui::warning(this, QStringLiteral("Excel表输出失败: ") + error, QStringLiteral("错误"));
}

void StatisticsWindow::printSheet() {
  printing::ProgramPrinter* printer = mContext.printer;
  if (!printer) return;
  // A paper size of 0 prints on the printer's present paper, with nothing to prepare or restore.
  // If preparing fails, the command ends here without printing.
  if (mConfig.paperSize &&
      !printing::PrepareJobPaper(*printer, mConfig.paperSize, mConfig.orientation, mContext.paperManual, this))
    return;
  // Measured after the paper is prepared, since that can change the printable size. The body's
  // right and bottom edges must fit; an exact fit is allowed.
  if (mSheet.body.left + mSheet.body.width() > printer->scaleWidth() ||
      mSheet.body.top + mSheet.body.height() > printer->scaleHeight()) {
    ui::notify(this, kTooBig, ui::MsgIcon::Warning, QStringLiteral("错误"));
  } else {
    printReport();
    // A job the clerk cancelled (no file named for the PDF printer) printed nothing to log.
    if (mContext.writeLog && !printer->jobCancelled()) {
      mContext.writeLog(QStringLiteral("打印[") + mConfig.caption + mConfig.logSuffix +
                        (mConfig.logPeriod ? periodPanel() : QString()));
    }
  }
  // Also reached after the size warning, so prepared paper is put back either way.
  if (mConfig.paperSize) printing::RestorePaper(*printer, mContext.paperManual);
}

bool StatisticsWindow::printReport() {
  const QString kept = mPanels[0]->text();
  mPanels[0]->setText(QStringLiteral("发送统计表"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool printed = false;
  {
    // The inner block ends the session before the cursor is restored and jobCancelled() is asked
    // below. Without a painter from beginSheet(), printed stays false.
    printing::PrintSession session(*mContext.printer, mConfig.caption);
    if (QPainter* painter = session.beginSheet()) {
      printing::PrinterTextState state;
      drawSheet(*painter, state, mSheet, mContext.printer->scaleHeight());
      printed = session.finish();
    }
  }
  QApplication::restoreOverrideCursor();
  mPanels[0]->setText(kept);
  // A cancelled job also returns false but is not reported as a fault.
  if (!printed && !mContext.printer->jobCancelled())
    ui::notify(this, kPrintFault, ui::MsgIcon::Warning, QStringLiteral("严重错误"));
  return printed;
}

void StatisticsWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layoutWindow();
}

void StatisticsWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  layoutWindow();
}

void StatisticsWindow::layoutWindow() {
  SheetWindowInput in;
  in.minimised = isMinimized();
  // Qt's width() and height() leave out the window frame, so frameWidth and frameHeight stay at 0.
  in.windowWidth = qint32(ui::pixelsToTwips(width(), this));
  in.windowHeight = qint32(ui::pixelsToTwips(height(), this));
  in.barWidth = qint32(ui::pixelsToTwips(mBar->sizeHint().width(), this));
  in.barHeight = qint32(ui::pixelsToTwips(mBar->sizeHint().height(), this));
  in.statusWidth = mConfig.statusWidth;
  in.statusHeight = qint32(ui::pixelsToTwips(mPanels[0]->sizeHint().height(), this));
  in.progressWidth = qint32(ui::pixelsToTwips(mProgress->width(), this));
  in.sheetWidth = mSheet.width;
  in.sheetHeight = mSheet.height;
  // isHidden() tells the bar's own state; isVisible() would also be false while the window itself
  // is not yet shown.
  in.verticalShownBefore = !mVertical->isHidden();
  const SheetWindowLayout out = layoutSheetWindow(in);
  if (!out.changed) return;
  mBar->setGeometry(pixels(out.bar, this));
  mView->setGeometry(pixels(out.view, this));
  mStatus->setGeometry(pixels(out.status, this));
  int left = 0;
  for (int i = 0; i < 3; ++i) {
    const int w = px(out.panelWidths[i], this);
    mPanels[i]->setGeometry(left, 0, w, mStatus->height());
    left += w;
  }
  mPanels[0]->setText(out.pageSizeText);
  mProgress->setGeometry(pixels(out.progress, this));
  const std::pair<QScrollBar*, const SheetScrollBar*> bars[] = {{mHorizontal, &out.horizontal},
                                                                {mVertical, &out.vertical}};
  for (const auto& [bar, place] : bars) {
    bar->setVisible(place->visible);
    if (!place->visible) continue;
    bar->setGeometry(pixels(place->rect, this));
    // Lowering the maximum below the current value makes Qt pull the value down, which calls
    // scrolled() and moves the sheet.
    bar->setMaximum(place->maximum);
  }
  // Read after the bars are set, so that a move made by scrolled() is kept in a direction that has
  // a bar.
  QPoint at = mSheetView->pos();
  if (out.resetSheetLeft) at.setX(px(45, this));
  if (out.resetSheetTop) at.setY(px(45, this));
  mSheetView->move(at);
}

void StatisticsWindow::scrolled() {
  QPoint at = mSheetView->pos();
  // The sheet moves against the bar: value 0 puts its edge at 50 twips, value 300 at -250. A
  // hidden bar leaves its direction alone, which keeps the 45 set by layoutWindow. For a sheet
  // 12000 high in a viewport of 9000 the maximum is 3100, so the last position leaves 50 twips
  // free below the sheet.
  if (mHorizontal->isVisible()) at.setX(px(50 - mHorizontal->value(), this));
  if (mVertical->isVisible()) at.setY(px(50 - mVertical->value(), this));
  mSheetView->move(at);
}

}  // namespace statistics
