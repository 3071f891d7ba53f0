#include "common/gui/ui/HelpWindow.h"

#include "common/core/runtime/ProgramFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace ui {

namespace {

const char* const kContextProperty = "helpContext";

// F1 for the whole program: one handler, so that the help menu's F1 and a window's own never
// compete. The key is taken before the shortcuts see it and opens the focused window's page.
class F1Handler : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();  // a key press, not the menu's shortcut
      return true;
    }
    // A key from the system reaches the window object first: the page is then that of the
    // window's focused widget, so that a child window inside the main window (an MDI child) opens
    // its own.
    const QWidget* widget = qobject_cast<const QWidget*>(watched);
    if (const auto* window = qobject_cast<const QWindow*>(watched))
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) widget = top->focusWidget() ? top->focusWidget() : top;
    if (!widget) widget = QApplication::activeWindow();
    const int context = HelpWindow::contextOf(widget);
    context > 0 ? HelpWindow::showContext(context) : HelpWindow::showIndex();
    return true;
  }
};

}  // namespace

void HelpWindow::installF1Key() {
  static QPointer<F1Handler> handler;
  if (handler || !QCoreApplication::instance()) return;
  handler = new F1Handler;
  handler->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(handler);
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window), mBrowser(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("帮助"));
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mBrowser);
  mBrowser->setOpenLinks(true);
  mBrowser->setOpenExternalLinks(false);
  resize(640, 520);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

HelpWindow& HelpWindow::instance() {
  static QPointer<HelpWindow> window;
  if (!window) window = new HelpWindow;
  return *window;
}

QString HelpWindow::helpFolder() {
  const QString own = ProgramFolder::filePath(QStringLiteral("help"));
  if (QFileInfo::exists(own + QStringLiteral("/index.html")) || !QCoreApplication::instance()) return own;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

QString HelpWindow::indexPath() {
  return helpFolder() + QStringLiteral("/index.html");
}

QString HelpWindow::pagePath(int context) {
  return helpFolder() + QStringLiteral("/%1.html").arg(context);
}

void HelpWindow::showIndex() {
  instance().open(indexPath());
}

void HelpWindow::showContext(int context) {
  const QString page = pagePath(context);
  instance().open(QFileInfo::exists(page) ? page : indexPath());
}

void HelpWindow::setContext(QWidget* window, int context) {
  window->setProperty(kContextProperty, context);
  installF1Key();
}

int HelpWindow::contextOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (const int context = widget->property(kContextProperty).toInt(); context > 0) return context;
  return 0;
}

QString HelpWindow::currentPage() const {
  return mBrowser->source().toLocalFile();
}

void HelpWindow::open(const QString& path) {
  // Under a modal dialog the help window becomes the dialog's own window, so that it takes input.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == this) modal = nullptr;
  if (parentWidget() != modal) setParent(modal, Qt::Window);
  if (QFileInfo::exists(path)) {
    mBrowser->setSource(QUrl::fromLocalFile(path));
  } else {
    mBrowser->setSource(QUrl());
    mBrowser->setHtml(QStringLiteral("<h2>帮助</h2><p>找不到帮助文件：%1</p>").arg(path.toHtmlEscaped()));
  }
  show();
  raise();
  activateWindow();
}

}  // namespace ui
