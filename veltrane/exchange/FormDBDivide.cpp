/*
 * Lets the clerk choose a target directory and tick provinces, then hands both to ProvinceSplit,
 * which does the writing. The constructor builds the widgets first, because the progress display
 * and the list of provinces both need them. From then on the directory box and the ticks are what
 * a run takes from the window, while the databases come from the shared AppState. runSplit checks
 * the input, reads the configuration file, runs the split and closes the window.
 */
#include "veltrane/exchange/FormDBDivide.h"
#include "common/core/db/DbErrorText.h"
#include "common/gui/ui/OwnCaption.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/exchange/DivideConfig.h"
#include "veltrane/exchange/ProvinceSplit.h"
#include "veltrane/exchange/SELPATH.h"
#include "veltrane/session/AppState.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

namespace {}

FormDBDivide::FormDBDivide(session::AppState& state, QWidget* parent) : QDialog(parent), mState(state) {
  setWindowTitle(QStringLiteral("数据库拆分(按省)"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  build();
  // Takes the bar and the status label, so it can be made only after build has created them;
  // runSplit lends it to the split.
  mDisplay = std::make_unique<BarDisplay>(mBar, mLabel2);
  const auto choices = ProvinceSplit::provinceChoices(*mState.gMainConn);
  if (!choices) ui::critical(this, db::errorText(choices.error()), QStringLiteral("错误"));
  mList1->addItems(*choices);
  // A list item shows a tick box only once it has a check state, so setting Unchecked here also
  // makes the boxes appear.
  for (int i = 0; i < mList1->count(); ++i) mList1->item(i)->setCheckState(Qt::Unchecked);
  mList1->setCurrentRow(0);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

FormDBDivide::~FormDBDivide() = default;

void FormDBDivide::build() {
  auto* layout = new QVBoxLayout(this);
  auto* target = new QHBoxLayout;
  target->addWidget(new QLabel(QStringLiteral("目标目录"), this));
  mText1 = new QLineEdit(this);
  // Read-only, so the text comes from the folder picker or setTargetDirectory and not from typing.
  mText1->setReadOnly(true);
  target->addWidget(mText1, 1);
  auto* choose = new QPushButton(QStringLiteral("选择..."), this);
  connect(choose, &QPushButton::clicked, this, &FormDBDivide::chooseDirectory);
  target->addWidget(choose);
  layout->addLayout(target);

  auto* provinces = new QGroupBox(QStringLiteral(" 省份选择 "), this);
  auto* grid = new QGridLayout(provinces);
  mList1 = new QListWidget(provinces);
  // Three columns of ticked names.
  mList1->setFlow(QListView::TopToBottom);
  mList1->setWrapping(true);
  mList1->setResizeMode(QListView::Adjust);
  // Three cells of 130 take 390 of the minimum width of 420, which leaves 30 for the frame; a
  // height of 260 holds 11 rows of 22.
  mList1->setGridSize(QSize(130, 22));
  mList1->setMinimumSize(420, 260);
  grid->addWidget(mList1, 0, 0, 1, 2);
  auto* all = new QPushButton(QStringLiteral("全 选"), provinces);
  auto* none = new QPushButton(QStringLiteral("全不选"), provinces);
  connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
  grid->addWidget(all, 1, 0);
  grid->addWidget(none, 1, 1);
  layout->addWidget(provinces);

  auto* note = new QGroupBox(QStringLiteral(" 提 示 "), this);
  auto* noteLayout = new QVBoxLayout(note);
  mLabel2 = new QLabel(QStringLiteral("请选择目标目录。拆分前请务必确保图形与当前数据库同步..."), note);
  noteLayout->addWidget(mLabel2);
  mBar = new QProgressBar(note);
  mBar->setTextVisible(false);
  // The bar's room is kept while it is hidden, so that showing it does not squeeze the list.
  QSizePolicy keepRoom = mBar->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  mBar->setSizePolicy(keepRoom);
  mBar->hide();
  noteLayout->addWidget(mBar);
  layout->addWidget(note);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* run = new QPushButton(QStringLiteral("执行拆分"), this);
  auto* cancel = new QPushButton(QStringLiteral("取  消"), this);
  connect(run, &QPushButton::clicked, this, &FormDBDivide::runSplit);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(run);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Comes last, as the size hint must count every row of the layout, the room kept for the hidden
  // bar included.
  setFixedSize(sizeHint());
}

QString FormDBDivide::targetDirectory() const {
  return mText1->text();
}

// Changes only the box, which is what runSplit reads; gSplitTargetDir in the AppState is set by
// chooseDirectory alone in this class.
void FormDBDivide::setTargetDirectory(const QString& directory) {
  mText1->setText(directory);
}

void FormDBDivide::tickAll(bool ticked) {
  for (int i = 0; i < mList1->count(); ++i) mList1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  mList1->setCurrentRow(0);
}

void FormDBDivide::chooseDirectory() {
  SELPATH picker(this);
  if (picker.exec() != QDialog::Accepted) return;
  mState.gSplitTargetDir = picker.path();
  mText1->setText(mState.gSplitTargetDir);
}

// Puts a comma before each ticked name, the first one too: ticks on 甲 and 丙 give ",甲,丙". With
// nothing ticked the text is empty, which runSplit relies on to refuse the run.
QString FormDBDivide::selectionText() const {
  QString text;
  for (int i = 0; i < mList1->count(); ++i)
    if (mList1->item(i)->checkState() == Qt::Checked) text += u',' + mList1->item(i)->text();
  return text;
}

// A failed check shows its message and leaves the window open, so that the clerk can correct the
// choice and try again. True tells that the split was run, not how it went.
bool FormDBDivide::runSplit() {
  if (mText1->text().isEmpty()) {
    ui::information(this, QStringLiteral("请先选择数据库拆分存储的目标目录..."), kTitle);
    return false;
  }
  const QString selection = selectionText();
  if (selection.isEmpty()) {
    ui::information(this, QStringLiteral("请至少选择一个省份..."), kTitle);
    return false;
  }
  const QString configPath = ProgramFolder::filePath(QStringLiteral("数据提取配置文件.sys"));
  if (!files::FileExists(configPath)) {
    ui::show(this, {QStringLiteral("重要参数文件不存在..."), QStringLiteral("错误"), ui::MsgIcon::Warning});
    return false;
  }
  DivideConfig config;
  config.Read_DivideCfg(configPath);
  // gMainConn and gMapDB are dereferenced here and must be set by now. The split borrows the
  // window's display and parent, so the window closes only after run has returned.
  ProvinceSplit split(*mState.gMainConn, *mState.gMapDB, mState.oSpaDB, *mDisplay, this);
  split.run(config, selection, mText1->text());
  close();
  return true;
}

}  // namespace exchange
