// F1 as the system delivers it (to the window object first) opens the page of the focused widget's
// own window, also for a child window inside the main window.
#include "common/gui/ui/HelpWindow.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

TEST(HelpKey, F1ThroughTheWindowOpensTheFocusedChildsPage) {
  TempProgramFolder folder;
  ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("help"))));
  for (const char* page : {"index", "1001", "1009"}) {
    QFile file(folder.filePath(QStringLiteral("help/%1.html").arg(QLatin1String(page))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>page</body></html>");
  }
  ui::HelpWindow::installF1Key();
  QWidget main;
  ui::HelpWindow::setContext(&main, 1001);
  auto* layout = new QVBoxLayout(&main);
  auto* child = new QWidget(&main);  // a child window inside the main one
  ui::HelpWindow::setContext(child, 1009);
  auto* box = new QLineEdit(child);
  (new QVBoxLayout(child))->addWidget(box);
  auto* mainBox = new QLineEdit(&main);
  layout->addWidget(child);
  layout->addWidget(mainBox);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  main.activateWindow();
  ui::HelpWindow& help = ui::HelpWindow::instance();

  box->setFocus();
  QTest::keyClick(main.windowHandle(), Qt::Key_F1);
  EXPECT_EQ(help.currentPage(), folder.filePath(QStringLiteral("help/1009.html")));

  mainBox->setFocus();
  QTest::keyClick(main.windowHandle(), Qt::Key_F1);
  EXPECT_EQ(help.currentPage(), folder.filePath(QStringLiteral("help/1001.html")));
  help.close();
}
