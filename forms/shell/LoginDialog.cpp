/*
 * Takes a name and a password, hands them to the attempt callback and turns its LoginOutcome into
 * closing the dialog, another try or the end of the program. How a login is done is not known
 * here: the program sets attempt, and if it wants loggedIn, before the dialog runs. The session is
 * shared by reference: confirm puts the typed name and password there, and the settings dialog
 * changes the data source and map library that confirm checks before an attempt.
 */
#include "forms/shell/LoginDialog.h"

#include "common/core/helpers/RudIni.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "forms/shell/DatabaseLogin.h"
#include "forms/shell/ShellSession.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace forms {

// Starts from the defaults and sets the fields in which the verification tool differs; a field
// added to the struct keeps its default here unless it is set as well.
LoginDialogOptions LoginDialogOptions::veridane() {
  LoginDialogOptions options;
  options.helpContext = 3003;
  options.mapLibraryRequired = false;
  options.invalidMessage = QStringLiteral("输入的用户名/密码无效! 请重新输入或进行参数【设置】...");
  options.everyFailureCounts = true;
  options.showStructureBox = true;
  options.settings = SetODBCOptions::veridane();
  return options;
}

LoginDialog::LoginDialog(ShellSession& state, const LoginDialogOptions& options, QWidget* parent)
    : QDialog(parent), mState(state), mOptions(options) {
  setWindowTitle(QStringLiteral("用户登录"));
  ui::HelpWindow::setContext(this, mOptions.helpContext);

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
  connect(mCommand[0], &QPushButton::clicked, this, &LoginDialog::confirm);
  // done() and not reject(), because reject() is overridden to do nothing and would leave the
  // dialog open.
  connect(mCommand[1], &QPushButton::clicked, this, [this] {
    mState.endProgram();
    done(QDialog::Rejected);
  });
  connect(mCommand[2], &QPushButton::clicked, this, [this] { changeSettings(); });
  // The nested dialog works on the same session, which is how changeSettings sees what was chosen.
  openSettings = [this] {
    SetODBC dialog(mState, mOptions.settings, this);
    dialog.exec();
  };
  settingsPath = config::rudIniPath();

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("姓名"), this), 0, 0);
  grid->addWidget(mText[0], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("密码"), this), 1, 0);
  grid->addWidget(mText[1], 1, 1);
  int row = 2;
  if (mOptions.showStructureBox) {
    // Always on: the login always checks the structure of the database.
    mCheck1 = new QCheckBox(QStringLiteral("检测系统数据库结构"), this);
    mCheck1->setChecked(true);
    mCheck1->setEnabled(false);
    grid->addWidget(mCheck1, row++, 0, 1, 2);
  }
  grid->addLayout(buttons, row, 0, 1, 2);
  ui::drawOwnCaption(this, true);  // a caption, no window buttons
  // Measured after the layout is filled, so that the optional check box is counted in; the width
  // is at least 300 pixels.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void LoginDialog::changeSettings() {
  // A copy taken before the dialog runs. openSettings returns nothing, so a change is found by
  // comparing values, and an unchanged session writes no file.
  const config::RudIni before{mState.gIsODBC, mState.gDSN, mState.gMapLibFile};
  openSettings();
  // What was chosen is kept at once: a first use cancelled or a login that fails does not lose it.
  if (before.isOdbc != mState.gIsODBC || before.dsn != mState.gDSN || before.mapLibFile != mState.gMapLibFile)
    writeRudIni(mState, settingsPath, this);
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
  // Enter in a text box moves on to the next control, as Tab does; from the password box that is
  // 确认, which Enter then presses, so that name, Enter, password, Enter logs in.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && focusWidget() == mText[0]) {
    focusNextChild();
    return;
  }
  if (enter && focusWidget() == mText[1]) {
    mCommand[0]->setFocus();
    mCommand[0]->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void LoginDialog::reject() {
  // Escape and the window's close box do not leave the login; only 取消 ends the program.
}

void LoginDialog::confirm() {
  mState.gUserName = mText[0]->text().toUpper();
  mState.gUserPassword = mText[1]->text();
  // Missing settings stop here, before an attempt: no failure is counted and both boxes keep their
  // text.
  if (mState.gDSN.isEmpty() || (mOptions.mapLibraryRequired && mState.gMapLibFile.isEmpty())) {
    const QString text = mOptions.mapLibraryRequired
                             ? QStringLiteral("数据源未指定或图库文件未指定,请选择【设置】操作!")
                             : QStringLiteral("数据源未指定,请选择【设置】操作!");
    ui::MessageService::instance().show(this,
                                        {text, QString(), ui::MsgIcon::Warning, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
    return;
  }
  // attempt has to be set by now, as calling an empty std::function throws; loggedIn may stay
  // empty.
  switch (attempt(mState.gUserName, mState.gUserPassword)) {
    case LoginOutcome::Connected:
      if (loggedIn) loggedIn();
      accept();
      return;
    case LoginOutcome::Ended:
      done(QDialog::Rejected);
      return;
    case LoginOutcome::Refused:
      // The attempt has already shown the cause, so without everyFailureCounts the dialog just
      // stays open; with it the case goes on to the counting below.
      if (!mOptions.everyFailureCounts) return;
      break;
    case LoginOutcome::BadCredentials:
      break;
  }
  // mFailed holds the earlier failures: the first three find 0, 1 and 2 here, show the message and
  // raise it to 3; the fourth finds 3 and ends the program without the message.
  if (mFailed >= 3) {
    mState.endProgram();
    done(QDialog::Rejected);
    return;
  }
  ui::information(this, mOptions.invalidMessage, QStringLiteral("合法性检验"));
  mText[0]->clear();
  mText[1]->clear();
  ++mFailed;
  mText[0]->setFocus();
}

}  // namespace forms
