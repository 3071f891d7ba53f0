/*
 * Shows a dialog in which a licence number is typed or clicked and hands the result back through a
 * reference to the caller's string. The text box is the centre: a click on a line writes its
 * number there, each text change looks for the first matching line, and confirming tests the text,
 * not the selected line. The check box switches both the list and the existence test between the
 * register and the archive. The referenced string has to outlive the dialog, since the buttons
 * write to it.
 */
#include "veltrane/registration/licence/ID_SELECT.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/RegShell.h"
#include "forms/frame/RegState.h"
#include "veltrane/registration/licence/LicenceLookup.h"
#include "veltrane/registration/licence/LicenceNo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace registration {

namespace {

int px(double twips) {
  return ui::twipsToPixels(twips);
}

}  // namespace

ID_SELECT::ID_SELECT(db::Connection& connection, QString& curXkzh, const QString& curOperation,
                     std::function<void(QWidget*, int)> showHelp, QWidget* parent)
    : QDialog(parent), mConnection(connection), mCurXkzh(curXkzh), mShowHelp(std::move(showHelp)) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("项目选择"));
  setProperty("helpContext", kHelpContext);  // F1 opens the same page as 帮 助
  build();
  // For other operations the box stays hidden and unticked, so the user gets only registered
  // rights and no split suffix.
  mCheck1->setVisible(curOperation == QStringLiteral("变更"));
  resize(px(5600), px(5200));
  // The window is centred across the free screen area, with one third of the spare height above it
  // and two thirds below.
  if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.left() + (area.width() - frameGeometry().width()) / 2,
         area.top() + (area.height() - frameGeometry().height()) / 3);
  }
  Fill_ID_List();
}

void ID_SELECT::build() {
  mFrame = new QGroupBox(QStringLiteral("指定许可证号"), this);
  mNumberLabel = new QLabel(QStringLiteral("许可证号"), mFrame);
  mText1 = new QLineEdit(mFrame);
  mCheck1 = new QCheckBox(QStringLiteral("分立矿权"), mFrame);
  mHeading = new QLabel(QStringLiteral(" 许可证号       矿山名称"), mFrame);
  mList = new QListWidget(mFrame);
  const QString captions[3] = {QStringLiteral("确 认"), QStringLiteral("取 消"), QStringLiteral("帮 助")};
  for (int i = 0; i < 3; ++i) mCommand1[i] = new QPushButton(captions[i], this);

  connect(mText1, &QLineEdit::textChanged, this, &ID_SELECT::textChanged);
  connect(mList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lineClicked(mList->row(item)); });
  // Ticking or unticking reloads the list but keeps the typed text, which is then tested against
  // the newly chosen table on confirming.
  connect(mCheck1, &QCheckBox::toggled, this, [this](bool ticked) { fill(ticked); });
  connect(mCommand1[0], &QPushButton::clicked, this, &ID_SELECT::confirm);
  // The string is emptied here and not in reject(), so closing the window by its close box, which
  // does not run this handler, keeps the caller's value.
  connect(mCommand1[1], &QPushButton::clicked, this, [this] {
    mCurXkzh.clear();
    reject();
  });
  connect(mCommand1[2], &QPushButton::clicked, this, [this] {
    mCurXkzh.clear();
    if (mShowHelp) mShowHelp(this, kHelpContext);
  });
}

void ID_SELECT::Fill_ID_List() {
  fill(false);
}

void ID_SELECT::Fill_ID_List_Archive() {
  fill(true);
}

// The strings and the list rows are replaced together, so that row i of mList is always mLines[i];
// textChanged and lineClicked both rely on this.
void ID_SELECT::fill(bool archive) {
  const auto lines = licenceno::pickerLines(mConnection, archive);
  mLines = *lines;
  mList->clear();
  mList->addItems(mLines);
  if (!lines) ui::critical(this, lines.error().message, QStringLiteral("错误"));
}

bool ID_SELECT::ID_Exist(const QString& number) {
  const auto exists = licenceno::pickerExists(mConnection, number, mCheck1->isChecked());
  if (!exists.ok()) ui::critical(this, exists.error().message, QStringLiteral("错误"));
  return *exists;
}

// Selects the first line that starts with the typed text, or nothing when there is none. While
// mSelecting is set, lineClicked returns at once, so selecting by program cannot write back into
// the text box. The focus goes back to the box at the end so that typing can continue.
void ID_SELECT::textChanged() {
  const int match = licenceno::firstLineWithPrefix(mLines, mText1->text());
  mSelecting = true;
  mList->setEnabled(false);
  if (match < 0) {
    mList->clearSelection();
    mList->setCurrentRow(-1);
  } else {
    mList->setCurrentRow(match);
    mList->scrollToItem(mList->item(match));
  }
  mList->setEnabled(true);
  mSelecting = false;
  mText1->setFocus();
}

// Writing the number into the box runs textChanged, which selects the first line with that number.
// A row without a licence number begins with blanks and yields "", so the typed text stays.
void ID_SELECT::lineClicked(int row) {
  if (mSelecting || row < 0 || row >= mLines.size()) return;
  const QString number = licenceno::lineNumber(mLines.at(row));
  if (!number.isEmpty()) mText1->setText(number);
}

// The caller's string is emptied first, so a refused number leaves it empty while the dialog stays
// open for another try. With the box ticked, a 13-character number is handed on with its
// four-character suffix, 17 in all.
void ID_SELECT::confirm() {
  mCurXkzh.clear();
  const QString typed = mText1->text();
  if (!ID_Exist(typed)) {
    ui::information(this, QStringLiteral("许可证号") + typed + QStringLiteral("在登记库中不存在!"),
                    QStringLiteral("信息提示"));
    return;
  }
  mCurXkzh = strings::TrimBlanks(typed) + (mCheck1->isChecked() ? licenceno::splitSuffix() : QString());
  accept();
}

void ID_SELECT::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A window narrower than 4500 or lower than 3500 twips is set back to that size.
  const QSize minimum(px(4500), px(3500));
  // The corrected resize brings a new resize event, and that one does the layout; returning here
  // avoids placing the controls for a size about to change.
  if (width() < minimum.width() || height() < minimum.height()) {
    resize(std::max(width(), minimum.width()), std::max(height(), minimum.height()));
    return;
  }
  const int buttonWidth = mCommand1[0]->sizeHint().width();
  const int buttonHeight = mCommand1[0]->sizeHint().height();
  const int inner = width();
  mFrame->setGeometry(px(100), px(50), inner - px(200), height() - 3 * buttonHeight);
  const int row = px(300);
  mNumberLabel->setGeometry(px(125), row, mNumberLabel->sizeHint().width(), mText1->sizeHint().height());
  mText1->setGeometry(mNumberLabel->geometry().right() + px(100), row, px(1800), mText1->sizeHint().height());
  mCheck1->setGeometry(mText1->geometry().right() + px(150), row, mCheck1->sizeHint().width(),
                       mText1->sizeHint().height());
  const int headingTop = row + mText1->sizeHint().height() + px(80);
  mHeading->setGeometry(px(125), headingTop, mFrame->width() - px(250), mHeading->sizeHint().height());
  const int listTop = headingTop + mHeading->sizeHint().height();
  // Positions are relative to the frame, so the list runs from below the heading to 100 twips
  // above the frame's bottom edge.
  mList->setGeometry(px(125), listTop, mFrame->width() - px(250), mFrame->height() - px(100) - listTop);
  const int top = mFrame->geometry().bottom() + px(120);
  for (int i = 0; i < 3; ++i) {
    // The buttons are aligned to the right edge and start 1.5 button widths apart. With a width of
    // 500 and buttons of 80, they start at 180, 300 and 420, each less the margin of 100 twips.
    const int left = inner - int((2 - i) * 1.5 * buttonWidth) - buttonWidth - px(100);
    mCommand1[i]->setGeometry(left, top, buttonWidth, buttonHeight);
  }
}

// The string starts empty, so leaving by the close box gives "" just like cancelling, and the
// result of exec() need not be looked at. It is declared before the picker, which keeps a
// reference to it.
QString pickLicence(forms::RegShell& shell, QWidget* parent) {
  QString picked;
  ID_SELECT picker(
      shell.mainConn(), picked, shell.regState().curOperation,
      [&shell](QWidget* owner, int context) { shell.showHelp(owner, context); }, parent);
  picker.exec();
  return picked;
}

}  // namespace registration
