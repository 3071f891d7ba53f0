// The save dialog: a name typed without an extension gets the chosen filter's extension, in the
// dialog itself and in what it hands back.
#include "common/gui/ui/SaveFileDialog.h"
#include "support/NextModal.h"

#include <gtest/gtest.h>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

TEST(SaveFileDialog, ANameWithoutExtensionTakesTheFiltersOne) {
  const struct {
    const char* path;
    // The first pattern in the brackets gives the extension, so "*.shp *.SHP" adds .shp. The
    // patterns * and *.* name no extension and add nothing.
    const char* filter;
    // An empty path stays empty; otherwise a dialog closed without a name would hand back ".pdf"
    // as if it were a file.
    const char* expected;
  } cases[] = {
      {"/tmp/报表", "Microsoft Excel文件 (*.xlsx)", "/tmp/报表.xlsx"},
      {"/tmp/报表.xlsx", "Microsoft Excel文件 (*.xlsx)", "/tmp/报表.xlsx"},
      {"/tmp/报表.xls", "Microsoft Excel文件 (*.xlsx)", "/tmp/报表.xls"},  // an extension of its own stays
      {"/tmp/数据", "MS Access Files(*.mdb)", "/tmp/数据.mdb"},
      {"/tmp/数据", "MS Access Files(*.mdb) (*.mdb)", "/tmp/数据.mdb"},
      {"/tmp/坐标", "坐标文件(*.txt)", "/tmp/坐标.txt"},
      {"/tmp/图", "ArcView Shape文件 (*.shp *.SHP)", "/tmp/图.shp"},
      {"/tmp/a.b/图", "PDF 文件 (*.pdf)", "/tmp/a.b/图.pdf"},  // only the file name counts
      {"/tmp/任意", "所有文件 (*)", "/tmp/任意"},
      {"/tmp/任意", "所有文件 (*.*)", "/tmp/任意"},
      {"", "PDF 文件 (*.pdf)", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::withFilterSuffix(QString::fromUtf8(c.path), QString::fromUtf8(c.filter)),
              QString::fromUtf8(c.expected))
        << c.path << " " << c.filter;
}

TEST(SaveFileDialog, TheDialogAddsTheExtensionOfTheFilterChosenLast) {
  QTemporaryDir dir;
  // This has to be called before the dialog is opened, because askSaveFileName returns only after
  // the dialog has closed. The name and the filter are captured by value, since the inner function
  // runs after this one has returned.
  const auto typeAndAccept = [&dir](const QString& name, int filter) {
    onNextModal<QFileDialog>([&dir, name, filter](QFileDialog* dialog) {
      dialog->setDirectory(dir.path());
      dialog->selectNameFilter(dialog->nameFilters().value(filter));
      // Selecting a filter from code does not count as the user's choice, so the signal for that
      // choice is sent by hand.
      emit dialog->filterSelected(dialog->nameFilters().value(filter));
      dialog->selectFile(name);
      // accept is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
  };
  const QString filters = QStringLiteral("Microsoft Excel文件 (*.xlsx);;文本文件 (*.txt)");
  typeAndAccept(QStringLiteral("清单"), 0);
  // Without the native dialog a QFileDialog widget is really opened, which the prepared function
  // can find and fill in.
  EXPECT_EQ(ui::askSaveFileName(nullptr, QString(), dir.path(), filters, QFileDialog::DontUseNativeDialog),
            dir.filePath(QStringLiteral("清单.xlsx")));
  // The same typed name now ends in .txt, so the extension follows the filter chosen and not the
  // first one in the list.
  typeAndAccept(QStringLiteral("清单"), 1);
  EXPECT_EQ(ui::askSaveFileName(nullptr, QString(), dir.path(), filters, QFileDialog::DontUseNativeDialog),
            dir.filePath(QStringLiteral("清单.txt")));
}
