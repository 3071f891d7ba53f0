// A message centres on a window the clerk can see: a dialog that reports while it is still being
// built (not shown yet, standing in the screen's corner) hands its message to its shown parent.
#include "common/gui/ui/DialogMessageService.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST(DialogMessageService, AMessageOfAWindowNotShownYetCentresOnItsShownParent) {
  QWidget main;
  main.setGeometry(300, 200, 600, 400);
  main.show();
  QDialog building(&main);  // not shown: it stands at (0, 0)
  EXPECT_EQ(ui::DialogMessageService::owner(&building), &main);
  EXPECT_EQ(ui::DialogMessageService::owner(&main), &main);

  // The box as it opens stands over the shown window, not in the corner where the dialog stands.
  QRect shownAt;
  QTimer::singleShot(0, [&shownAt] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownAt = box->frameGeometry();
      box->accept();
    }
  });
  ui::DialogMessageService().show(&building, {QStringLiteral("打印机驱动程序未安装!"), QStringLiteral("提示")});
  EXPECT_TRUE(main.frameGeometry().contains(shownAt.center())) << shownAt.x() << "," << shownAt.y();
}

// A message box offers its buttons, never minimise or maximise (with or without an owner): it asks the
// window manager for no frame, where some put their buttons whatever a window asks, and draws its
// caption itself.
TEST(DialogMessageService, ABoxHasNeitherMinimiseNorMaximise) {
  QWidget main;
  main.show();
  for (QWidget* parent : {static_cast<QWidget*>(nullptr), &main}) {
    Qt::WindowFlags flags;
    bool caption = false;
    QTimer::singleShot(0, [&flags, &caption] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        flags = box->windowFlags();
        caption = box->findChild<QFrame*>(QStringLiteral("OwnCaption")) != nullptr;
        box->accept();
      }
    });
    ui::DialogMessageService().show(parent, {QStringLiteral("输出完毕！"), QStringLiteral("提示")});
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(caption);
  }
}

}  // namespace
