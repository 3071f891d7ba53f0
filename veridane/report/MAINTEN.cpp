/*
 * Shows a window that writes the report database and follows the run in its log, hint and progress
 * bar. The constructor settles the folder, the file name and the parameters once, and each click
 * of the run button uses them again. Write_Report_DB itself only checks the main connection and
 * joins these parts into a ReportDatabase, which does the work and reports through mDisplay.
 */
#include "veridane/report/MAINTEN.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "veridane/report/ReportDatabase.h"
#include "veridane/report/ReportLogDisplay.h"
#include "veridane/shell/VeridaneState.h"

#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace veridane {

MAINTEN::MAINTEN(VeridaneState& state, QWidget* parent) : QDialog(parent), mState(state) {
  setWindowTitle(QStringLiteral("矿业权数据上报(采矿权)"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  ui::HelpWindow::setContext(this, kHelpContext);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border
  auto* frame = new QGroupBox(QStringLiteral(" 清 单 "), this);
  auto* frameLayout = new QVBoxLayout(frame);
  mLog = new QPlainTextEdit(frame);
  mLog->setObjectName(QStringLiteral("Text1"));
  mLog->setReadOnly(true);
  mLog->setMinimumSize(520, 280);
  frameLayout->addWidget(mLog);
  mBar = new QProgressBar(frame);
  mBar->setObjectName(QStringLiteral("PBAR"));
  // The bar keeps its room while hidden: a run does not make the fixed window grow.
  QSizePolicy barPolicy = mBar->sizePolicy();
  barPolicy.setRetainSizeWhenHidden(true);
  mBar->setSizePolicy(barPolicy);
  mBar->hide();
  frameLayout->addWidget(mBar);
  auto* hintRow = new QHBoxLayout;
  auto* tip = new QLabel(QStringLiteral("提示:"), frame);
  tip->setStyleSheet(QStringLiteral("color: red;"));
  mHint = new QLabel(QStringLiteral("点击\"执行\",将自动形成上报数据库文件..."), frame);
  mHint->setObjectName(QStringLiteral("Label2"));
  hintRow->addWidget(tip);
  hintRow->addWidget(mHint, 1);
  frameLayout->addLayout(hintRow);
  layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  mRun = new QPushButton(QStringLiteral("执 行"), this);
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  buttons->addWidget(mRun);
  buttons->addWidget(quit);
  layout->addLayout(buttons);
  // The result is dropped here; callers of Write_Report_DB get it as the return value.
  connect(mRun, &QPushButton::clicked, this, [this] { Write_Report_DB(); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  // Made after the log, the hint and the bar, because it is given all three.
  mDisplay = std::make_unique<ReportLogDisplay>(mLog, mHint, mBar);

  // A folder that cannot be made leaves the report in the program folder itself.
  mFolder = ReportDatabase::reportFolder(ProgramFolder::path());
  if (mFolder.isEmpty()) mFolder = ProgramFolder::path();
  // The date is taken when the window is built, not when the run starts: a window opened on one
  // day and run on the next keeps the first day's name.
  mFileName = ReportDatabase::reportFileName(mState.gUnitCode, QDate::currentDate());
  // Read once as well, so a change to the parameter file shows only in a window opened later.
  mParams = ReportParams::load(ProgramFolder::filePath(QStringLiteral("数据核查参数.sys")));
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

// Defined here, where ReportLogDisplay is a complete type that the unique_ptr can delete.
MAINTEN::~MAINTEN() = default;

QString MAINTEN::reportPath() const {
  return QDir(mFolder).filePath(mFileName);
}

bool MAINTEN::Write_Report_DB() {
  // Without an open main connection the method returns false at once and leaves the log as it was.
  if (!mState.gMainConn || !mState.gMainConn->isOpen()) return false;
  // The report gets two ways to write to the log, one that replaces its text and one that appends.
  // Both go through mDisplay, which outlives this local object.
  ReportDatabase report(
      *mState.gMainConn, mParams, *mDisplay, [this](const QString& t) { mDisplay->replaceLog(t); },
      [this](const QString& t) { mDisplay->appendLog(t); }, this);
  return report.Write_Report_DB(ProgramFolder::filePath(QStringLiteral("采矿权.SYS")), reportPath());
}

}  // namespace veridane
