#include "veltrane/shell/LogON.h"

#include "common/core/helpers/OperationLog.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/RudIni.h"
#include "veltrane/shell/SetODBC.h"

#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

LogON::LogON(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mState(state),
      mService(state, this) {
  setWindowTitle(QStringLiteral("用户登录"));
  HelpWindow::setContext(this, kHelpContext);

  for (int i = 0; i < 2; ++i) {
    mText[i] = new QLineEdit(this);
    mText[i]->setMaxLength(15);
  }
  mText[1]->setEchoMode(QLineEdit::Password);
  const char* captions[] = {"确认", "取消", "【设置】"};
  auto* buttons = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    mCommand[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    buttons->addWidget(mCommand[i]);
  }
  connect(mCommand[0], &QPushButton::clicked, this, &LogON::confirm);
  connect(mCommand[1], &QPushButton::clicked, this, [this] {
    mState.endProgram();
    done(QDialog::Rejected);
  });
  connect(mCommand[2], &QPushButton::clicked, this, [this] { openSettings(); });
  openSettings = [this] {
    SetODBC dialog(mState, this);
    dialog.exec();
  };

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("姓名"), this), 0, 0);
  grid->addWidget(mText[0], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("密码"), this), 1, 0);
  grid->addWidget(mText[1], 1, 1);
  grid->addLayout(buttons, 2, 0, 1, 2);
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  mService.Readini(rudIniPath());
  mState.gDateSep = vb::format(QDate::currentDate(), u"yyyy/mm/dd").at(4);
}

void LogON::keyPressEvent(QKeyEvent* event) {
  // Enter in a text box moves on to the next control, as Tab does.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (focusWidget() == mText[0] || focusWidget() == mText[1])) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

void LogON::reject() {
  // Escape and the window's close box do not leave the login; only 取消 ends the program.
}

void LogON::confirm() {
  mState.gUserName = mText[0]->text().toUpper();
  mState.gUserPassword = mText[1]->text();
  if (mState.gMapLibFile.isEmpty() || mState.gDSN.isEmpty()) {
    ui::MessageService::instance().show(this, {QStringLiteral("数据源未指定或图库文件未指定,请选择【设置】操作!"),
                                               QString(), ui::MsgIcon::Warning, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
    return;
  }
  switch (mService.Connect_DB(mState.gUserName, mState.gUserPassword)) {
    case LoginOutcome::Connected: {
      const TextFile::Result logged = OperationLog(mState.gLogFile).LogLogin(mState.gUserName);
      if (!logged.ok())
        ui::warning(this, QStringLiteral("系统日志写入失败: ") + logged.message, QStringLiteral("提示"));
      mService.Writeini(rudIniPath());
      accept();
      return;
    }
    case LoginOutcome::Ended:
      done(QDialog::Rejected);
      return;
    case LoginOutcome::Refused:
      return;
    case LoginOutcome::BadCredentials:
      break;
  }
  if (mFailed >= 3) {
    mState.endProgram();
    done(QDialog::Rejected);
    return;
  }
  ui::information(this, QStringLiteral("输入的用户名/密码无效! 请重新输入。"), QStringLiteral("合法性检验"));
  mText[0]->clear();
  mText[1]->clear();
  ++mFailed;
  mText[0]->setFocus();
}
