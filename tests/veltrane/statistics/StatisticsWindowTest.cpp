// The three statistics windows over a small register, offscreen: load, compute through the
// window's figure source, print to PDF with the log line, export, and the menu's structure guard.
#include "support/RegisterTest.h"
#include "veltrane/statistics/MineralSheet.h"
#include "veltrane/statistics/StatisticsCommands.h"
#include "veltrane/statistics/StatisticsFigures.h"
#include "veltrane/statistics/TKQSTATS.h"
#include "veltrane/statistics/TKQSTA_KZ.h"
#include "veltrane/statistics/TKQSTA_NEW.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/CommandRegistry.h"
#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"
#include "support/RegisterDatabase.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFileInfo>

using namespace statistics;

namespace {

// A register with two economic types (and a code that makes no row) and three divisions.
struct Register {
  QTemporaryDir dir;
  // Declared after dir because it is opened inside that folder; members are destroyed in reverse
  // order, so the database goes before the folder is removed.
  TestDatabase db = openTestDatabase(TestEngine::SQLite, dir);
  Register() {
    db::Connection& c = *db.connection;
    c.execute(QStringLiteral("create table ") + schema::kGlossaryTable +
              QStringLiteral(" (类别 integer, 代码 integer, 名称 text)"));
    c.execute(QStringLiteral("create table 行政区代码 (代码 text, 名称 text)"));
    // Codes 10 and 20 become the price sheet's row keys, while 11 gets no row of its own.
    for (const auto& [code, name] : {std::pair{10, "国有"}, {11, "国有独资"}, {20, "集体"}})
      c.execute(QStringLiteral("insert into ") + schema::kGlossaryTable + QStringLiteral(" values (1, ?, ?)"),
                {code, QString::fromUtf8(name)});
    // 110000 and 150000 become the issuance window's keys "11" and "15". The lower-level 110100
    // and the code 710000 make no row.
    for (const auto& [code, name] :
         {std::pair{"110000", "北京市"}, {"150000", "内蒙古自治区"}, {"110100", "市辖区"}, {"710000", "台湾省"}})
      c.execute(QStringLiteral("insert into 行政区代码 values (?, ?)"),
                {QString::fromUtf8(code), QString::fromUtf8(name)});
  }
};

// Everything a statistics window asks of its surroundings, replaced by recorders and fixed
// answers. Two of the callbacks write to the fixture through this and the context points to its
// printer, so a Fixture must stay where it was built and be declared before the windows that use
// it.
struct Fixture {
  Register reg;
  printing::ProgramPrinter printer{std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{"测试打印机", "PDF", "本机"}}, QStringLiteral("测试打印机"))};
  StatisticsContext context;
  QStringList log;
  QStringList keysSeen;
  QString nextFile;
  Fixture() {
    // The connection is borrowed: reg owns it and must live as long as the context is used.
    context.connection = reg.db.connection.get();
    context.unitCode = QStringLiteral("410000 测试局");
    context.printer = &printer;
    context.writeLog = [this](const QString& line) { log << line; };
    // Stands in for the file dialog. A test sets nextFile before each export command.
    context.chooseFile = [this](QWidget*, const QString&, const QString&) { return nextFile; };
    // Every figure cell of every row reads "row.column".
    context.compute = [this](const session::Report_Settings&, const QStringList& keys,
                             const std::function<void(int, int)>&) {
      // Keeps the keys the window passed, so a test can check which rows it asked for.
      keysSeen = keys;
      SheetFigures figures;
      // One row more than there are keys, because each sheet also has a total row.
      for (int r = 0; r <= keys.size(); ++r) {
        QStringList row;
        for (int c = 0; c < 20; ++c) row << QStringLiteral("%1.%2").arg(r).arg(c);
        figures.rows << row;
      }
      return figures;
    };
  }
};

}  // namespace

// Runs the three windows through the same steps: page size, computation, printing, log line. The
// table holds what differs between them, above all the row keys and the place of the total.
TEST(StatisticsWindow, EachWindowComputesPrintsAndLogs) {
  // Collects the windows' messages for the test to read and supplies the scripted answers, so no
  // dialog waits for a user.
  ScriptedMessages::Guard guard;
  Fixture f;
  session::Report_Settings price, issue, mineral;
  TKQSTATS priceWindow(f.context, price, nullptr);
  TKQSTA_NEW issueWindow(f.context, issue, 2, true, nullptr);
  TKQSTA_KZ mineralWindow(f.context, mineral, 1, nullptr);
  const struct {
    StatisticsWindow* window;
    QStringList keys;
    // The price sheet has its total below the two key rows, in row 2; the other two sheets have it
    // on top, in row 0.
    int totalRow;
    const char* pageSize;
    const char* logStart;
  } cases[] = {
      {&priceWindow, {"10", "20"}, 2, "363×256", "打印[采矿权价款缴纳情况统计表],时间范围:"},
      {&issueWindow, {"11", "15"}, 0, "297×210", "打印[开采许可证发证情况统计表],时间范围:"},
      {&mineralWindow, MineralSheet::MineralKeys(), 0, "297×420", "打印[主要矿种采矿许可证发放情况表]..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageSize);
    // The window is sized and shown before the page-size panel is read.
    c.window->resize(1000, 700);
    c.window->show();
    EXPECT_EQ(c.window->pageSizePanel(), QString::fromUtf8(c.pageSize));
    c.window->runCommand(QStringLiteral("RUN"));
    EXPECT_EQ(f.keysSeen, c.keys);
    // Row 1, column 3 of the source arrives in the same cell of the body, so the figures are not
    // shifted by the label column or the total row.
    EXPECT_EQ(c.window->sheet().body.text(1, 3), QStringLiteral("1.3"));
    EXPECT_EQ(c.window->sheet().body.rows(), c.keys.size() + 1);
    // The source also fills column 0, with "2.0" for the price sheet's total. Finding another text
    // there shows that the label was not overwritten.
    EXPECT_NE(c.window->sheet().body.text(c.totalRow, 0), QStringLiteral("%1.0").arg(c.totalRow));  // labels stay

    QTemporaryDir out;
    // Each case prints into a folder of its own, so the page count can't come from an earlier
    // window's file.
    const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
    f.printer.setPdfOutput(pdf);
    f.printer.setPaperSize(printing::PaperA3);
    f.printer.setOrientation(printing::Landscape);  // holds the price sheet; the others set their own paper
    // Emptied just before printing, so the single entry expected below belongs to this print.
    f.log.clear();
    c.window->runCommand(QStringLiteral("PRINT"));
    // The log line is indexed next, hence the assertion. On failure the collected messages tell
    // why the window did not print.
    ASSERT_EQ(f.log.size(), 1) << guard.messages.texts().join('|').toStdString();
    EXPECT_TRUE(f.log[0].startsWith(QString::fromUtf8(c.logStart))) << f.log[0].toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(pdfTextJoined(pdf).contains(QStringLiteral("1.3")));
    c.window->close();
  }
  // The issuance window's period panel and its form-19 item, off without an exporter.
  EXPECT_EQ(issueWindow.periodPanel(), QStringLiteral("%1年1月1日/%1年12月31日").arg(QDate::currentDate().year() - 1));
  EXPECT_FALSE(issueWindow.action(QStringLiteral("DBF"))->isEnabled());
}

TEST(StatisticsWindow, WithoutASystemPrinterTheSheetPrintsOnThePdfPrinter) {
  ScriptedMessages::Guard guard;
  Fixture f;
  QTemporaryDir out;
  PdfPrinterJobs jobs(out.path());
  // Must be set before the window is built below; it replaces the fixture's fixed printer with one
  // whose PDF file is chosen for each job.
  f.context.printer = &jobs.printer;
  session::Report_Settings issue;
  TKQSTA_NEW window(f.context, issue, 2, true, nullptr);
  window.runCommand(QStringLiteral("RUN"));
  window.runCommand(QStringLiteral("PRINT"));
  EXPECT_EQ(f.log.size(), 1);
  // A good print is silent: the log line is the only trace, and a message here would be an error.
  EXPECT_TRUE(guard.messages.shown.isEmpty()) << guard.messages.texts().join('|').toStdString();
  EXPECT_EQ(pdfPages(jobs.lastFile()), 1);
  EXPECT_TRUE(pdfTextJoined(jobs.lastFile()).contains(QStringLiteral("1.3")));
  // No file named: nothing printed, said or logged.
  jobs.cancelNext = true;
  window.runCommand(QStringLiteral("PRINT"));
  EXPECT_EQ(f.log.size(), 1);
  EXPECT_TRUE(guard.messages.shown.isEmpty());
  // Still the one file of the first print, so the cancelled job has left none behind.
  EXPECT_EQ(jobs.files.size(), 1);
}

// The price sheet measures 363 × 256 mm and A4 landscape only 297 × 210, so it can't fit. No
// figures are computed first, since the size doesn't depend on them.
TEST(StatisticsWindow, ASheetBeyondThePaperIsRefusedAndNotLogged) {
  ScriptedMessages::Guard guard;
  Fixture f;
  session::Report_Settings price;
  TKQSTATS window(f.context, price, nullptr);
  QTemporaryDir out;
  f.printer.setPdfOutput(out.filePath(QStringLiteral("a4.pdf")));
  f.printer.setPaperSize(printing::PaperA4);
  f.printer.setOrientation(printing::Landscape);
  window.runCommand(QStringLiteral("PRINT"));
  EXPECT_TRUE(f.log.isEmpty());
  EXPECT_TRUE(guard.messages.texts().contains(QStringLiteral("打印内容超过打印页面设置大小...")));
  // The size is checked before any output, so a refused print doesn't leave an empty PDF behind.
  EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("a4.pdf"))));
}

TEST(StatisticsWindow, ExportsWriteTheirFilesAndAFailedComputationLeavesNoFigures) {
  ScriptedMessages::Guard guard;
  Fixture f;
  session::Report_Settings issue;
  TKQSTA_NEW window(f.context, issue, 0, true, nullptr);
  QTemporaryDir out;
  f.nextFile = out.filePath(QStringLiteral("body.txt"));
  // Exported before any computation: the sheet with its labels is enough for both formats.
  window.runCommand(QStringLiteral("TEXT"));
  f.nextFile = out.filePath(QStringLiteral("sheet.xlsx"));
  window.runCommand(QStringLiteral("EXCEL"));
  EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("body.txt"))).size() > 0);
  EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("sheet.xlsx"))).size() > 0);
  // The whole list is compared, so a question about overwriting would show up here; a file that
  // doesn't exist yet is written without asking.
  EXPECT_EQ(guard.messages.texts(),
            (QStringList{QStringLiteral("文件输出完成！"), QStringLiteral("Excel表输出完成...")}));

  // Overwriting is asked; No leaves the file as it was.
  guard.messages.answers = {ui::MsgAnswer::No};
  f.nextFile = out.filePath(QStringLiteral("body.txt"));
  const qint64 before = QFileInfo(f.nextFile).size();
  // Fills the body with figures first. An export that went ahead in spite of the No would then
  // write more text, and the size comparison would notice it.
  window.runCommand(QStringLiteral("RUN"));
  window.runCommand(QStringLiteral("TEXT"));
  EXPECT_EQ(QFileInfo(f.nextFile).size(), before);
  EXPECT_EQ(guard.messages.texts().last(), QStringLiteral("文件已经存在,是否覆盖?"));

  // Replaced after the window was built. The window has to call the context's current source at
  // RUN for the new failure text to appear below.
  f.context.compute = [](const session::Report_Settings&, const QStringList&, const std::function<void(int, int)>&) {
    // No rows and a failure text: that is how a source reports that it could not compute.
    return SheetFigures{{}, QStringLiteral("错误代码: 1\n查询失败")};
  };
  window.runCommand(QStringLiteral("RUN"));
  EXPECT_EQ(guard.messages.texts().last(), QStringLiteral("错误代码: 1\n查询失败"));
  // The successful RUN above had put "1.3" here, so a failure clears the old figures instead of
  // leaving them beside the error message.
  EXPECT_TRUE(window.sheet().body.text(1, 3).isEmpty());
}

// The dialog's return value decides what happens to the sheet: 0 leaves it alone, 1 puts the new
// settings on it and keeps the figures, 2 builds it anew without figures.
TEST(StatisticsWindow, TheSettingsResultPlacesOrRebuildsTheSheet) {
  ScriptedMessages::Guard guard;
  Fixture f;
  int result = 0;
  // Changes the settings whatever it returns, so the case with result 0 shows that the window goes
  // by the result and not by a changed value.
  f.context.editSettings = [&result](QWidget*, session::Report_Settings& settings) {
    settings.Reviewer = QStringLiteral("张三");
    settings.Top_Margin = 3.0f;
    return result;
  };
  // Positions are in twips at 567 to the centimetre: the new top margin of 3.0 cm gives 1701, and
  // 1417 is the place before the change. The last row's 1701 is not compared, as the check below
  // expects 1417 for result 2.
  const struct {
    int result;
    bool figuresStay;
    const char* footer;
    double titleTop;
  } cases[] = {{0, true, "审核: ", 1417}, {1, true, "审核: 张三", 1701}, {2, false, "审核:", 1701}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Fresh settings and a fresh window for each case, so the name and margin set by one case
    // don't reach the next.
    session::Report_Settings mineral;
    TKQSTA_KZ window(f.context, mineral, 1, nullptr);
    window.runCommand(QStringLiteral("RUN"));
    result = c.result;
    window.runCommand(QStringLiteral("PRNSET"));
    // Cell (1, 3) was filled by RUN, so its text tells whether the figures survived the dialog.
    EXPECT_EQ(!window.sheet().body.text(1, 3).isEmpty(), c.figuresStay);
    EXPECT_EQ(window.sheet().labels[0].text, QString::fromUtf8(c.footer));
    // A rebuild keeps the sheet where it stood until it is placed again.
    EXPECT_EQ(window.sheet().title.top, c.result == 2 ? 1417 : c.titleTop);
  }
}

TEST(StatisticsWindow, MenuRefusesThePriceAndIssuanceStatisticsOnAnOldStructure) {
  ScriptedMessages::Guard guard;
  ui::CommandRegistry commands;
  StatisticsProgram program;
  program.upgraded = [] { return false; };
  // The next step after the guard. Reaching it fails the test, so the refusal has to come first.
  program.choose = [](int, int, int) { ADD_FAILURE() << "the menu went on"; };
  registerStatisticsCommands(commands, program, nullptr);
  for (const char* item : {"QY_STAT", "Total_sta_SUB(1)", "Total_sta1_SUB(2)"}) {
    // run reports whether the command exists, not whether it went through: a refused item still
    // returns true.
    ASSERT_TRUE(commands.run(QString::fromLatin1(item))) << item;
    EXPECT_EQ(guard.messages.texts().last(), QStringLiteral("数据库未升级，不能进行此操作!"));
  }
  // Only their registration is checked; they are not run here.
  EXPECT_TRUE(commands.contains(QStringLiteral("TJ_FZSUB(0)")));
  EXPECT_TRUE(commands.contains(QStringLiteral("TJ_FZSUB(2)")));
}

namespace {

// Gives each test a register database on the engine named by its parameter, filled through data.
class StatisticsWindowFigures : public testworld::RegisterDataTest {};

}  // namespace

TEST_P(StatisticsWindowFigures, TheMainMineralWindowShowsTheComputedFigures) {
  ScriptedMessages::Guard guard;
  data.insert(schema::kRegisterTable, {{"申请序号", 1},
                                       {"项目类型", 1010},
                                       {"许可证号", "4100000510001"},
                                       {"开采主矿种", 11001},
                                       {"签发时间", QDate(2005, 3, 1)},
                                       {"采矿权取得方式", QStringLiteral("协议出让")},
                                       {"应缴纳采矿权价款", 12.5},
                                       {"有效期起", QDate(2001, 1, 1)},
                                       {"有效期止", QDate(2010, 1, 1)}});
  // Both lists are empty but must exist: the inputs hold pointers to them, so they have to outlive
  // the window's computation.
  const std::vector<glossary::DicEntry> dic;
  const std::vector<glossary::MineralCode> minerals;
  FigureInputs inputs;
  inputs.connection = &data.conn();
  inputs.dic = &dic;
  inputs.minerals = &minerals;
  inputs.unitCode = QStringLiteral("410000 河南省");
  StatisticsContext context;
  context.connection = &data.conn();
  context.unitCode = inputs.unitCode;
  context.compute = mineralFigures(inputs, 1);
  // Defaults taken on 1 June 2006 give a period that contains the issue date of 1 March 2005, as
  // the check of column 2 needs.
  session::Report_Settings settings = session::Report_Settings::mineralDefaults(inputs.unitCode, QDate(2006, 6, 1));
  TKQSTA_KZ window(context, settings, 1, nullptr);
  window.runCommand(QStringLiteral("RUN"));
  // Other messages may appear; only those containing the word for error fail the test.
  EXPECT_TRUE(guard.messages.texts().filter(QStringLiteral("错误")).isEmpty())
      << guard.messages.texts().join('|').toStdString();
  const SheetGrid& body = window.sheet().body;
  ASSERT_EQ(body.text(1, 0), QStringLiteral("煤"));
  // With a single licence in the register the total in row 0 and the coal row must show the same
  // figures.
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(body.text(row, 1), QStringLiteral("1"));      // valid on the period's last day
    EXPECT_EQ(body.text(row, 2), QStringLiteral("1"));      // issued within it
    EXPECT_EQ(body.text(row, 10), QStringLiteral("12.5"));  // its price by agreement
  }
  // A mineral without licences stays blank and does not show a zero.
  EXPECT_TRUE(body.text(2, 1).isEmpty());
}

// Runs the suite once for each engine, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, StatisticsWindowFigures, bothEngines(), engineParamName);
