// Value binding and pagination: value, list and composed codes, page numbers, and the pages of a
// list over a layout's list cells.
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/ReportBinding.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Drives the binding on bare engines whose grids are built in memory, and finally on the fixture's
// stored layout. A test fills the value slots, writes codes into cells, calls BindReport and reads
// the texts that replaced the codes. For further pages it sets currentPage and calls BindPage,
// which relies on the page count from BindReport. This helper fills slots 3, 7, 9 and 12 only; the
// expected texts below are made from these.
ValueList values() {
  ValueList v;
  v[3] = QStringLiteral("2003");
  v[7] = QStringLiteral("1.25");
  v[9] = QStringLiteral("A1");
  v[12] = QStringLiteral("十二");
  return v;
}

/// A bare engine with a 1 × n grid of cells holding the given codes (source type 1).
void setCells(ReportEngine& e, const QStringList& codes, int sourceType = SourceValueCode) {
  // Header and boxes are replaced whole, so a test that needs boxes must set fCaseNumber and
  // resize reportCases after this call. Rows count from 1, while the codes count from 0.
  e.header = ReportHeader();
  e.header.fColS = 1;
  e.header.fRowS = int(codes.size());
  e.reportCells.reset(2, int(codes.size()));
  for (int r = 1; r <= codes.size(); ++r) {
    e.reportCells.at(1, r).fText = codes[r - 1];
    e.reportCells.at(1, r).fSourceType = quint8(sourceType);
  }
  e.reportCases.assign(1, ReportCase());
}

}  // namespace

TEST(ReportBinding, ComposesTemplatesAndReadsCodeNumbers) {
  // The digit after M is the number of placeholders to replace. In the first case M2 takes slot 7
  // (1.25) and slot 9 (A1) and keeps the literals around them.
  const struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"M2面积!V7!平方公里，编号!V9!", "面积1.25平方公里，编号A1"},
      {"M1年!V3!", "年2003"},  // a one-character literal is kept
      {"M1!V3!年", "2003年"},  // so is the text after the last placeholder
      {"M2!V3!年!V12!", "2003年十二"},
      {"M1!V3!与!V9!", "2003与!V9!"},  // a placeholder past the count stays as written
      {"M3仅!V9!", "仅A1"},            // a count above the placeholders stops at the last one
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComposeTemplate(QString::fromUtf8(c.code), values()).text, QString::fromUtf8(c.text)) << c.code;
  EXPECT_EQ(ComposeTemplate(QStringLiteral("M1a!V501!"), values()).badCode, "!V501!");

  // Only the leading number counts: the text after it is ignored, and an empty one gives 0, which
  // makes a bare V read slot 0.
  EXPECT_EQ(CodeNumber(u""), 0);
  EXPECT_EQ(CodeNumber(u"12abc"), 12);
  EXPECT_EQ(CodeNumber(u"2.5"), 2);  // halves to even
  EXPECT_EQ(CodeNumber(u"3.5"), 4);
}

TEST(ReportBinding, PageNumberTexts) {
  EXPECT_EQ(PageNumberText(QStringLiteral("D+G"), 2, 3), "第2 页  共3 页");
  EXPECT_EQ(PageNumberText(QStringLiteral("G+D"), 2, 3), "共3 页  第2 页");
  EXPECT_EQ(PageNumberText(QString(), 2, 3), "第2 页");
}

TEST(ReportBinding, BindsValueAndComposedCodesOfCellsAndBoxes) {
  ReportEngine e;
  e.reportValues = values();
  setCells(e, {"V", "V12abc", "M2面积!V7!平方公里，编号!V9!", "普通文字", "L1"});
  // Source type 0 marks plain text, which binding must leave as it is.
  e.reportCells.at(1, 4).fSourceType = 0;
  e.header.fCaseNumber = 2;
  // Boxes are numbered from 1, so two of them need three elements.
  e.reportCases.resize(3);
  e.reportCases[1].fSourceType = SourceValueCode;
  e.reportCases[1].fText = QStringLiteral("M1年!V3!");
  e.reportCases[2].fSourceType = SourceValueCode;
  e.reportCases[2].fText = QStringLiteral("L1");  // boxes take no list codes
  e.reportValues[0] = QStringLiteral("零");
  ASSERT_TRUE(e.BindReport().ok());
  EXPECT_EQ(e.reportCells.at(1, 1).fText, "零");
  EXPECT_EQ(e.reportCells.at(1, 2).fText, "十二");
  EXPECT_EQ(e.reportCells.at(1, 3).fText, "面积1.25平方公里，编号A1");
  EXPECT_EQ(e.reportCells.at(1, 4).fText, "普通文字");
  EXPECT_EQ(e.reportCases[1].fText, "年2003");
  EXPECT_EQ(e.reportCases[2].fText, "L1");
  EXPECT_EQ(e.pageCount, 1);
  EXPECT_EQ(e.currentPage, 1);

  // The cells are filled afresh because binding has replaced their codes with texts. One bad code
  // fails the whole call even though V12 is valid, and the message names it.
  setCells(e, {"V12", "V501"});
  const EngineResult r = e.BindReport();
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.message.contains("V501"));
}

TEST(ReportBinding, PagesAListOverTheListCells) {
  QStringList codes;
  for (int n = 1; n <= 24; ++n) codes << QStringLiteral("L%1").arg(n);
  const struct {
    int listCount;
    // Pages are the count divided by 24, rounded up: 50 gives 3, 48 exactly 2. An empty list still
    // has one page.
    int pages;
  } counts[] = {{50, 3}, {48, 2}, {24, 1}, {0, 1}};
  for (const auto& c : counts) {
    ReportEngine e;
    for (int i = 0; i < kValueCount; ++i) e.reportValues[size_t(i)] = QString::number(i);
    e.listBase = 19;
    e.listCount = c.listCount;
    setCells(e, codes);
    ASSERT_TRUE(e.BindReport().ok());
    EXPECT_EQ(e.listPerPage, 24);
    EXPECT_EQ(e.pageCount, c.pages) << c.listCount;
  }
  ReportEngine e;
  // Each slot holds its own number, so a cell's text tells which slot was read: listBase + (page -
  // 1) × 24 + n. For L1 that is 20, then 19 + 24 + 1 = 44, then 19 + 48 + 1 = 68.
  for (int i = 0; i < kValueCount; ++i) e.reportValues[size_t(i)] = QString::number(i);
  e.listBase = 19;
  e.listCount = 50;
  setCells(e, codes + QStringList{"D+G"});
  // setCells gave this cell the value type; as a page number cell it does not add to the 24 list
  // cells per page.
  e.reportCells.at(1, 25).fSourceType = SourcePageNumber;
  ASSERT_TRUE(e.BindReport().ok());
  EXPECT_EQ(e.reportCells.at(1, 1).fText, "20");
  EXPECT_EQ(e.reportCells.at(1, 25).fText, "第1 页  共3 页");
  e.currentPage = 2;
  ASSERT_TRUE(e.BindPage().ok());
  EXPECT_EQ(e.reportCells.at(1, 1).fText, "44");
  EXPECT_EQ(e.reportCells.at(1, 25).fText, "第2 页  共3 页");
  e.currentPage = 3;
  ASSERT_TRUE(e.BindPage().ok());
  EXPECT_EQ(e.reportCells.at(1, 1).fText, "68");
  // 19 + 50 = 69 is the last slot of the list, so the third page shows two values and blanks.
  EXPECT_EQ(e.reportCells.at(1, 2).fText, "69");
  EXPECT_EQ(e.reportCells.at(1, 3).fText, "");  // past the end of the list
  EXPECT_EQ(e.reportCells.at(1, 24).fText, "");
}

TEST(ReportBinding, TheFixtureBindsItsListAndPageCells) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  // The values go in before loadAndBind, which binds at once. With listBase 10 the list starts at
  // slot 11, clear of slots 1 and 2 used by the composed cell.
  for (int i = 1; i <= 18; ++i) f.engine.reportValues[size_t(10 + i)] = QStringLiteral("v%1").arg(i);
  f.engine.reportValues[1] = QStringLiteral("0.52");
  f.engine.reportValues[2] = QStringLiteral("C001");
  f.engine.listBase = 10;
  f.engine.listCount = 18;
  ASSERT_TRUE(f.loadAndBind(90));
  EXPECT_EQ(f.engine.pageCount, 2);
  EXPECT_EQ(f.engine.reportCells.at(1, 3).fText, "v1");
  EXPECT_EQ(f.engine.reportCells.at(3, 7).fText, "v15");
  EXPECT_EQ(f.engine.reportCells.at(1, 8).fText, "面积0.52平方公里，编号C001");
  EXPECT_EQ(f.engine.reportCells.at(3, 8).fText, "第1 页  共2 页");
}
