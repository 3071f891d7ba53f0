/*
 * Runs the coordinate conversion window: text in the left box is converted by CoordConversion into
 * the right box, with the kinds of both sides picked in the two drop-downs. Widgets sit in arrays
 * where 0 is the source side and 1 the result side, and buttons are addressed by their index, not
 * their place in the row. The click handlers only ask for a path; loadFile, convertPoints and
 * saveFile do the work, show any message and report success as a bool, so a host can call them
 * directly.
 */
#include "veltrane/coords/frmCord.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/DropDown.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/coords/CoordConversion.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace casecoords {

namespace {

const QString kFilter = QStringLiteral("坐标文件(*.txt)");

}  // namespace

// Closing deletes the window, so it has to live on the heap and a kept pointer is invalid once it
// has closed.
frmCord::frmCord(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("坐标转换"));
  setProperty("helpContext", kHelpContext);
  buildWidgets();

  // The activated signal comes only from a choice by the user, so the target list has to be filled
  // here by hand for the first source kind.
  mCombo[0]->addItems(CoordConversion::kinds());
  mCombo[0]->setCurrentIndex(0);
  Fill_TargetTypes();

  connect(mCombo[0], &QComboBox::activated, this, &frmCord::sourceKindClicked);
  connect(mCommand[0], &QPushButton::clicked, this, &frmCord::readFileClicked);
  connect(mCommand[1], &QPushButton::clicked, this, &frmCord::convertPoints);
  connect(mCommand[3], &QPushButton::clicked, this, &frmCord::saveClicked);
  connect(mCommand[4], &QPushButton::clicked, this, &frmCord::close);
  connect(mCommand[2], &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });
  // The size is frozen only after buildWidgets, because the hint comes from the finished layout.
  setFixedSize(sizeHint());
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

frmCord* frmCord::showWindow(QWidget* parent) {
  // Only direct children are searched, so a conversion window belonging to a nested widget is not
  // taken for this parent's own. Without a parent there is nothing to search and each call creates
  // a new window.
  frmCord* window = parent ? parent->findChild<frmCord*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!window) window = new frmCord(parent);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void frmCord::buildWidgets() {
  auto* grid = new QGridLayout;
  const QString captions[2] = {QStringLiteral("原始坐标："), QStringLiteral("结果坐标：")};
  for (int i = 0; i < 2; ++i) {
    mLabel[i] = new QLabel(captions[i], this);
    mLabel[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    mCombo[i] = new ui::DropDown(this);
    mCombo[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    mText[i] = new QPlainTextEdit(this);
    mText[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    mText[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mText[i]->setLineWrapMode(QPlainTextEdit::NoWrap);
    mText[i]->setMinimumSize(ui::twipsToPixels(3600), ui::twipsToPixels(4200));
    auto* head = new QHBoxLayout;
    head->addWidget(mLabel[i]);
    head->addWidget(mCombo[i], 1);
    grid->addLayout(head, 0, i);
    grid->addWidget(mText[i], 1, i);
  }
  // Buttons in one row, in the order 读文件, 转 换, 保 存, 退 出, 帮 助.
  const int order[5] = {0, 1, 3, 4, 2};
  // Indexed by button number, not by position: the third place in the row takes index 3, 保 存, and
  // the last takes index 2, 帮 助. The connections in the constructor rely on the same numbers.
  const QString captions2[5] = {QStringLiteral("读文件"), QStringLiteral("转 换"), QStringLiteral("帮 助"),
                                QStringLiteral("保 存"), QStringLiteral("退 出")};
  auto* buttons = new QHBoxLayout;
  for (int index : order) {
    mCommand[index] = new QPushButton(captions2[index], this);
    mCommand[index]->setObjectName(QStringLiteral("Command1_%1").arg(index));
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a drop-down would click
    // one of them.
    mCommand[index]->setAutoDefault(false);
    buttons->addWidget(mCommand[index]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setTabOrder(mCombo[0], mText[0]);
}

void frmCord::Fill_TargetTypes() {
  mCombo[1]->clear();
  if (const auto targets = CoordConversion::targetKindsFor(mCombo[0]->currentText())) {
    mCombo[1]->addItems(*targets);
    mCombo[1]->setCurrentIndex(0);
  }
}

void frmCord::sourceKindClicked() {
  // A source text that is none of the kinds leaves the target list as it is.
  if (CoordConversion::targetKindsFor(mCombo[0]->currentText())) Fill_TargetTypes();
}

// Ends every line with a newline, the last one too: the lines A and B become "A\nB\n", and an
// empty list empties the box.
void frmCord::setLines(QPlainTextEdit* box, const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + u'\n';
  box->setPlainText(text);
}

bool frmCord::loadFile(const QString& path) {
  const auto lines = CoordConversion::readFile(path);
  if (!lines) {
    ui::information(this, QStringLiteral("文件无法打开！"), QString());
    return false;
  }
  setLines(mText[0], *lines);
  return true;
}

bool frmCord::convertPoints() {
  const CoordConversion::Outcome outcome =
      CoordConversion::convert(mText[0]->toPlainText(), mCombo[0]->currentText(), mCombo[1]->currentText());
  if (!outcome.ok) {
    ui::information(this, outcome.message, QString());
    return false;
  }
  // A successful conversion that yields no lines leaves the earlier result standing.
  if (!outcome.lines.isEmpty()) setLines(mText[1], outcome.lines);
  return true;
}

bool frmCord::saveFile(const QString& path) {
  // The text is taken from the box as it stands, so changes typed into the result are saved as
  // well. The call returns the failure message, and an empty one means success.
  const QString failure = CoordConversion::saveFile(path, mText[1]->toPlainText());
  if (failure.isEmpty()) return true;
  ui::information(this, failure, QString());
  return false;
}

void frmCord::readFileClicked() {
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), kFilter);
  if (!path.isEmpty()) loadFile(path);
}

void frmCord::saveClicked() {
  const QString path = ui::askSaveFileName(this, QString(), QString(), kFilter);
  if (!path.isEmpty()) saveFile(path);
}

}  // namespace casecoords
