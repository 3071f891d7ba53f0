/*
 * Lets the user pick a dial-up entry, dial it and hang it up, with progress shown by a small
 * animation. Starting a dial starts a timer, and each tick polls the backend for the handle kept
 * in the shared RemoteLink, updates the status text and stops once the attempt has failed or
 * connected. The handle lives in the link and not in the dialog, so the connection can outlast the
 * window.
 */
#include "veltrane/serverlink/Set_Dial.h"

#include "veltrane/serverlink/DialBackendInUse.h"
#include "veltrane/serverlink/DialModule.h"

#include "common/core/ui/MessageService.h"
#include "veltrane/session/RemoteLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace serverlink {

namespace {

// One frame of the dialling animation: a handset with 0 to 3 waves.
QPixmap frame(int waves) {
  QPixmap pixmap(48, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  painter.setBrush(QColor(0, 0, 128));
  painter.drawRoundedRect(QRectF(2, 10, 12, 14), 3, 3);
  painter.setBrush(Qt::NoBrush);
  // Each wave grows by 4 on every side around the same centre: the first box is (8, 5, 24, 24),
  // the second (4, 1, 32, 32), both centred on (20, 17). Angles are in sixteenths of a degree, so
  // the arc runs from -45 to 45 degrees, on the side facing right.
  for (int i = 0; i < waves; ++i)
    painter.drawArc(QRectF(8 - 4 * i, 5 - 4 * i, 16 + 8 * i + 8, 24 + 8 * i), -45 * 16, 90 * 16);
  return pixmap;
}

}  // namespace

Set_Dial::Set_Dial(session::RemoteLink& link, QWidget* parent) : QDialog(parent), mLink(link) {
  setWindowTitle(QStringLiteral("拨号连接"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* frameBox = new QGroupBox(QStringLiteral("设置拨号"), this);
  auto* grid = new QGridLayout(frameBox);
  mEntries = new QComboBox(frameBox);
  mEntries->setEditable(true);
  mUser = new QLineEdit(frameBox);
  mPassword = new QLineEdit(frameBox);
  mPassword->setEchoMode(QLineEdit::Password);
  grid->addWidget(new QLabel(QStringLiteral("选择连接："), frameBox), 0, 0);
  grid->addWidget(mEntries, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("用户名："), frameBox), 1, 0);
  grid->addWidget(mUser, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("密码："), frameBox), 2, 0);
  grid->addWidget(mPassword, 2, 1);
  // The three fields share this dialog's eventFilter, which moves the focus on with Down and
  // Enter.
  for (QWidget* w : {static_cast<QWidget*>(mEntries), static_cast<QWidget*>(mUser), static_cast<QWidget*>(mPassword)})
    w->installEventFilter(this);
  mDial = new QPushButton(QStringLiteral("开始连接"), this);
  mHangUp = new QPushButton(QStringLiteral("挂断连接"), this);
  auto* back = new QPushButton(QStringLiteral("返 回"), this);
  mStatus = new QLabel(this);
  mStatus->setStyleSheet(QStringLiteral("color: red"));
  auto* pictures = new QWidget(this);
  auto* stack = new QGridLayout(pictures);
  for (int i = 0; i < 4; ++i) {
    mPictures[i] = new QLabel(pictures);
    mPictures[i]->setPixmap(frame(i));
    stack->addWidget(mPictures[i], 0, 0);  // all four at one place
  }
  auto* layout = new QGridLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed window: no resize border
  layout->addWidget(frameBox, 0, 0, 3, 1);
  layout->addWidget(mDial, 0, 1);
  layout->addWidget(mHangUp, 1, 1);
  layout->addWidget(back, 2, 1);
  layout->addWidget(pictures, 3, 1);
  layout->addWidget(mStatus, 3, 0);
  mTimer = new QTimer(this);
  connect(mTimer, &QTimer::timeout, this, &Set_Dial::tick);
  connect(mDial, &QPushButton::clicked, this, &Set_Dial::startDial);
  connect(mHangUp, &QPushButton::clicked, this, &Set_Dial::hangUp);
  connect(back, &QPushButton::clicked, this, &QDialog::reject);
  // Finishing the dialog by any button or by the close box stops the polling.
  connect(this, &QDialog::finished, mTimer, &QTimer::stop);
  showPicture(0);
  // This comes last because it fills the combo box and may show a message over the dialog.
  EnumRASEntries();
}

Set_Dial::~Set_Dial() = default;

bool Set_Dial::EnumRASEntries() {
  mEntries->clear();
  QStringList names;
  quint32 error = 0;
  if (!dialBackend().entries(&names, &error)) {
    ui::notify(this, QStringLiteral("RasEnumEntries returnet %1").arg(error), ui::MsgIcon::Critical);
    return false;
  }
  mEntries->addItems(names);
  // Index -1 leaves nothing selected when the system has no entries; the box is editable, so a
  // name can still be typed.
  mEntries->setCurrentIndex(names.isEmpty() ? -1 : 0);
  return true;
}

bool Set_Dial::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      // Returning true swallows the key. Otherwise Enter would go on to the dialog and could press
      // its default button, and Down would step through the combo box.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Set_Dial::startDial() {
  // Polling begins before the call, at two ticks a second, so that progress is followed from the
  // start.
  mTimer->start(500);
  if (Dial_Connect(this, mLink, mEntries->currentText(), mUser->text(), mPassword->text()) != 0) {
    setCursor(Qt::WaitCursor);
    return;
  }
  // The status and cursor are reset only when no handle is held; with one still in the link they
  // stay as they are.
  if (mLink.gRasConn == 0) {
    mStatus->clear();
    unsetCursor();
  }
}

void Set_Dial::hangUp() {
  if (!ui::askYesNo(this, QStringLiteral("确实要挂断此次连接吗?"), QStringLiteral("提示"), ui::MsgAnswer::Yes,
                    ui::MsgIcon::Warning))
    return;
  // The timer stops before the handle is given up, so no later tick polls a connection that has
  // ended.
  stopAnimation();
  Dial_HangUp(mLink.gRasConn);
  unsetCursor();
  mLink.gRasConn = 0;
  mStatus->clear();
}

void Set_Dial::tick() {
  showPicture(mFrame);
  // The frames run 0, 1, 2, 3 and back to 0, one full round every two seconds.
  mFrame = (mFrame + 1) % 4;
  const DialStatusLine line = Dial_Status(dialBackend().progress(mLink.gRasConn));
  // No text means no news, and the label keeps its last line. An empty text is different: it
  // clears the label.
  if (line.text) {
    mStatus->setText(*line.text);
    mStatus->repaint();
  }
  // The timer has to stop before the success message below, or ticks arriving while the box is
  // open could report the same connection again.
  if (line.failed || line.connected) {
    unsetCursor();
    stopAnimation();
  }
  if (line.connected) {
    ui::information(this, QStringLiteral("拨号连接成功!"));
    // The dialog closes by itself only with an empty status line; any remaining text keeps it open
    // to be read.
    if (mStatus->text().isEmpty()) accept();
  }
}

void Set_Dial::stopAnimation() {
  mTimer->stop();
  showPicture(0);
}

void Set_Dial::showPicture(int index) {
  mShown = index;
  // All four labels share one grid cell, so exactly one may be visible; index must be 0 to 3.
  for (int i = 0; i < 4; ++i) mPictures[i]->setVisible(i == index);
}

}  // namespace serverlink
