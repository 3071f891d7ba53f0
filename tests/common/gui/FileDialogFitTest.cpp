// Qt's file dialog as the programs open it: file types in Chinese ("文件夹", not "Folder") and every
// column of the file list wide enough for its texts.
#include "common/gui/ui/FileDialogFit.h"
#include "common/gui/ui/ProgramSetup.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Opens Qt's own file dialog in detail view on a temporary directory that holds one folder and one
// file. It waits until both rows are loaded, then compares the width of each column after the
// first with the text in it. The type texts gathered on the way show whether the translations
// installed at the start took effect.
TEST(FileDialogFit, TheFileListShowsChineseTypesInColumnsThatHoldThem) {
  ui::installMissingQtTranslations(*qApp);
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("报盘文件")));
  QFile file(dir.filePath(QStringLiteral("新立申请.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[登记项目]\r\n");
  file.close();

  QFileDialog dialog(nullptr, QStringLiteral("打开"), dir.path());
  // A native dialog has no Qt tree view, so the findChild below would return null.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  ui::fitFileDialog(&dialog);
  dialog.show();
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(list, nullptr);
  const QAbstractItemModel* model = list->model();
  // The model reads the directory in the background, so the rows arrive only while events are
  // processed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) == 2; }));
  QCoreApplication::processEvents();

  QStringList types;
  // Room on both sides of the text: a style margin of 2 gives 2 × (2 + 1) = 6 pixels.
  const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
  for (int row = 0; row < 2; ++row) {
    types << model->index(row, 2, list->rootIndex()).data().toString();
    for (int column = 1; column < model->columnCount(list->rootIndex()); ++column) {
      const QString text = model->index(row, column, list->rootIndex()).data().toString();
      EXPECT_GE(list->header()->sectionSize(column), list->fontMetrics().horizontalAdvance(text) + margin)
          << column << ": " << text.toStdString();
    }
  }
  EXPECT_TRUE(types.contains(QStringLiteral("文件夹"))) << types.join(u',').toStdString();
  // Two thirds of the screen, up to 960 wide.
  const QRect free = dialog.screen()->availableGeometry();
  // A free width of 1200 asks for at least 800; 1920 would give 1280 and is capped at 960.
  EXPECT_GE(dialog.width(), std::min(free.width() * 2 / 3, 960));
}

}  // namespace
