// Screenshots of the licence query, the licence picker, the licence-number dialog and the project
// finder over a fixture register, taken of the whole screen with ImageMagick's import. Runs only when
// MRR_SCREENSHOT_DIR names a folder and the program runs on a real display (xvfb-run with
// QT_QPA_PLATFORM=xcb).
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/text/AbitTable.h"
#include "common/gui/ui/ProgramSetup.h"
#include "veltrane/registration/finder/TABLE_ADD.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/licence/XKZ_Query.h"
#include "veltrane/registration/licence/xkz_no.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Saves the whole screen as a PNG once the windows have been drawn, by way of an outside program,
// and fails the test when that program does not return 0. The modeless query window is shot
// directly; a dialog's exec() blocks, so shootModal plans the shot on a timer beforehand, lets it
// run inside exec() and ends the dialog from there. The test sets up the rows, the font and a main
// window first, since each picture takes in everything on the screen.
void shoot(const QString& folder, const QString& name) {
  // Twenty rounds of about 20 ms give the window system and the widgets some 0.4 s to settle.
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QTest::qWait(20);
  }
  const QString path = QDir(folder).filePath(name);
  EXPECT_EQ(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}), 0)
      << path.toStdString();
}

// Takes the screenshot while a modal dialog runs, then closes it.
void shootModal(QDialog& dialog, const QString& folder, const QString& name,
                const std::function<void()>& prepare = {}) {
  // The lambda captures by reference, which holds because done() ends exec() only after the shot
  // and this function does not return before.
  QTimer::singleShot(100, &dialog, [&] {
    if (prepare) prepare();
    shoot(folder, name);
    dialog.done(QDialog::Rejected);
  });
  dialog.exec();
}

TEST(LicenceScreenshotTest, QueryPickerNumberDialogAndFinder) {
  const QString folder = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
  if (folder.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "set MRR_SCREENSHOT_DIR and run on a display";
  QDir().mkpath(folder);
  ui::installFontSubstitutions();
  QApplication::setFont(QFont(QStringLiteral("宋体"), 9));

  NewRegDatabase data(TestEngine::SQLite);
  ASSERT_TRUE(data.skipReason().isEmpty());
  const QStringList names{"大冶铜绿山铜矿", "阳新丰山铜矿", "黄石大广山铁矿", "金山店铁矿", "鸡冠嘴金矿", "银山铅锌矿"};
  // The two padded digits complete the thirteen: 42000004100 and 01 make serial 0001 of year 04.
  for (int i = 0; i < names.size(); ++i)
    data.addRight("采矿申请登记", i + 1, QStringLiteral("42000004100%1").arg(i + 1, 2, 10, QChar(u'0')), 1010,
                  names.at(i));
  // Serials 0001 and 0004 of year 05 leave 0002 and 0003 for the picture of the free list.
  data.addRight("采矿申请登记", 20, "4200000510001", 1010, "大广山铁矿");
  data.addRight("采矿申请登记", 21, "4200000510004", 1040, "丰山铜矿");
  ASSERT_TRUE(abit::Load_ABIT());

  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.setWindowTitle(QStringLiteral("Quarvex-Tessary"));
  main.setGeometry(0, 0, 1024, 768);
  main.show();

  QString curXkzh;
  QString curOperation = QStringLiteral("变更");
  auto* query = new registration::XKZ_Query(data.conn(), curXkzh, curOperation, {}, &main);
  query->show();
  // placeInCorner works in screen coordinates, so the area's own origin is mapped.
  query->placeInCorner(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
  query->Text1()->setText(QStringLiteral("4200000410003"));
  shoot(folder, QStringLiteral("licence-1-query.png"));
  query->close();

  registration::ID_SELECT picker(data.conn(), curXkzh, curOperation, {}, &main);
  shootModal(picker, folder, QStringLiteral("licence-2-picker.png"),
             [&] { picker.Text1()->setText(QStringLiteral("42000004100")); });

  registration::xkz_no dialog(data.conn(), {"420000 湖北省国土资源厅", "2005-6-1", "采矿申请登记", ""}, &main);
  shootModal(dialog, folder, QStringLiteral("licence-3-number.png"));
  registration::xkz_no freeList(data.conn(), {"420000 湖北省国土资源厅", "2005-6-1", "采矿申请登记", ""}, &main);
  // The button is pressed inside the running dialog, so the free list is open when the shot is
  // taken.
  shootModal(freeList, folder, QStringLiteral("licence-4-free-serials.png"), [&] { freeList.Command1(2)->click(); });

  QStringList entries = names;
  entries << QStringLiteral("大广山铁矿") << QStringLiteral("丰山铜矿");
  registration::TABLE_ADD finder(entries, &main, QRect(main.geometry()), &main);
  shootModal(finder, folder, QStringLiteral("finder-1-all.png"));
  registration::TABLE_ADD found(entries, &main, QRect(main.geometry()), &main);
  shootModal(found, folder, QStringLiteral("finder-2-tk.png"), [&] { found.NCCD()->setText(QStringLiteral("tk")); });
}

}  // namespace
