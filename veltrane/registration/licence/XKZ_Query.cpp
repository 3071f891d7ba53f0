/*
 * Asks for a licence number and passes it to the openRegister hook once it is known to be
 * registered. Everything runs through confirm(): an empty box opens the picker and shows its
 * choice, a filled one is looked up and handed over, after which the window closes. The current
 * number is the caller's own string, shared with the picker. The rest keeps the window in the
 * corner given to placeInCorner(), also when its frame appears late.
 */
#include "veltrane/registration/licence/XKZ_Query.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/licence/LicenceLookup.h"
#include "veltrane/registration/licence/LicenceNo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registration {

// curXkzh and curOperation are kept as references, so the caller's strings must outlive the
// window.
XKZ_Query::XKZ_Query(db::Connection& connection, QString& curXkzh, const QString& curOperation, Hooks hooks,
                     QWidget* parent)
    : QDialog(parent),
      mConnection(connection),
      mCurXkzh(curXkzh),
      mCurOperation(curOperation),
      mHooks(std::move(hooks)) {
  // No close box: the window closes by 确认 (after handing over) or 取消.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("许可证号查询"));
  // The window deletes itself on closing, so it must be created with new and not be used after
  // close().
  setAttribute(Qt::WA_DeleteOnClose);

  auto* label = new QLabel(QStringLiteral("采矿许可证号"), this);
  mText1 = new QLineEdit(this);
  mText1->setMaxLength(licenceno::kLength);
  mText1->setMinimumWidth(mText1->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 16);
  mCommand1[0] = new QPushButton(QStringLiteral("确认"), this);
  mCommand1[1] = new QPushButton(QStringLiteral("取消"), this);
  // Without this, Return in the text box would also click an automatic default button, besides
  // running confirm() through returnPressed.
  mCommand1[0]->setAutoDefault(false);
  mCommand1[1]->setAutoDefault(false);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(mText1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(mCommand1[0]);
  buttons->addWidget(mCommand1[1]);
  auto* main = new QVBoxLayout(this);
  main->addLayout(row);
  main->addLayout(buttons);

  connect(mText1, &QLineEdit::returnPressed, this, &XKZ_Query::confirm);
  connect(mCommand1[0], &QPushButton::clicked, this, &XKZ_Query::confirm);
  connect(mCommand1[1], &QPushButton::clicked, this, &QDialog::close);
}

bool XKZ_Query::XKZ_Exist(const QString& number) {
  const auto exists = licenceno::registeredExists(mConnection, number);
  if (!exists.ok()) ui::critical(this, exists.error().message, QStringLiteral("错误"));
  return *exists;
}

namespace {
// The width of the frame on each side, from outer and inner rectangle: a frame top at 100 and an
// inner top at 130 give 30.
QMargins frameMargins(const QWidget* window) {
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}
}  // namespace

void XKZ_Query::placeInCorner(const QRect& clientArea) {
  mCorner = clientArea;
  adjustSize();
  placeWithFrame();
}

void XKZ_Query::placeWithFrame() {
  // The inner rectangle is placed: a title bar not known yet then grows upwards, inside the area.
  mPlacedFrame = frameMargins(this);
  const QPoint bottomRight = mCorner.bottomRight() - QPoint(mPlacedFrame.right(), mPlacedFrame.bottom());
  // QRect's bottom right is the last pixel inside, hence the minus one: with the corner at (995,
  // 795), a window of 300 by 100 starts at (696, 696).
  setGeometry(QRect(bottomRight - QPoint(width() - 1, height() - 1), size()));
}

// Placing the window again moves it and can bring a further event; placeWithFrame() has by then
// stored the new margins, so the comparison ends the cycle.
void XKZ_Query::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The window manager has framed the window since it was placed: the corner is taken again once.
  if (mCorner.isValid() && frameMargins(this) != mPlacedFrame) placeWithFrame();
}

void XKZ_Query::confirm() {
  if (mText1->text().isEmpty()) {
    // Cleared first, so that a picker closed without a choice leaves the box empty instead of
    // showing an earlier number.
    mCurXkzh.clear();
    if (mHooks.pickLicence) {
      mHooks.pickLicence(this);
    } else {
      ID_SELECT picker(mConnection, mCurXkzh, mCurOperation, mHooks.showHelp, this);
      picker.exec();
    }
    // The choice is only shown; the user confirms once more to have it checked and opened.
    mText1->setText(mCurXkzh);
    return;
  }
  mCurXkzh = strings::TrimBlanks(mText1->text());
  // Blanks alone count as no number: nothing is looked up and the window stays open.
  if (mCurXkzh.isEmpty()) return;
  if (!XKZ_Exist(mCurXkzh)) {
    ui::warning(this, QStringLiteral("许可证号[") + mCurXkzh + QStringLiteral("]在库内不存在!"),
                QStringLiteral("提示"));
    mText1->clear();
    return;
  }
  if (mHooks.openRegister) mHooks.openRegister(mCurXkzh);
  close();
}

}  // namespace registration
