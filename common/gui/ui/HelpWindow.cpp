#include "common/gui/ui/HelpWindow.h"

#include "common/core/runtime/ProgramFolder.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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

QString HelpWindow::indexPath() {
  return ProgramFolder::filePath(QStringLiteral("help/index.html"));
}

QString HelpWindow::pagePath(int context) {
  return ProgramFolder::filePath(QStringLiteral("help/%1.html").arg(context));
}

void HelpWindow::showIndex() {
  instance().open(indexPath());
}

void HelpWindow::showContext(int context) {
  const QString page = pagePath(context);
  instance().open(QFileInfo::exists(page) ? page : indexPath());
}

void HelpWindow::setContext(QWidget* window, int context) {
  window->setProperty("helpContext", context);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [context] { showContext(context); });
}

QString HelpWindow::currentPage() const {
  return mBrowser->source().toLocalFile();
}

void HelpWindow::open(const QString& path) {
  mBrowser->setSource(QUrl::fromLocalFile(path));
  show();
  raise();
  activateWindow();
}
