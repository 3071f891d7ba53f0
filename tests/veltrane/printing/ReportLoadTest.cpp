// Layout text sources and the loading of a layout into the engine: geometry derived from the cells,
// merged cells and what they cover, box numbering, offsets, and the refusals of bad layouts.
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/LayoutDatabase.h"
#include "veltrane/printing/LayoutSource.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace report;

namespace {

const char* const kMinimal = "[layout]\nid = 5\nname = 小表\norigin = 100 200\ncolumns = 1000 2000\nrows = 300 400\n";

// Appends the sections under test to the minimal layout. The extra text first continues the open
// [layout] section, so a bare "rows = ..." there sets a layout key a second time, while a
// "[cells]" line begins a new section.
LayoutSourceResult parse(const QString& extra) {
  return ParseLayoutSource(QString::fromUtf8(kMinimal) + extra, QStringLiteral("t.layout"));
}

}  // namespace

// A source lists just the cells that have something to say, yet the result holds the full grid of
// 2 x 2 = 4 cells, each with its place computed from the origin and the column and row lengths.
// Cells that are not listed, or are covered by a span, get the cell defaults.
TEST(ReportLayoutSource, BuildsEveryGridCellWithItsGeometry) {
  const LayoutSourceResult r = parse(QStringLiteral(
      "[cell defaults]\nsides = 1111\nsize = 9\n[cells]\n1 1 span=2x1 bold style=4 | 标题\n1-2 2 src=value | L{3}\n"
      "[boxes]\n100 900 3000 300 sides=0100 src=value | M1年!V3!\n"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const LayoutSource& l = r.layouts.front();
  EXPECT_EQ(l.header.fWidth, 3000);  // the grid's extent: the box ends at 3100 = origin + 3000
  // Here the box decides instead of the grid: it ends at 900 + 300 = 1200, which is 1000 below the
  // origin at 200, while the rows add up to just 300 + 400 = 700.
  EXPECT_EQ(l.header.fHeight, 1000);
  EXPECT_EQ(l.header.fCaseNumber, 1);
  // Cells come row by row with the column running fastest: (1,1), (2,1), (1,2), (2,2). The indexes
  // below rely on this order.
  ASSERT_EQ(l.cells.size(), 4u);
  const ReportCell& title = l.cells[0].cell;
  EXPECT_EQ(title.fCellType, kMergedCell);
  // The width of a merged cell is the sum of the columns it spans, 1000 + 2000.
  EXPECT_EQ(title.fWidth, 3000);
  EXPECT_EQ(title.fText, "标题");
  EXPECT_TRUE(title.fFontBold);
  EXPECT_EQ(l.cells[1].cell.fText, "");  // covered, written with the defaults
  // One entry for columns 1-2 fills two cells, and the counter L{3} starts at 3 and goes up by one
  // from cell to cell.
  EXPECT_EQ(l.cells[2].cell.fText, "L3");
  EXPECT_EQ(l.cells[3].cell.fText, "L4");
  // Column 2 begins after column 1, 100 + 1000; row 2 begins after row 1, 200 + 300 = 500.
  EXPECT_EQ(l.cells[3].cell.fLeft, 1100);
  EXPECT_EQ(l.cells[3].cell.fTop, 500);
  EXPECT_EQ(l.cells[3].cell.fSideStyle, "1111");
  EXPECT_EQ(l.cases.front().fSourceType, SourceValueCode);
  // A source without an offset leaves it unset, which differs from an explicit offset of (0, 0).
  EXPECT_FALSE(l.offset.has_value());
}

// 2147483647 is the largest 32-bit int, so the second cell's number no longer fits one. The
// counter has to run in a wider type, or the step to 2147483648 would overflow.
TEST(ReportLayoutSource, ACounterNearTheIntLimitCountsOn) {
  const LayoutSourceResult r = parse(QStringLiteral("[cells]\n1-2 1 | N{2147483647}\n"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.layouts.front().cells[1].cell.fText, "N2147483648");
}

// Each entry breaks one rule. The expected text is a part of the message, and where it starts with
// "t.layout:" it also pins down the line that is blamed.
TEST(ReportLayoutSource, RefusesBadSourcesWithFileAndLine) {
  const struct {
    const char* extra;
    const char* message;
  } cases[] = {
      {"[cells]\n3 1 | x\n", "outside the 2x2 grid"},
      {"[cells]\n1 1 | a\n1 1 | b\n", "listed twice"},
      {"[cells]\n2 2 span=2x1 | a\n", "runs past the grid"},
      {"[cells]\n1 1 span=2x2 | a\n2 2 | b\n", "lies under a merged cell"},
      {"[cells]\n1 1 colour=red | a\n", "t.layout:8: unknown attribute: colour"},
      {"[cells]\n1 1 sides=11 | a\n", "four digits"},
      {"[paper]\n", "unknown section"},
      {"[boxes]\n1 2 3 | a\n", "left top width height"},
      // A default span would fall on the cells not listed and run past the grid.
      {"[cell defaults]\nspan=2x1\n[cells]\n1 1 | a\n", "t.layout:8: span is for listed cells only"},
      {"[cells]\n1 1 span=1x0 | a\n", "t.layout:8: span must lie between 1 and 1000: 0"},
      // Numbers no grid can have are refused before anything is built from them.
      {"rows = 5*2000000000\n", "t.layout:7: rows must lie between 1 and 1000: 2000000000"},
      {"rows = 400*600 400*600\n", "t.layout:7: rows has more than 1000 numbers"},
      {"cases = 1e300\n", "t.layout:7: cases is not a whole number: 1e300"},
      {"[cells]\n1-2000000000 1 | x\n", "t.layout:8: column must lie between 1 and 1000: 2000000000"},
      {"[cells]\n1 1 span=3000000000x1 | x\n", "t.layout:8: span is not a whole number: 3000000000"},
      // Lengths no sheet can have, and numbers no single-precision field can hold.
      {"columns = 1e300 1500\n", "t.layout:7: columns must lie between -1000000 and 1000000: 1e300"},
      {"rows = 800 inf\n", "t.layout:7: rows must lie between -1000000 and 1000000: inf"},
      {"rows = nan\n", "t.layout:7: rows is not a number: nan"},
      {"origin = -1000001 0\n", "t.layout:7: origin must lie between -1000000 and 1000000: -1000001"},
      {"[boxes]\n0 0 1e20 10 | a\n", "t.layout:8: width must lie between -1000000 and 1000000: 1e20"},
      {"[cell defaults]\nbrim = -inf\n", "t.layout:8: brim must lie between -1000000 and 1000000: -inf"},
      {"[box defaults]\nangle = 1e39\n", "t.layout:8: angle is too large: 1e39"},
      {"[cell defaults]\nsize = inf\n", "t.layout:8: size is too large: inf"},
      {"mapscale = -1e300\n", "t.layout:7: mapscale is too large: -1e300"},
  };
  // Every source is parsed from scratch, so one refusal cannot influence the next; the EXPECTs let
  // the loop go on and report each source that fails.
  for (const auto& c : cases) {
    const LayoutSourceResult r = parse(QString::fromUtf8(c.extra));
    EXPECT_FALSE(r.ok()) << c.extra;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << r.error.toStdString();
  }
  EXPECT_TRUE(ParseLayoutSource(QStringLiteral("[layout]\nname = x\n"), "n.layout").error.contains("needs id"));
  EXPECT_EQ(ParseLayoutSource(QStringLiteral("[layout]\nid = 1e300\nname = x\n"), "n.layout").error,
            "n.layout:2: id is not a whole number: 1e300");
}

// Extreme but allowed input: both origins at the limit and the full 1000 columns, written as
// length*count. The columns given here replace those of the minimal layout instead of being added
// to them, as the last column number shows.
TEST(ReportLayoutSource, TheLongestLengthsStillGiveExactCellPositions) {
  const LayoutSourceResult r = parse(QStringLiteral("origin = 1000000 -1000000\ncolumns = 1000000*1000\n"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const LayoutCellRow& last = r.layouts.front().cells.back();
  EXPECT_EQ(last.fCol, 1000);
  // 1000000 for the origin plus 999 columns of 1000000 before the last one. The sum, 1953125 x
  // 2^9, is exact even in single precision.
  EXPECT_EQ(last.cell.fLeft, 1000000000);
  EXPECT_EQ(last.cell.fWidth, 1000000);
  // The last cell lies in row 2, one row of 300 below the origin: -1000000 + 300.
  EXPECT_EQ(last.cell.fTop, -999700);
}

// Reading a folder stops with an error instead of returning the layouts that did parse, so the
// list is empty. The message gives the bare file name, without the folder.
TEST(ReportLayoutSource, AFileOfHugeSizesIsRefusedWithItsNameAndLine) {
  const LayoutSourceResult r = ReadLayoutFolder(TempProgramFolder::fixturesFolder() + QStringLiteral("/bad-layouts"));
  EXPECT_TRUE(r.layouts.empty());
  EXPECT_EQ(r.error, "layout-huge-size.layout:5: columns must lie between -1000000 and 1000000: 1e300");
}

// The way a report is normally loaded: the name is looked up for its ID, the ID is put into the
// engine, and LoadReport then reads the header, cells and boxes belonging to it.
TEST(ReportLoad, LoadsTheFixtureLayoutWithDerivedGeometry) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  f.engine.reportId = readValue(GetReportID(f.layouts, QStringLiteral("坐标测试表")));
  EXPECT_EQ(f.engine.reportId, 90);
  ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
  const ReportEngine& e = f.engine;
  EXPECT_EQ(e.header.fReportNote, "坐标测试表");
  EXPECT_EQ(e.header.fColS, 3);
  EXPECT_EQ(e.header.fRowS, 8);
  EXPECT_EQ(e.reportCells.maxColumn(), 6);  // room for 2 × fColS columns
  // The geometry is indexed from 1 like the grid itself, so left(2) is the left edge of the second
  // column.
  EXPECT_DOUBLE_EQ(e.geometry.left(2), 2500);
  EXPECT_DOUBLE_EQ(e.geometry.width(3), 3000);
  EXPECT_DOUBLE_EQ(e.geometry.top(3), 2300);
  EXPECT_DOUBLE_EQ(e.geometry.height(8), 500);
  // The title spans the three columns of row 1.
  EXPECT_FALSE(e.reportCells.at(1, 1).covered);
  // A covered cell stays in the grid, flagged, and its fColS then points to the column of the
  // merged cell covering it instead of holding a span.
  EXPECT_TRUE(e.reportCells.at(2, 1).covered);
  EXPECT_EQ(e.reportCells.at(3, 1).fColS, 1);  // the merged cell's column
  EXPECT_EQ(e.header.fCaseNumber, 2);
  // Boxes are numbered from 1 and slot 0 is not a box, so two boxes need three entries.
  ASSERT_EQ(e.reportCases.size(), 3u);
  EXPECT_EQ(e.reportCases[2].fText, "制表：打印测试");
  EXPECT_EQ(e.offsetX, 0);  // forgx Null
  // An unknown name is not a read error: the lookup succeeds and yields 0.
  EXPECT_EQ(readValue(GetReportID(f.layouts, QStringLiteral("没有这个格式"))), 0);
}

// The span covers columns 2 to 3 and rows 5 to 7, six cells, of which all but the top left one
// must be flagged. The second half of the test is about the offset pair stored with the layout.
TEST(ReportLoad, MergedCellsCoverTheirSpanAndOffsetsNeedBothColumns) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  // A merged cell at column 2, row 5 spanning 2 columns and 3 rows, written straight into the file.
  ASSERT_TRUE(
      f.layouts.execute("update tReport_Grid set fCellType = 3, fColS = 2, fRowS = 3 where fReportID = 90 "
                        "and fCol = 2 and fRow = 5"));
  ASSERT_TRUE(f.layouts.execute("update tReport set forgx = 12.5, forgy = null where ID = 90"));
  f.engine.reportId = 90;
  ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
  for (int c = 2; c <= 3; ++c) {
    for (int r = 5; r <= 7; ++r) {
      const ReportCell& cell = f.engine.reportCells.at(c, r);
      EXPECT_EQ(cell.covered, !(c == 2 && r == 5)) << c << "," << r;
    }
  }
  EXPECT_EQ(f.engine.reportCells.at(2, 5).fColS, 2);
  // With forgy null the stored 12.5 is ignored too: half a pair counts as no offset.
  EXPECT_EQ(f.engine.offsetX, 0);
  ASSERT_TRUE(f.layouts.execute("update tReport set forgx = 12.5, forgy = -3 where ID = 90"));
  ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
  EXPECT_EQ(f.engine.offsetX, 12.5);
  // The stored pair also fills the second pair, which continuation pages use, so both start out
  // equal after a load.
  EXPECT_EQ(f.engine.offsetX2, 12.5);
  EXPECT_EQ(f.engine.offsetY2, -3);
}

// The header declares a number of boxes, but the rows found take precedence over it. The declared
// number counts just when there are no box rows at all.
TEST(ReportLoad, BoxCountFollowsTheRowsReadAndBoxesLoadWithoutCells) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_TRUE(f.layouts.execute("update tReport set fCaseNumber = 5 where ID = 90"));
  f.engine.reportId = 90;
  ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
  EXPECT_EQ(f.engine.header.fCaseNumber, 2);  // two rows read
  // A layout of boxes only: the boxes are read all the same.
  ASSERT_TRUE(f.layouts.execute("delete from tReport_Grid where fReportID = 90"));
  // The same engine loads again without being reset in between, so this also shows that cells of
  // the earlier load do not survive.
  ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
  EXPECT_EQ(f.engine.header.fCaseNumber, 2);
  // Loading keeps the code as it is written in the layout; values are put in later, when a page is
  // bound.
  EXPECT_EQ(f.engine.reportCases[1].fText, "V3");
  EXPECT_TRUE(f.engine.reportCells.at(1, 1).fText.isEmpty());
  // No box rows: the declared number of empty boxes.
  ASSERT_TRUE(f.layouts.execute("delete from tReport_Case where fReportID = 90"));
  ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
  EXPECT_EQ(f.engine.header.fCaseNumber, 5);
  // Five empty boxes plus the unused slot 0.
  EXPECT_EQ(f.engine.reportCases.size(), 6u);
}

// A refused load must not leave the engine half changed. Layout 91 is loaded first, then a damaged
// 90 is tried, and the header must still be that of 91.
TEST(ReportLoad, BadLayoutsAreRefusedAndLeaveTheStateAsItWas) {
  const char* const damage[] = {
      "update tReport_Grid set fCol = 9 where fReportID = 90 and ID = 5",       // outside the grid
      "update tReport_Grid set fWidth = null where fReportID = 90 and ID = 5",  // a required column
      "update tReport_Case set fLeft = null where fReportID = 90 and ID = 2",
      "update tReport_Grid set fCellType = 3, fRowS = 4 where fReportID = 90 and ID = 24",  // span past row 8
      "update tReport set fRowS = null where ID = 90",
  };
  for (const char* sql : damage) {
    // A fresh fixture for each statement keeps the damage from piling up, so a refusal can be put
    // down to that one statement.
    ReportFixture f;
    ASSERT_TRUE(f.ready);
    f.engine.reportId = 91;
    ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
    // A copy of the tables without their NOT NULL constraints, as a hand-made layout file may be.
    for (const char* table : {"tReport", "tReport_Grid", "tReport_Case"}) {
      // Copying with "create table as select" takes over the rows but not the constraints. Without
      // this step the updates to null below would be refused by the database before LoadReport saw
      // them.
      ASSERT_TRUE(f.layouts.execute(QStringLiteral("create table t as select * from %1").arg(table)));
      ASSERT_TRUE(f.layouts.execute(QStringLiteral("drop table %1").arg(table)));
      ASSERT_TRUE(f.layouts.execute(QStringLiteral("alter table t rename to %1").arg(table)));
    }
    ASSERT_TRUE(f.layouts.execute(QString::fromLatin1(sql))) << sql;
    f.engine.reportId = 90;
    const EngineResult r = f.engine.LoadReport(f.layouts);
    EXPECT_EQ(r.status, EngineResult::Failed) << sql;
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("打印格式数据有错"))) << r.message.toStdString();
    EXPECT_EQ(f.engine.header.ID, 91) << sql;
  }
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  f.engine.reportId = 91;
  ASSERT_TRUE(f.engine.LoadReport(f.layouts).ok());
  f.engine.reportId = 77;
  // An ID without a layout has a status of its own, apart from the failure for bad data, and
  // leaves the loaded layout in place just the same.
  EXPECT_EQ(f.engine.LoadReport(f.layouts).status, EngineResult::NotFound);
  EXPECT_EQ(f.engine.header.ID, 91);
}

TEST(ReportLoad, StagedLayoutDatabaseHasTheThreeTables) {
  TempProgramFolder folder;
  // OpenReportDB is given no path, so the file has to be in the program folder before the call.
  ASSERT_TRUE(folder.copyStaged(LayoutDatabaseName()));
  db::Connection c;
  ASSERT_TRUE(OpenReportDB(c, nullptr));
  for (const char* table : {"tReport", "tReport_Grid", "tReport_Case"}) EXPECT_TRUE(c.tableExists(table)) << table;
}

// Reads the example out of the README and parses it, so a change to the format that the
// documentation does not follow makes this test fail.
TEST(ReportLayoutSource, TheDocumentedExampleReads) {
  QFile readme(TempProgramFolder::fixturesFolder() + QStringLiteral("/../../resources/layouts/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  // The 4 skips the three backticks and the line break. The example must stand in the first fence
  // without a language name, since that is the one searched for.
  const qsizetype from = text.indexOf(QStringLiteral("```\n")) + 4;
  const LayoutSourceResult r =
      ParseLayoutSource(text.mid(from, text.indexOf(QStringLiteral("```"), from) - from), "README");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const LayoutSource& l = r.layouts.front();
  EXPECT_EQ(l.header.ID, 11);
  EXPECT_EQ(l.header.fRowS, 27);
  // Row by row in three columns, (3, 26) has 25 x 3 + 2 = 77 cells before it, which equals 26 * 3
  // - 1.
  EXPECT_EQ(l.cells[size_t(26 * 3 - 1)].cell.fText, "L72");  // (3, 26)
  // Unlike the engine's boxes, those of a source are counted from 0, so this is the second box.
  EXPECT_EQ(l.cases[1].fText, "发证机关（盖章）");
  // The comparison fails for an unset offset, so this also proves that the example states one.
  EXPECT_EQ(l.offset, QPointF(0, 0));
}

// A failed open returns false, leaves the connection closed and tells the user once; the guard
// collects the message instead of letting a dialog wait for an answer.
TEST(ReportLoad, OpenReportDBSaysWhyItFails) {
  ScriptedMessages::Guard guard;
  TempProgramFolder folder;  // without Pellucor.mdb
  db::Connection c;
  EXPECT_FALSE(OpenReportDB(c, nullptr));
  EXPECT_FALSE(c.isOpen());
  ASSERT_EQ(guard.messages.shown.size(), 1);
  EXPECT_EQ(guard.messages.shown.front().title, "打印测试");
}
