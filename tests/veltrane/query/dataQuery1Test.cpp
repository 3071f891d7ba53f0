// The database query screen: its table lists, default columns, the condition built from its
// controls, the run and the result view, refusals of hand-edited conditions, and a linked database
// handed in as the network object.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/query/PickerQuery.h"
#include "veltrane/query/ResultGrid.h"
#include "veltrane/query/dataQuery1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

using namespace query;

namespace {

class dataQuery1Test : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it uses the register.
    if (IsSkipped()) return;
    data.addRight(schema::kRegisterTable, 1, "1100000510002", 1010, "金山金矿");
    data.addRight(schema::kRegisterTable, 2, "1100000810001", 1040, "银河铁矿");
    // This row has 金 in its name but another project type, so a name condition alone finds it and
    // the two-part condition does not.
    data.addRight(schema::kRegisterTable, 3, "", 10, "金谷矿");
    environment.connection = &data.conn();
  }
  QStringList ticked(const dataQuery1& screen) {
    QStringList out;
    for (int i = 0; i < screen.List1()->count(); ++i)
      if (screen.List1()->item(i)->checkState() == Qt::Checked) out << screen.List1()->item(i)->text();
    return out;
  }
  // A text the box does not have gives index -1, which clears the choice. A misspelt entry
  // therefore shows up later as a wrong condition and not as an error here.
  void choose(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }
  QueryEnvironment environment;
};

TEST_P(dataQuery1Test, BuildsTheConditionFromItsControlsAndListsTheResult) {
  // A fixed printer list keeps the test independent of the printers on the machine. The printer is
  // declared before the screen, so it outlives the window that uses it.
  printing::ProgramPrinter printer{std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{QStringLiteral("测试打印机"), QStringLiteral("PDF"), QStringLiteral("本机")}},
      QStringLiteral("测试打印机"))};
  environment.printer = &printer;
  dataQuery1 screen(environment);
  EXPECT_FALSE(screen.Command1(1)->isEnabled());
  EXPECT_EQ(screen.ComDATA()->count(), 11);
  EXPECT_EQ(ticked(screen), (QStringList{"许可证号", "申请人", "矿山名称", "受理日期"}));
  choose(screen.Combo1(), "矿山名称");
  choose(screen.Combo2(), "包含");
  screen.Text1()->setText("金");
  // Choosing a connective closes the comparison set up so far and adds it to the condition text,
  // so column, operator and value must be set before it.
  choose(screen.Combo3(), "与");
  choose(screen.Combo1(), "项目类型");
  // For 项目类型 the value is picked from a list, whose first entry gives 1010. No operator is chosen
  // for this second part, and it comes out as = although the first part used 包含.
  EXPECT_FALSE(screen.Combo5()->isHidden());
  screen.Combo5()->setCurrentIndex(0);
  choose(screen.Combo3(), "结束");
  EXPECT_EQ(screen.Text2()->toPlainText(), " 矿山名称 Like '%金%' And  项目类型 = 1010 ");
  screen.Command1(0)->click();
  EXPECT_EQ(screen.Command1(0)->text(), "新查询");
  // Row 0 holds the headings, so two rows are one record: 银河铁矿 fails the name part and 金谷矿 the
  // type part.
  ASSERT_EQ(screen.table().rows(), 2);
  // Column 0 is the tick column, so the third ticked field stands in column 3.
  EXPECT_EQ(screen.table().cell(1, 3), "金山金矿");
  // The serial is added behind the chosen columns and hidden from the clerk, so a row can still be
  // traced to its record.
  EXPECT_EQ(screen.table().cell(0, screen.table().columns() - 1), "申请序号");
  EXPECT_TRUE(screen.Flex1()->isColumnHidden(screen.table().columns() - 1));
  EXPECT_EQ(screen.Label4()->text(), "记录数：1");
  EXPECT_FALSE(screen.Command1(1)->isHidden());
  EXPECT_TRUE(screen.Command1(1)->isEnabled());
  EXPECT_FALSE(screen.Command1(4)->isHidden());
  screen.Command1(0)->click();
  EXPECT_EQ(screen.Command1(0)->text(), "执行查询");
  EXPECT_TRUE(screen.Text2()->toPlainText().isEmpty());
  // The condition view hides both outputs, and 打印输出 waits for the next result.
  EXPECT_TRUE(screen.Command1(1)->isHidden());
  EXPECT_TRUE(screen.Command1(4)->isHidden());
  EXPECT_FALSE(screen.Command1(1)->isEnabled());
}

TEST_P(dataQuery1Test, RefusesWhatIsNoConditionAndRunsNothing) {
  dataQuery1 screen(environment);
  // The four texts are a second statement, a comparison without a column, a subquery and a
  // condition that breaks off after And.
  for (const QString& text :
       {QString("矿山名称 = 'x'; delete from 采矿申请登记"), QString("矿山名称 = 'x' or 1=1"),
        QString("项目类型 in (select 项目类型 from 参数表)"), QString(" 矿山名称 Like '%金%' And ")}) {
    screen.Text2()->setPlainText(text);
    screen.Command1(0)->click();
    EXPECT_EQ(scripted.messages.texts().last(), "查询条件表达式有误!请检查修正.") << text.toStdString();
    EXPECT_EQ(screen.Command1(0)->text(), "执行查询");
  }
  // All three rights are still there, so the delete in the first text did not reach the database.
  EXPECT_EQ(data.count(schema::kRegisterTable), 3);
  for (int i = 0; i < screen.List1()->count(); ++i) screen.List1()->item(i)->setCheckState(Qt::Unchecked);
  // An empty condition is allowed, so the message that follows can only be about the missing
  // fields.
  screen.Text2()->clear();
  screen.Command1(0)->click();
  EXPECT_EQ(scripted.messages.texts().last(), "无字段选择...");
}

TEST_P(dataQuery1Test, QueriesALinkedDatabaseAndFallsBackToTheLocalOne) {
  QTemporaryDir dir;
  // The folder is declared first and so removed last, after the window and the connection to the
  // file in it are gone.
  auto linked = std::make_shared<db::Connection>();
  ASSERT_TRUE(linked->createFile(dir.filePath("remote.mdb")).ok);
  ASSERT_TRUE(linked->execute("create table 远程表 (名称 varchar(20), 数量 integer)").ok);
  ASSERT_TRUE(linked->execute("insert into 远程表 values ('甲', 3)").ok);
  // The function holds linked by reference and may only be called while this test body runs. The
  // window gets its own share of the connection through the returned copy.
  environment.remoteServer = [&](QWidget*) { return std::optional<RemoteDatabase>({linked, {"远程表"}, "远程"}); };
  dataQuery1 screen(environment);
  screen.Option1(1)->click();
  EXPECT_FALSE(screen.Command2()->isHidden());
  screen.Command2()->click();
  EXPECT_EQ(screen.ComDATA()->currentText(), "远程表");
  // All columns of this linked table start out ticked, unlike the selected defaults of the
  // register.
  EXPECT_EQ(ticked(screen), (QStringList{"名称", "数量"}));
  screen.Command1(0)->click();
  ASSERT_EQ(screen.table().rows(), 2);
  EXPECT_EQ(screen.table().cell(1, 2), "3");
  screen.Command1(0)->click();
  screen.Option1(0)->click();
  EXPECT_EQ(screen.ComDATA()->count(), 9);
  // The addresses are compared: the screen must be back on the very same connection object, not on
  // another one to the same database.
  EXPECT_EQ(&screen.remoteConn(), &data.conn());
}

// A long result: the click lists the records of the grid's first screen and no more; the rest comes
// between the window's events, in the order and with the texts of a plain listing.
TEST_P(dataQuery1Test, ListsTheFirstScreenAtOnceAndTheRestBetweenEvents) {
  constexpr int kRights = 300;
  // SetUp has already stored serials 1 to 3, so starting at 4 brings the total to kRights. The
  // padding keeps the licence numbers equally long, as serial 4 gives 1100000910004.
  for (int serial = 4; serial <= kRights; ++serial)
    data.addRight(schema::kRegisterTable, serial, QString("1100000910%1").arg(serial, 3, 10, QChar('0')), 1010,
                  QString("矿%1").arg(serial));
  dataQuery1 screen(environment);
  screen.Command1(0)->click();
  // This is the number of whole rows that fit the grid's height. The table's count includes the
  // heading row, hence the - 1 in the checks below.
  const int screenRows = screen.Flex1()->height() / screen.Flex1()->verticalHeader()->defaultSectionSize();
  EXPECT_GE(screen.table().rows() - 1, screenRows);
  EXPECT_LT(screen.table().rows() - 1, kRights);
  EXPECT_FALSE(screen.listingDone());
  // No events have run since the click, so the checks above saw the first part alone. The
  // remaining records arrive only while events are processed.
  EXPECT_FALSE(screen.Command1(1)->isEnabled());
  while (!screen.listingDone()) QCoreApplication::processEvents();
  // The same columns listed in one go serve as the yardstick, with the serial last as the screen
  // adds it.
  ResultTable expected;
  ASSERT_TRUE(
      listRows(data.conn(),
               {schema::kRegisterTable, "许可证号,申请人,矿山名称,受理日期,申请序号", "", "", CellRules::QueryScreen},
               environment.caches, expected)
          .ok);
  ASSERT_EQ(screen.table().rows(), kRights + 1);
  ASSERT_EQ(screen.table().columns(), expected.columns());
  for (int row = 0; row < expected.rows(); ++row)
    for (int column = 0; column < expected.columns(); ++column)
      ASSERT_EQ(screen.table().cell(row, column), expected.cell(row, column)) << row << "," << column;
  EXPECT_EQ(screen.Label4()->text(), QString("记录数：%1").arg(kRights));
  // The grid's model does not count the heading row, the table does.
  EXPECT_EQ(screen.Flex1()->model()->rowCount(), kRights);
}

// What the window shows of the grid while and after the records come in is what the grid holds: the
// rows in sight when the records come below them, and the last rows when the clerk scrolled down to them
// before the rest came in.
TEST_P(dataQuery1Test, TheGridShowsWhatItHoldsWhileTheRecordsComeIn) {
  for (int serial = 4; serial <= 300; ++serial)
    data.addRight(schema::kRegisterTable, serial, QString("1100000910%1").arg(serial, 3, 10, QChar('0')), 1010,
                  QString("矿%1").arg(serial));
  dataQuery1 screen(environment);
  // The window has to be on screen, because shown() grabs from its native window.
  screen.show();
  QWidget* viewport = screen.Flex1()->viewport();
  // The grid as the window's drawing holds it, and as the grid draws it afresh.
  const auto shown = [&] {
    // The grab takes its offset from the window's corner, so the viewport's origin is mapped to
    // the window first.
    const QPoint at = viewport->mapTo(&screen, QPoint(0, 0));
    return screen.screen()
        ->grabWindow(screen.windowHandle()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  // This makes the grid paint itself anew, so any part of the window left with an old drawing
  // differs from it. Both images get the same pixel format to be comparable.
  const auto drawn = [&] { return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  for (const bool scrolledDown : {false, true}) {
    screen.Command1(0)->click();
    ASSERT_FALSE(screen.listingDone());
    // The scroll comes while records are still missing, so it goes to the end of what is listed so
    // far.
    if (scrolledDown) screen.Flex1()->scrollToBottom();
    while (!screen.listingDone()) QCoreApplication::processEvents();
    // The listing can be done while repaints are still waiting, so a few more rounds let them
    // reach the window before the images are compared.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(screen.Flex1()->model()->rowCount(), 300);
    // Incoming records must not move a view that was left at the top.
    EXPECT_EQ(screen.Flex1()->verticalScrollBar()->value() > 0, scrolledDown);
    EXPECT_EQ(shown(), drawn()) << "whole listing, scrolled down: " << scrolledDown;
    // The next pass needs the condition view again, because the same button runs the query only
    // from there.
    screen.Command1(0)->click();  // 新查询
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, dataQuery1Test, bothEngines(), engineParamName);

}  // namespace
