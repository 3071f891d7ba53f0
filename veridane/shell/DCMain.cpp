/*
 * Sets up the main window and sends each command through one string key. The key finds the toolbar
 * or menu action in mActions and the function to run in mWork; click first sets the work mode in
 * the shared state and then calls that function. Work areas are added from outside through
 * setWorkArea, which also enables their action, so it must follow the constructor's buildToolbar.
 * Closing shuts the child windows before the shared state is closed.
 */
#include "veridane/shell/DCMain.h"

#include "common/core/text/AbitTable.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/shell/ShellPictures.h"
#include "veridane/shell/ToolButtons.h"
#include "veridane/shell/VeridaneState.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace veridane {

namespace {

// Key and caption of each item in the menu under DOUT. The key must match the one given to
// setWorkArea exactly, or the item stays disabled.
const char* const kReportItems[][2] = {
    {"DISK", "数据文件(&F)"},
    {"REPORT", "采矿权上报清单(&R)"},
    {"REPORT2", "划定矿区范围上报清单(&H)"},
    {"GATHER", "数据汇总(&G)"},
};

}  // namespace

DCMain::DCMain(VeridaneState& state, QWidget* parent)
    : QMainWindow(parent), mState(state), mMdiArea(new QMdiArea(this)) {
  setWindowTitle(QStringLiteral("Veridane工具-采矿权"));
  ui::HelpWindow::setContext(this, kHelpContext);
  ui::HelpWindow::installF1Key();
  mState.gTextSep = u',';
  mState.gDlgResult = 0;
  // The start-up has found ABIT.SYS already; a file that cannot be read is still reported.
  if (QString error; !abit::Load_ABIT(&error)) ui::warning(this, error, QStringLiteral("提示"));
  setCentralWidget(mMdiArea);
  // The size the window returns to when it is no longer maximized.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);

  // Without a screen the width counts as 1024, which selects picture 2.
  const int screenWidth =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 1024;
  mBackground = forms::shellPicture(QStringLiteral("background%1.jpg").arg(backgroundPictureIndex(screenWidth)));
  mMdiArea->setBackground(QBrush(Qt::white));
  // The viewport receives the resize events, so the filter is set there; the white brush shows
  // until the first resize scales the picture.
  mMdiArea->viewport()->installEventFilter(this);

  buildToolbar();
  for (int i = 0; i < 4; ++i) {
    mPanels[i] = new QLabel(this);
    mPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mPanels[i]->setContentsMargins(6, 0, 6, 0);
    // Only panel 2, the database name, has a stretch factor and takes the spare width.
    statusBar()->addWidget(mPanels[i], i == 2 ? 1 : 0);
  }
  const char* tips[] = {"发证机关", "用户名称", "数据库名称", "当前日期"};
  for (int i = 0; i < 4; ++i) mPanels[i]->setToolTip(QString::fromUtf8(tips[i]));
  statusBar()->setObjectName(QStringLiteral("MAINBAR"));
  statusBar()->setSizeGripEnabled(false);
  statusBar()->hide();
}

DCMain::~DCMain() {
  // A list window closed with the main window is only marked for deletion (the event loop has
  // ended); deleted with the MDI area it would tell this half-destroyed window to show its bars.
  // (A closed one has left the area's list but is still its child.)
  for (QMdiSubWindow* sub : mMdiArea->findChildren<QMdiSubWindow*>()) delete sub;
}

// The order matters: the buttons fill mActions, the menu items join them, and only then can all
// seven work keys be looked up and disabled. EXIT and help get their work here and stay enabled.
void DCMain::buildToolbar() {
  mToolbar = addToolBar(QStringLiteral("Toolbar1"));
  mToolbar->setObjectName(QStringLiteral("Toolbar1"));
  mToolbar->setMovable(false);
  mToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  mActions = addToolButtons(mToolbar,
                            {{"CHECK", "数据核对", "生成采矿权数据核对情况清单", QStyle::SP_FileDialogDetailedView},
                             {"DCTEST", "数据检查", "采矿权数据检查和修改", QStyle::SP_FileDialogContentsView},
                             {"DOUT", "数据上报", "形成上报数据文件", QStyle::SP_DialogSaveButton},
                             {"EXIT", "退出", "退出Veridane软件", QStyle::SP_DialogCloseButton},
                             {"help", "帮助", "系统帮助信息", QStyle::SP_DialogHelpButton}},
                            [this](const QString& key) { click(key); });
  auto* menu = new QMenu(this);
  for (const auto& item : kReportItems) {
    if (!menu->isEmpty()) menu->addSeparator();
    const QString key = QString::fromLatin1(item[0]);
    QAction* action = menu->addAction(QString::fromUtf8(item[1]));
    connect(action, &QAction::triggered, this, [this, key] { click(key); });
    mActions.insert(key, action);
  }
  mActions.value(QStringLiteral("DOUT"))->setMenu(menu);
  // With this mode the button's face still runs DOUT, and only its arrow opens the menu.
  if (auto* button = qobject_cast<QToolButton*>(mToolbar->widgetForAction(mActions.value(QStringLiteral("DOUT")))))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  // The work areas register themselves; until then their buttons cannot be used.
  for (const char* key : {"CHECK", "DCTEST", "DOUT", "DISK", "REPORT", "REPORT2", "GATHER"})
    mActions.value(QString::fromLatin1(key))->setEnabled(false);
  mWork.insert(QStringLiteral("EXIT"), [this] { close(); });
  mWork.insert(QStringLiteral("help"), [] { ui::HelpWindow::showContext(kHelpContext); });
}

QAction* DCMain::action(const QString& key) const {
  return mActions.value(key);
}

// A second call for the same key replaces the earlier function. A key without an action is still
// stored; there is just nothing to enable.
void DCMain::setWorkArea(const QString& key, const std::function<void()>& open) {
  mWork.insert(key, open);
  if (QAction* action = mActions.value(key)) action->setEnabled(true);
}

void DCMain::click(const QString& key) {
  // Keys are compared exactly; the work mode belongs to the button, the work to its area.
  static const QHash<QString, int> kModes{{QStringLiteral("CHECK"), 1},  {QStringLiteral("DCTEST"), 2},
                                          {QStringLiteral("DOUT"), 3},   {QStringLiteral("DISK"), 3},
                                          {QStringLiteral("REPORT"), 3}, {QStringLiteral("REPORT2"), 3}};
  // Set before the work runs, so a window opened by it already sees the new mode. GATHER, EXIT and
  // help have no entry and leave the previous mode standing.
  if (kModes.contains(key)) mState.gWorkMode = quint8(kModes.value(key));
  // A key without registered work gives an empty function, which is skipped.
  if (const auto work = mWork.value(key)) work();
}

// Copies the values as they are now; after a change in the state it must be called again.
void DCMain::showStatusPanels() {
  mPanels[0]->setText(mState.gUnitCode);
  mPanels[1]->setText(mState.gUserName);
  mPanels[2]->setText(mState.gDSN);
  mPanels[3]->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  statusBar()->show();
}

void DCMain::showBars(bool visible) {
  mToolbar->setVisible(visible);
  statusBar()->setVisible(visible);
}

// The limits themselves belong to the smaller picture: 1200 gives 2, 1201 gives 3, and 700 gives
// 0.
int DCMain::backgroundPictureIndex(int screenWidth) {
  if (screenWidth > 1200) return 3;
  if (screenWidth > 1000) return 2;
  if (screenWidth > 700) return 1;
  return 0;
}

bool DCMain::eventFilter(QObject* watched, QEvent* event) {
  // The picture fills the client area and follows its size.
  const QWidget* client = mMdiArea->viewport();
  // Scaled from the kept original each time, so repeated resizing does not blur it further. A
  // missing picture or an empty area leaves the brush as it is.
  if (watched == client && event->type() == QEvent::Resize && !mBackground.isNull() && !client->size().isEmpty())
    mMdiArea->setBackground(mBackground.scaled(client->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return QMainWindow::eventFilter(watched, event);
}

void DCMain::closeEvent(QCloseEvent* event) {
  // The flag makes the shutdown run once, even if another close event arrives. Child windows go
  // first, then the check parameters are saved if a saver is set, and closeAll comes last because
  // the steps before it may still need the state.
  if (!mClosed) {
    mClosed = true;
    mMdiArea->closeAllSubWindows();
    if (mState.saveCheckParams) mState.saveCheckParams();
    mState.closeAll();
  }
  event->accept();
  QApplication::quit();
}

}  // namespace veridane
