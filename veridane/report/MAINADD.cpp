/*
 * Lets the user choose a target database and a list of sources, and merges the sources into the
 * target. The choices end up in the target line and in mSources, and run hands both to a
 * DatabaseMerge that lives only for that call. The merge reports back through mDisplay and
 * appendLine, which write to the log and the progress bar of this window. The pick methods only
 * ask for paths; chooseTarget and setSources apply them and can be called without a file dialog.
 */
#include "veridane/report/MAINADD.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "veridane/report/ReportLogDisplay.h"
#include "veridane/shell/VeridaneState.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veridane {

namespace {

const QString kFilter = QStringLiteral("MS Access Files(*.mdb) (*.mdb)");

// The same file serves twice: chooseTarget copies it to make a new target, and run passes it on
// for the checks of the databases.
QString templatePath() {
  return ProgramFolder::filePath(QStringLiteral("采矿权.SYS"));
}

}  // namespace

MAINADD::MAINADD(VeridaneState& state, QWidget* parent) : QDialog(parent), mState(state) {
  setWindowTitle(QStringLiteral("数据汇总"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border

  auto* targetFrame = new QGroupBox(QStringLiteral("汇总目标文件路径"), this);
  auto* targetLayout = new QGridLayout(targetFrame);
  // The text of this line is the target: targetPath reads it back, and nothing else stores the
  // choice. Left as it is, it equals gDSN, and the merge then works on the main connection if
  // there is one.
  mTarget = new QLineEdit(mState.gDSN, targetFrame);
  mTarget->setObjectName(QStringLiteral("TxtPath_0"));
  mTarget->setReadOnly(true);
  auto* chooseTarget = new QPushButton(QStringLiteral("..."), targetFrame);
  chooseTarget->setFixedWidth(32);
  targetLayout->addWidget(mTarget, 0, 0);
  targetLayout->addWidget(chooseTarget, 0, 1);
  targetLayout->addWidget(
      new QLabel(QStringLiteral("(缺省汇总目标数据库为本机连接的采矿权数据库，请确认)"), targetFrame), 1, 0, 1, 2);
  layout->addWidget(targetFrame);

  auto* sourceFrame = new QGroupBox(QStringLiteral("导入文件路径"), this);
  auto* sourceLayout = new QHBoxLayout(sourceFrame);
  mSourceBox = new QPlainTextEdit(sourceFrame);
  mSourceBox->setObjectName(QStringLiteral("TxtPath_1"));
  mSourceBox->setReadOnly(true);
  mSourceBox->setFixedHeight(90);
  auto* chooseSources = new QPushButton(QStringLiteral("..."), sourceFrame);
  chooseSources->setFixedWidth(32);
  sourceLayout->addWidget(mSourceBox);
  sourceLayout->addWidget(chooseSources, 0, Qt::AlignTop);
  layout->addWidget(sourceFrame);

  auto* logFrame = new QGroupBox(QStringLiteral(" 清 单 "), this);
  auto* logLayout = new QVBoxLayout(logFrame);
  mLog = new QPlainTextEdit(logFrame);
  mLog->setObjectName(QStringLiteral("Text1"));
  mLog->setReadOnly(true);
  mLog->setMinimumSize(520, 200);
  logLayout->addWidget(mLog);
  layout->addWidget(logFrame);

  // Same data is always replaced: the option shows the rule and is not read.
  auto* sameFrame = new QGroupBox(QStringLiteral("相同数据处理设置"), this);
  auto* sameLayout = new QHBoxLayout(sameFrame);
  auto* overwrite = new QRadioButton(QStringLiteral("覆盖"), sameFrame);
  overwrite->setChecked(true);
  sameLayout->addWidget(overwrite);
  sameLayout->addStretch();
  layout->addWidget(sameFrame);

  mBar = new QProgressBar(this);
  mBar->setObjectName(QStringLiteral("PBAR"));
  // The bar keeps its room while hidden: a run does not make the fixed window grow.
  QSizePolicy barPolicy = mBar->sizePolicy();
  barPolicy.setRetainSizeWhenHidden(true);
  mBar->setSizePolicy(barPolicy);
  mBar->hide();
  layout->addWidget(mBar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* runButton = new QPushButton(QStringLiteral("执 行"), this);
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  buttons->addWidget(runButton);
  buttons->addWidget(quit);
  layout->addLayout(buttons);

  connect(chooseTarget, &QPushButton::clicked, this, &MAINADD::pickTarget);
  connect(chooseSources, &QPushButton::clicked, this, &MAINADD::pickSources);
  // The lambda drops the outcome, since the user has been told by message; callers of run can read
  // it.
  connect(runButton, &QPushButton::clicked, this, [this] { run(); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  // Made last because it takes the log and the bar, which have to exist by then. This window has
  // no hint label, hence the null pointer.
  mDisplay = std::make_unique<ReportLogDisplay>(mLog, nullptr, mBar);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

// Defined here because ReportLogDisplay is only forward declared in the header, and the unique_ptr
// needs the complete type to delete it.
MAINADD::~MAINADD() = default;

QString MAINADD::targetPath() const {
  return mTarget->text();
}

void MAINADD::pickTarget() {
  // A save dialog is used because the target may be a file that does not exist yet. The overwrite
  // question is switched off: an existing file is added to, not replaced.
  const QString path = ui::askSaveFileName(this, QStringLiteral("选择数据库"), QFileInfo(targetPath()).fileName(),
                                           kFilter, QFileDialog::DontConfirmOverwrite);
  if (!path.isEmpty()) chooseTarget(path);
}

// The line changes only in the last step, so refusing the question or a failed copy keeps the
// previous target.
bool MAINADD::chooseTarget(const QString& path) {
  if (!QFileInfo::exists(path)) {
    if (!ui::askYesNo(this, QStringLiteral("文件不存在,是否创建新数据库？"))) return false;
    // A failing copy changes nothing, silently.
    if (!QFile::copy(templatePath(), path)) return false;
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // target the merge could not write to.
    QFile(path).setPermissions(QFile::permissions(path) | QFile::WriteOwner);
  }
  mTarget->setText(path);
  return true;
}

void MAINADD::pickSources() {
  const QStringList paths = QFileDialog::getOpenFileNames(this, QStringLiteral("选择导入数据库路径"), {}, kFilter);
  setSources(paths);
}

void MAINADD::setSources(const QStringList& paths) {
  // A cancelled file dialog yields an empty list, and the earlier choice is kept. Otherwise the
  // new list replaces the old one; it is not added to it.
  if (paths.isEmpty()) return;
  mSources = paths;
  QString text;
  // The numbering starts at 1: two files a.mdb and b.mdb give the lines "1、a.mdb" and "2、b.mdb".
  // The box is for reading only, and the merge takes its paths from mSources.
  for (int j = 0; j < paths.size(); ++j) text += QString::number(j + 1) + QStringLiteral("、") + paths[j] + u'\n';
  mSourceBox->setPlainText(text);
  repaint();
}

void MAINADD::appendLine(const QString& line) {
  // The line break goes before the text, so the log does not end in an empty line.
  mDisplay->appendLog(QStringLiteral("\r\n") + line);
}

merge::MergeOutcome MAINADD::run() {
  // The merge refers to mDisplay and to this window, and both outlive it because it is local to
  // the call.
  merge::DatabaseMerge merge(
      *mDisplay, [this](const QString& line) { appendLine(line); }, this);
  const merge::MergeOutcome outcome =
      merge.Do_Merge(targetPath(), mSources, mState.gDSN, mState.gMainConn.get(), templatePath());
  // Comes after the closing message, which Do_Merge shows before it returns. The main connection
  // stays open for the rest of the tool.
  merge.closeConnections();
  return outcome;
}

}  // namespace veridane
