#include "veltrane/shell/MAINMENU.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/text/AbitTable.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/WindowHelpers.h"
#include "forms/shell/LOADPROM.h"
#include "forms/shell/ShellPictures.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/About.h"
#include "veltrane/shell/Dict.h"
#include "veltrane/shell/MainMenuBar.h"
#include "veltrane/shell/PARM.h"
#include "veltrane/shell/ProgramCommands.h"
#include "veltrane/shell/ProgramRegShell.h"
#include "veltrane/shell/TKQ_LOG.h"
#include "veltrane/shell/VeridaneLauncher.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

namespace veltrane {

MAINMENU::MAINMENU(session::AppState& state, QWidget* parent)
    : QMainWindow(parent), mState(state), mMdiArea(new QMdiArea(this)), mMenu(new MainMenuBar(menuBar())) {
  setWindowTitle(QStringLiteral("Quarvex-Tessary"));
  setWindowIcon(QIcon(forms::shellPicture(QStringLiteral("veltrane.png"))));
  // F1 in the main window itself opens the index, as the help menu's item; in its child windows
  // it opens their own pages.
  ui::HelpWindow::installF1Key();
  setCentralWidget(mMdiArea);
  // The whole free screen also where no window manager maximises the window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);

  // The pinyin initials of the project finder; without them the finder matches no initials.
  if (QString error; !abit::Load_ABIT(&error)) ui::warning(this, error, QStringLiteral("提示"));

  const int screenWidth =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 1024;
  mBackground = forms::shellPicture(QStringLiteral("background%1.jpg").arg(backgroundPictureIndex(screenWidth)));
  mMdiArea->setBackground(QBrush(Qt::white));
  // A window that closes hands the front to the one active before it (the case screen whose 调库
  // opened the viewer), not to the first one opened.
  mMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  mMdiArea->viewport()->installEventFilter(this);

  for (int i = 0; i < 4; ++i) {
    mPanels[i] = new QLabel(this);
    mPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mPanels[i]->setContentsMargins(6, 0, 6, 0);
    statusBar()->addWidget(mPanels[i], i == 2 ? 1 : 0);
  }
  statusBar()->setObjectName(QStringLiteral("MAINBAR"));
  statusBar()->setSizeGripEnabled(false);
  statusBar()->hide();
  mRegShell = std::make_unique<ProgramRegShell>(mState, *this);
  registerShellCommands();
  registerAreaCommands(*this, mCommands);
  connectMenu();
}

MAINMENU::~MAINMENU() = default;

forms::RegShell& MAINMENU::regShell() {
  return *mRegShell;
}

void MAINMENU::setStatusBarVisible(bool visible) {
  statusBar()->setVisible(visible);
}

QAction* MAINMENU::menuItem(const QString& key) const {
  return mMenu->item(key);
}

int MAINMENU::backgroundPictureIndex(int screenWidth) {
  if (screenWidth <= 1000) return 0;
  if (screenWidth <= 1200) return 1;
  if (screenWidth <= 1600) return 2;
  return 3;
}

void MAINMENU::registerShellCommands() {
  const auto on = [this](const char* name, void (MAINMENU::*slot)()) {
    mCommands.add(QString::fromLatin1(name), [this, slot] { (this->*slot)(); });
  };
  on("LOG", &MAINMENU::openLogViewer);
  on("SET_PARM", &MAINMENU::openParameters);
  on("dic", &MAINMENU::openGlossary);
  on("MENU_About(2)", &MAINMENU::openAbout);
  mCommands.add(QStringLiteral("MENU_RCITEM(14)"), [this] { close(); });
  mCommands.add(QStringLiteral("WINP"), [this] { mMdiArea->cascadeSubWindows(); });
  mCommands.add(QStringLiteral("DB_Check"), [this] { startVeridane(mState, this); });
  mCommands.add(QStringLiteral("MENU_HPITEM(0)"), [] { ui::HelpWindow::showIndex(); });
}

void MAINMENU::connectMenu() {
  mMenu->enableItems(mCommands);
  for (const QString& name : mCommands.names())
    if (QAction* item = mMenu->item(name))
      connect(item, &QAction::triggered, this, [this, name] { mCommands.run(name); });
}

void MAINMENU::showStatusPanels() {
  mPanels[0]->setText(mState.gUnitCode);
  mPanels[1]->setText(mState.gUserName);
  mPanels[2]->setText(mState.gDSN);
  mPanels[3]->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  statusBar()->show();
  mLoggedIn = true;
}

bool MAINMENU::Confirm_Table(db::Connection* connection, const QString& table, QWidget* parent) {
  if (!connection || !connection->isOpen()) return false;
  // Opening the table is the whole probe: no row needs to be read.
  const db::QueryResult probe =
      connection->query(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=0"));
  if (probe) return true;
  // A server out of reach is told as such, not as a table another task holds.
  ui::warning(parent,
              probe.error().connectionLost
                  ? probe.error().message
                  : QStringLiteral("[") + table + QStringLiteral("]库表已被其它任务锁定打开!\n\r"),
              QStringLiteral("错误"));
  return false;
}

void MAINMENU::hideStatusBarForChildren() {
  if (ui::MDIChildTest(mMdiArea, 0)) statusBar()->hide();
}

void MAINMENU::openCaseScreen(const QString& table, const std::function<QWidget*()>& makeScreen) {
  if (Confirm_Table(mState.gMainConn.get(), table, this)) {
    forms::LOADPROM box(this);
    QWidget* screen = makeScreen();
    QMdiSubWindow* child = mMdiArea->addSubWindow(screen);
    child->show();
    box.unload();
    screen->setFocus();
  }
  hideStatusBarForChildren();
}

void MAINMENU::openLogViewer() {
  auto box = std::make_unique<forms::LOADPROM>(this);
  TKQ_LOG viewer(mState, this);
  box->unload();
  if (viewer.hasDays())
    viewer.exec();
  else
    ui::warning(this, QStringLiteral("系统日志文件中无内容..."), QStringLiteral("提示"));
}

void MAINMENU::openParameters() {
  PARM dialog(mState, this);
  dialog.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect free = screen->availableGeometry();
    dialog.move(free.x() + (free.width() - dialog.width()) / 2, free.y() + (free.height() - dialog.height()) / 3);
  }
  dialog.exec();
}

void MAINMENU::openGlossary() {
  Dict dialog(mState, this);
  dialog.exec();
}

void MAINMENU::openAbout() {
  About dialog(mState, this);
  dialog.exec();
}

QPixmap MAINMENU::backgroundFor(const QPixmap& picture, const QSize& area) {
  const QPixmap scaled = picture.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QPixmap fitted(area);
  fitted.fill(Qt::white);
  QPainter painter(&fitted);
  painter.drawPixmap(0, area.height() - scaled.height(), scaled);
  return fitted;
}

bool MAINMENU::eventFilter(QObject* watched, QEvent* event) {
  // The client area changes size also when the status bar comes and goes: the picture follows it.
  const QWidget* client = mMdiArea->viewport();
  if (watched == client && event->type() == QEvent::Resize && !mBackground.isNull() && !client->size().isEmpty())
    mMdiArea->setBackground(backgroundFor(mBackground, client->size()));
  return QMainWindow::eventFilter(watched, event);
}

bool MAINMENU::closeCaseScreens() {
  // The screen in front first: the clerk sees which screen asks.
  QList<QPointer<QMdiSubWindow>> children;
  for (QMdiSubWindow* child : mMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder)) children.prepend(child);
  for (const QPointer<QMdiSubWindow>& child : children) {
    if (!child) continue;
    mMdiArea->setActiveSubWindow(child);
    if (!child->close()) return false;
  }
  return true;
}

void MAINMENU::closeEvent(QCloseEvent* event) {
  if (!mExited) {
    // Every open case screen closes through its own close first, with its save question: 取消 there
    // keeps the program running with everything as it was.
    if (!closeCaseScreens()) {
      event->ignore();
      return;
    }
    mExited = true;
    // The modeless windows of the areas (the coordinate conversion ...) go before the connections close.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (child->isWindow()) delete child;
    mState.closeAll();
    if (mLoggedIn) files::OperationLog(mState.gLogFile).LogExit(mState.gUserName);  // a failure here is ignored
  }
  event->accept();
  QApplication::quit();
}

}  // namespace veltrane
