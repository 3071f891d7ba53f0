// The overlap window's runs: the result text with its sections and verdict, the regions numbered
// across the tables in cd000001.txt, the runs on the sibling registers, and the printout as PDF.

#include "SpatialFixture.h"

#include "common/core/coords/AreaCoord.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/text/TextFile.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"
#include "support/Reads.h"
#include "veltrane/spatial/MineViewSource.h"
#include "veltrane/spatial/OverlapPrintout.h"
#include "veltrane/spatial/frmCdjy01.h"

#include <QPlainTextEdit>
#include <QProcess>

namespace {

using spatial::RegisterKind;

// Gives the runs a map library and register from the base fixture, a path for the region file
// inside the data folder, and a state object that the run writes its verdict to. Both are members,
// so a test can read them after the run has returned.
class OverlapWindowTest : public SpatialFixture {
 protected:
  void SetUp() override {
    SpatialFixture::SetUp();
    // A skip or fatal failure in the base SetUp just returns from that function, so it has to be
    // asked for here; otherwise the path would be built on a data folder that may not have been
    // set up.
    if (IsSkipped() || HasFatalFailure()) return;
    regionFile = data.folder().filePath(QStringLiteral("cd000001.txt"));
  }

  // The box is fixed at 116 to 116.5 and 40 to 40.5 and is not computed from the string, so
  // callers pass square(116, 40, 0.5). Another area would disagree with its own box.
  spatial::OverlapWindowInput input(const QString& cood) {
    return {schema::kRegisterTable, 20, cood, cood, {116, 116.5, 40, 40.5}, {}};
  }

  spatial::OverlapState state;
  QString regionFile;
};

TEST_P(OverlapWindowTest, ARunWithoutOverlapsReadsAsPassed) {
  const spatial::OverlapWindowResult result = spatial::OverlapWindowRun::run(
      RegisterKind::Mining, data.conn(), &maps.mapDb, input(square(116, 40, 0.5)), true, state, nullptr, regionFile);
  const QString dashes(38, QLatin1Char('-'));
  // The sections come out in this order even with nothing found, each heading closed by its rule
  // of 38 dashes. The empty last element makes the join end the text with a line break after the
  // verdict.
  EXPECT_EQ(result.text, QStringList({QStringLiteral("    *****采矿区范围重叠检查*****"), dashes,
                                      QStringLiteral("    *****划定矿区范围重叠检查*****"), dashes,
                                      QStringLiteral("    *****国家规划矿区重叠检查*****"), dashes,
                                      QStringLiteral("-------检验通过"), QString()})
                             .join(QStringLiteral("\r\n")));
  EXPECT_TRUE(state.gNoOverlap);
  // With no region found the file is still written: a block count of 0 and nothing after it.
  EXPECT_EQ(TextFile::readLines(regionFile).lines, QStringList{QStringLiteral("0,")});
  // The checked area itself takes one row in this table, which is why a run without overlaps
  // leaves one row and the run with three regions below leaves four.
  EXPECT_EQ(readValue(maps.mapDb.scalar(QStringLiteral("select count(*) from 重叠信息"))).toInt(), 1);
  EXPECT_EQ(readValue(maps.mapDb.scalar(QStringLiteral("select 区域坐标 from 重叠信息"))).toString(),
            square(116, 40, 0.5));
}

TEST_P(OverlapWindowTest, RegionsAreNumberedAcrossTheTables) {
  // Two rights in 采矿申请登记 and one delineation overlap the case: regions 1, 2 and 3.
  addArea(schema::kRegisterTable, 1, square(116.1, 40.1, 0.1), {{QStringLiteral("矿山名称"), QStringLiteral("甲")}});
  addArea(schema::kRegisterTable, 2, square(116.3, 40.3, 0.1), {{QStringLiteral("矿山名称"), QStringLiteral("乙")}});
  // This square runs from 116.4 to 116.6 and so leaves the case at 116.5: just the strip 116.4 to
  // 116.5 by 40.0 to 40.2 is common to both. The two squares above lie wholly inside.
  addArea(schema::kDelineationTable, 3, square(116.4, 40.0, 0.2), {{QStringLiteral("矿区名称"), QStringLiteral("丙")}});
  const spatial::OverlapWindowResult result = spatial::OverlapWindowRun::run(
      RegisterKind::Mining, data.conn(), &maps.mapDb, input(square(116, 40, 0.5)), true, state, nullptr, regionFile);
  ASSERT_FALSE(result.failed) << result.failureText.toStdString();
  EXPECT_TRUE(result.text.contains(QStringLiteral("与划定矿区范围重叠\r\n重叠矿区：丙(受理中)\r\n")));
  EXPECT_TRUE(result.text.endsWith(QStringLiteral("-------检验未通过\r\n")));
  EXPECT_FALSE(state.gNoOverlap);
  const QStringList lines = TextFile::readLines(regionFile).lines;
  ASSERT_EQ(lines.size(), 1);
  // Three blocks, the first with four vertices, starting at vertex number 1. The single line
  // checked above means that the regions of both tables share one string with one count.
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("3,4,1,")));
  // After the last vertex a block has upper elevation, lower elevation, name and a closing field.
  // A region leaves both elevations empty, hence the two commas before its name.
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(lines[0].contains(QStringLiteral(",,重叠区%1,,").arg(n))) << n;
  EXPECT_EQ(readValue(maps.mapDb.scalar(QStringLiteral("select count(*) from 重叠信息"))).toInt(), 4);

  // The viewer's figure: the checked area, the three compared blocks, then the three regions, all in
  // packed degrees (the regions were Gauss metres).
  const QString figure = readValue(spatial::overlapFigure(maps.mapDb, regionFile));
  // Seven blocks are 1 checked area + 3 compared + 3 regions. The first vertex is the upper left
  // corner of the case: latitude 40.5 is 40 degrees 30 minutes, packed as 40.3000.
  EXPECT_TRUE(figure.startsWith(QStringLiteral("7,4,1,116.0000,40.3000,")));
  EXPECT_TRUE(figure.contains(QStringLiteral(",,重叠区3,,")));
  const coords::AreaCoord read = coords::AreaCoord::read(figure);
  ASSERT_TRUE(read.isOk());
  // Gauss coordinates in metres run to hundreds of thousands and more, so an x below 360 shows
  // that the block was converted to degrees. Going through all blocks catches a single region left
  // in metres.
  for (const coords::AreaBlock& block : read.blocks())
    for (const coords::AreaPoint& point : block.points) EXPECT_LT(point.x, 360) << point.xText.toStdString();
}

TEST_P(OverlapWindowTest, TheWindowShowsTheRunAndPrintsItOnThePdfPrinter) {
  addArea(schema::kRegisterTable, 1, square(116.1, 40.1, 0.1), {{QStringLiteral("矿山名称"), QStringLiteral("甲")}});
  // No system printer: the PDF printer, its file named when the job starts.
  PdfPrinterJobs jobs(data.folder().path());
  printing::ProgramPrinter& printer = jobs.printer;
  // The context borrows everything through pointers. The printer and the fixture's members exist
  // before the window and outlive it.
  spatial::OverlapWindowContext context;
  context.mainConn = &data.conn();
  context.mapDb = &maps.mapDb;
  context.state = &state;
  context.printer = &printer;
  context.regionFile = regionFile;
  spatial::frmCdjy01 window(context, input(square(116, 40, 0.5)));
  // No call starts the check between construction and this line, so the window has its result text
  // as soon as it is built.
  EXPECT_TRUE(window.resultText().contains(QStringLiteral("重叠矿区：甲(受理中)")));
  // The date is handed in and not taken from the clock, so the printed line can be compared with a
  // fixed text further down.
  ASSERT_TRUE(spatial::Print_Result(printer, window.resultText(), QDate(2026, 3, 5), false, nullptr));
  const QString pdf = jobs.lastFile();
  QProcess text;
  // The final "-" sends the extracted text to standard output, and -layout keeps the words placed
  // as on the page.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished());
  // The extractor gives some characters as their compatibility forms (⽇ for 日).
  const QString printed = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  // The expected text is normalized as well, since the KC form also changes characters such as the
  // full-width colon, which becomes ":". Normalizing one side alone would make such texts differ.
  const auto printedHas = [&printed](const QString& expected) {
    return printed.contains(expected.normalized(QString::NormalizationForm_KC));
  };
  EXPECT_TRUE(printedHas(QStringLiteral("采矿权重叠检查结果表")));
  EXPECT_TRUE(printedHas(QStringLiteral("打印日期 : 2026年3月5日")));
  EXPECT_TRUE(printedHas(QStringLiteral("重叠矿区：甲(受理中)")));
  EXPECT_TRUE(printedHas(QStringLiteral("-------检验未通过")));
  // As bound, without the compatibility forms: the print fonts give each glyph its common character.
  EXPECT_EQ(pdfReadBackFaults(pdf, {QStringLiteral("采矿权重叠检查结果表"), QStringLiteral("2026年3月5日"),
                                    QStringLiteral("重叠矿区：甲(受理中)")}),
            QStringList());
}

TEST(MineViewSourceTest, RegionToCoodDropsTheCountAndTrimsTheCoordinates) {
  // The leading 1 is the block count and goes; the 3 after it is the vertex count and stays. The
  // blanks around 4400000 are removed, while the name and the empty fields keep their places.
  EXPECT_EQ(spatial::Region_To_Cood(
                QStringLiteral("1,3,1, 4400000 ,20500000,2,4400100,20500000,3,4400000,20500100,,,重叠区1,,")),
            QStringLiteral("3,1,4400000,20500000,2,4400100,20500000,3,4400000,20500100,,,重叠区1,,"));
  // Two blocks are announced and the first should have three vertices, but the text stops after
  // one. The result is empty, not the part that could be read.
  EXPECT_EQ(spatial::Region_To_Cood(QStringLiteral("2,3,1,1,1,")), QString());  // ends before its counts
}

TEST(OverlapWindowLinesTest, OnlyCornerLinesAreRegionCornersAndLinesEndAtTheirFeed) {
  EXPECT_EQ(spatial::OverlapWindowRun::Format_Line(QStringLiteral("     1,4400000,20500000")),
            QStringLiteral("1,4400000,20500000"));
  for (const char* other : {"重叠矿区：甲(C1)", "重叠面积：12平方米", "重叠区拐点坐标：", "----------------    "})
    EXPECT_EQ(spatial::OverlapWindowRun::Format_Line(QString::fromUtf8(other)), QString()) << other;
  const QString text = QStringLiteral("a\r\nb\nc");
  // The position counts from 1 and is moved on by the calls: "a\r\n" fills places 1 to 3 and "b\n"
  // places 4 and 5. A rest without a line feed gives an empty string and sets the position to 0,
  // which ends a reading loop.
  int position = 1;
  EXPECT_EQ(spatial::Next_Line(text, position), QStringLiteral("a\r\n"));
  EXPECT_EQ(spatial::Next_Line(text, position), QStringLiteral("b\n"));
  EXPECT_EQ(spatial::Next_Line(text, position), QString());  // "c" has no line feed
  EXPECT_EQ(position, 0);
}

// The sibling registers: vertices without numbers, three block values, read from fixture databases.
class SiblingRegisterTest : public ::testing::Test {
 protected:
  void open(db::SchemaKind kind) {
    ASSERT_TRUE(conn.createFile(dir.filePath(QStringLiteral("sibling.mdb"))));
    ASSERT_TRUE(db::createSchema(conn, kind));
  }
  void add(const QString& table, qint32 sqxh, double x, QVariant type, const QString& name) {
    // For x = 116.1 this gives 1,4,116.1,40.1,116.2,40.1,116.2,40.2,116.1,40.2 and three empty
    // block values. The same limits go into the box columns, so string and box agree.
    const QString cood = QStringLiteral("1,4,%1,40.1,%2,40.1,%2,40.2,%1,40.2,,,,").arg(x).arg(x + 0.1);
    ASSERT_TRUE(conn.insertRow(table,
                               {"申请序号", "项目名称", "项目类型", "区域坐标", "东经起", "东经止", "北纬起", "北纬止"},
                               {sqxh, name, type, cood, x, x + 0.1, 40.1, 40.2}));
  }
  QTemporaryDir dir;
  db::Connection conn;
  spatial::OverlapState state;
  const spatial::OverlapCase overlapCase{
      SpatialFixture_square(), {116, 116.5, 40, 40.5}, schema::kRegisterTable, 1, true, {}};
  // The text that square(116, 40, 0.5) gives with empty elevations, written out because that
  // helper is a protected member of a fixture this class does not derive from.
  static QString SpatialFixture_square() {
    return QStringLiteral("1,4,1,116.0000,40.3000,2,116.3000,40.3000,3,116.3000,40.0000,4,116.0000,40.0000,,,,1,");
  }
};

TEST_F(SiblingRegisterTest, ExplorationRowsAreTakenWholeAndNamedByTheirProject) {
  open(db::SchemaKind::Exploration);
  add(QStringLiteral("勘查项目登记"), 1, 116.1, 1010, QStringLiteral("勘甲"));
  spatial::OverlapCheck check(overlapCase, state);
  EXPECT_TRUE(check.Check_Overlap_TK(conn, QStringLiteral("勘查项目登记")).overlapped);  // its own 申请序号 too
  // value(0) gives an empty string on an empty list, so a check that found nothing shows up as a
  // failed comparison, not as an access out of range.
  EXPECT_EQ(state.gOverlapLines.value(0), QStringLiteral("重叠矿区：勘甲(受理中)"));
}

TEST_F(SiblingRegisterTest, OilAndGasKindsTakeRowsByTheirProjectType) {
  open(db::SchemaKind::OilGas);
  add(QStringLiteral("油气Veltrane"), 1, 116.1, 1010, QStringLiteral("登记的"));
  add(QStringLiteral("油气Veltrane"), 2, 116.15, 10, QStringLiteral("受理的"));
  // 1000 is the boundary: this row is taken by both kinds below, while 1010 goes with the first
  // alone and 10 with the second alone. All three squares overlap the case, so the project type
  // decides.
  add(QStringLiteral("油气Veltrane"), 3, 116.2, 1000, QStringLiteral("界上的"));
  const struct {
    const char* kind;
    QStringList names;
  } cases[] = {{"油气Veltrane", {"重叠矿区：登记的()", "重叠矿区：界上的()"}},
               {"油气采矿受理", {"重叠矿区：受理的(受理中)", "重叠矿区：界上的(受理中)"}}};
  for (const auto& c : cases) {
    spatial::OverlapCheck check(overlapCase, state);
    EXPECT_TRUE(check.Check_Overlap_YQ(conn, QString::fromUtf8(c.kind)).overlapped);
    // Both rounds share one state. The exact list therefore also shows that the second check does
    // not keep the lines of the first.
    EXPECT_EQ(state.gOverlapLines.filter(QStringLiteral("重叠矿区：")), c.names) << c.kind;
    ASSERT_FALSE(check.infoRows().empty());
    // The info rows carry the kind that was asked for: in the second round 油气采矿受理, although the
    // rows were stored in 油气Veltrane.
    EXPECT_EQ(check.infoRows().front().kind, QString::fromUtf8(c.kind));
  }
}

// Runs the TEST_P cases above once per engine from libraryEngines(); the TEST and TEST_F cases do
// not depend on it.
INSTANTIATE_TEST_SUITE_P(Engines, OverlapWindowTest, libraryEngines(), engineParamName);

}  // namespace
