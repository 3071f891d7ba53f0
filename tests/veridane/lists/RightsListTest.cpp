// The rights lists: cell texts, the page layout and the spreading of rows over pages, the content of
// both kinds read from a small register on each engine, and the window's commands offscreen.
#include "veridane/lists/DC_List.h"
#include "veridane/lists/RightsListContent.h"
#include "veridane/lists/RightsListPages.h"

#include "support/ScriptedMessages.h"
#include "tests/veridane/editing/EditingDatabase.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "veridane/checks/CheckState.h"
#include "veridane/lists/RightsListCommands.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

using namespace veridane;

using namespace lists;

namespace {

// Cell texts break a line with a lone carriage return and no line feed. The expected spans and
// two-line headings are joined with this character, so a change of separator in the lists shows up
// as a failed comparison.
const QChar kRightsListCr = QChar(13);

TEST(RightsListCellsTest, NumbersSpansTypesAndBlanks) {
  // Figures are cut to two decimals with trailing zeros dropped: 1.234 gives 1.23, 12.50 gives
  // 12.5, and 0.005 goes up to 0.01. Empty text and text that is no number come back as they were
  // instead of turning into 0.
  const struct {
    const char* in;
    const char* out;
  } numbers[] = {{"12.50", "12.5"}, {"12", "12"}, {"", ""}, {"1.234", "1.23"}, {"0.005", "0.01"}, {"abc", "abc"}};
  for (const auto& c : numbers) EXPECT_EQ(twoDecimals(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

  // From 1010 to 1090 the codes differ in the tens digit alone, and 5 and 6 share one name. Codes
  // outside the named ones, the empty text and a single digit fall back to 未知.
  const struct {
    const char* type;
    const char* name;
  } types[] = {{"1010", "新立"}, {"1020", "变更"}, {"1030", "延续"}, {"1040", "换证"}, {"1050", "转让"},
               {"1060", "转让"}, {"1070", "未知"}, {"1090", "未知"}, {"", "未知"},     {"5", "未知"}};
  for (const auto& c : types) EXPECT_EQ(rightsTypeName(QString::fromUtf8(c.type)), QString::fromUtf8(c.name)) << c.type;

  // A span needs both dates. With either end missing the cell stays empty, so a list shows no
  // half-open period.
  EXPECT_EQ(validitySpan(QDate(2001, 3, 1), QDate(2011, 12, 31)),
            QStringLiteral("2001.03.01～") + kRightsListCr + QStringLiteral("2011.12.31"));
  EXPECT_EQ(validitySpan(QDate(2001, 3, 1), QDate()), "");
  EXPECT_EQ(validitySpan(QDate(), QDate(2001, 3, 1)), "");

  // Two results come from one call: the return value loses inner spaces and line breaks as well,
  // while the argument is changed in place and loses just its outer blanks. The argument therefore
  // has to be a variable, and a caller reading it afterwards still finds the inner CR LF.
  QString payment = QStringLiteral("  已 处\r\n置 完毕  ");
  EXPECT_EQ(Strip_Blanks(payment), "已处置完毕");
  EXPECT_EQ(payment, QStringLiteral("已 处\r\n置 完毕"));  // the caller's text comes back trimmed
}

// The unit text starts with the six-digit authority code. That code is bound as a parameter and
// compared with the first six characters of the licence number, so the unit's name plays no part
// in the selection.
TEST(RightsListCellsTest, SelectionBindsTheAuthorityCode) {
  const RightsQuery own = rightsQuery(RightsKind::Registration, true, QStringLiteral("430000 湖南省"));
  EXPECT_TRUE(own.sql.contains("from 采矿申请登记 where 项目类型>1000 and left(许可证号, 6)=?"));
  EXPECT_EQ(own.params, QVariantList{QStringLiteral("430000")});
  EXPECT_TRUE(own.sql.contains("order by 有效期起"));
  // Without the level flag there is no placeholder in the statement, so the parameter list must be
  // empty too; the two have to change together.
  EXPECT_TRUE(rightsQuery(RightsKind::Registration, false, QStringLiteral("430000 湖南省")).params.isEmpty());
  // The delineations take no level condition.
  const RightsQuery delineation = rightsQuery(RightsKind::Delineation, true, QStringLiteral("430000 湖南省"));
  // The flag is passed as true here. Finding the type condition directly followed by "order by"
  // shows that nothing was added between them.
  EXPECT_TRUE(delineation.sql.contains("from 划定矿区范围 where 项目类型>1000 order by"));
  EXPECT_TRUE(delineation.params.isEmpty());
  // Register kind 0 is treated like 1, so a parameter holding 0 still opens the registrations.
  EXPECT_EQ(rightsKindOf(0), RightsKind::Registration);
  EXPECT_EQ(rightsKindOf(1), RightsKind::Registration);
  EXPECT_EQ(rightsKindOf(2), RightsKind::Delineation);
}

TEST(RightsListPagesTest, PageCountsForTheRowsOfAList) {
  // The first page holds 22 rows and each further page 24, because the title takes room on the
  // first. So 46 rows fill two pages (22 + 24) and the 47th opens a third; for 100000 rows, 99978
  // / 24 rounds up to 4166, plus the first page makes 4167. An empty list still has one page.
  const int cases[][2] = {{0, 1},  {1, 1},  {21, 1}, {22, 1}, {23, 2},
                          {46, 2}, {47, 3}, {70, 3}, {71, 4}, {100000, 4167}};
  for (const auto& c : cases) EXPECT_EQ(rightsPageCount(c[0]), c[1]) << c[0];
}

// The unit and the cut-off date are filled in by the shared initialiser; the title depends on the
// kind and is set afterwards. The unit text carries a code in front and a blank behind, and the
// title line checked below shows neither.
ListSet defaultSet(RightsKind kind) {
  ListSet set;
  initRightsListSet(set, QStringLiteral("430000 湖南省国土资源厅 "), QDate(2024, 6, 30));
  set.title = rightsListTitle(kind);
  return set;
}

TEST(RightsListPagesTest, EmptyFirstPageOfEachKindAndPaper) {
  const ListDocument a3 = emptyRightsDocument(RightsKind::Registration, rightsPaper(2),
                                              defaultSet(RightsKind::Registration), QDate(2024, 7, 5));
  EXPECT_EQ(a3.pageWidth, 23808);
  EXPECT_EQ(a3.pageHeight, 16834);
  ASSERT_EQ(a3.pages.size(), 1);
  const ListPage& page = a3.pages.first();
  ASSERT_EQ(page.head.rows(), 1);
  // The grid has 20 columns for both kinds. A kind that needs fewer leaves the rest without
  // heading and with width 0, so code that fills rows can count on the same number of cells.
  ASSERT_EQ(page.head.cols(), 20);
  ASSERT_EQ(page.body.rows(), 22);
  EXPECT_EQ(page.head.text(0, 1), "许可证号");
  EXPECT_EQ(page.head.text(0, 7), QStringLiteral("有效期起～") + kRightsListCr + QStringLiteral("有效期止"));
  EXPECT_EQ(page.head.text(0, 19), "");
  // Sizes are in twips, 1440 to the inch: 9 / 25.4 × 1440 = 510.2, rounded to 510. The 50 mm
  // column gives 2834.6 and becomes 2835, so the value is rounded and not cut off.
  EXPECT_EQ(page.head.colWidth(0), 510);   // 9 mm
  EXPECT_EQ(page.head.colWidth(2), 2835);  // 50 mm
  EXPECT_EQ(page.head.colWidth(19), 0);
  // Head and body are separate grids, so their column widths must agree or the headings would no
  // longer stand over their columns.
  EXPECT_EQ(page.body.colWidth(2), 2835);
  EXPECT_EQ(page.head.rowHeight(0), 624);   // 11 mm
  EXPECT_EQ(page.body.rowHeight(21), 567);  // 10 mm
  EXPECT_TRUE(page.head.font.bold);
  EXPECT_FALSE(page.body.font.bold);
  EXPECT_EQ(page.body.colAlignment(2), sheets::LeftCentre);  // 矿山名称
  EXPECT_EQ(page.body.colAlignment(1), sheets::CentreCentre);
  for (int r = 0; r < page.body.rows(); ++r)
    for (int c = 0; c < page.body.cols(); ++c) EXPECT_EQ(page.body.text(r, c), "");
  // The title over the three columns of the whole width (392 mm), and the line below it.
  EXPECT_TRUE(a3.title.mergeRow(0));
  // Row 0 holds the same title in all three cells and is merged across them. Row 1 must stay
  // unmerged, since its cells hold three different texts: unit, cut-off date and filling date.
  EXPECT_FALSE(a3.title.mergeRow(1));
  EXPECT_EQ(a3.title.colWidth(0), 7408);  // 392 mm ÷ 3
  for (int c = 0; c < 3; ++c) EXPECT_EQ(a3.title.text(0, c), "矿 产 资 源 开 采 登 记 矿 权 清 单");
  EXPECT_EQ(a3.title.text(1, 0), "填报单位: 湖南省国土资源厅");
  // The two dates come from different places: the cut-off date from the list set, 30 June, and the
  // filling date from the last argument, 5 July. Different values keep a mix-up from passing
  // unnoticed.
  EXPECT_EQ(a3.title.text(1, 1), "截止至2024年6月30日");
  EXPECT_EQ(a3.title.text(1, 2), "填报日期:2024年7月5日");
  EXPECT_EQ(a3.title.cellFont(0, 0).name, "黑体");
  EXPECT_EQ(a3.title.cellFont(0, 0).size, 22);
  EXPECT_EQ(a3.title.cellFont(1, 2).size, 10);
  EXPECT_EQ(a3.title.cellAlignment(1, 2), sheets::RightCentre);

  // A4 is the same layout at 0.7; the delineations use 12 columns, the rest are empty and 0 wide.
  const ListDocument a4 = emptyRightsDocument(RightsKind::Delineation, rightsPaper(1),
                                              defaultSet(RightsKind::Delineation), QDate(2024, 7, 5));
  EXPECT_EQ(a4.pageWidth, 16832);
  const sheets::SheetGrid& head = a4.pages.first().head;
  EXPECT_EQ(head.text(0, 1), "矿区名称");
  // The factor is applied to the size in twips: 510.2 × 0.7 = 357.1, which gives 357.
  EXPECT_EQ(head.colWidth(0), 357);  // 9 mm × 0.7
  for (int c = 12; c < 20; ++c) {
    EXPECT_EQ(head.colWidth(c), 0) << c;
    EXPECT_EQ(head.text(0, c), "") << c;
  }
  EXPECT_FLOAT_EQ(head.font.size, 9 * 0.7f);
  EXPECT_EQ(a4.pages.first().body.colAlignment(4), sheets::LeftCentre);  // 电话
  EXPECT_EQ(a4.pages.first().body.colAlignment(5), sheets::CentreCentre);
  EXPECT_EQ(a4.title.text(0, 0), "划 定 矿 区 范 围 矿 权 清 单");
  EXPECT_EQ(paperSizeText(rightsPaper(2)), "420×297mm");
  EXPECT_EQ(paperSizeText(rightsPaper(1)), "297×210mm");
  // A paper code other than the two known ones falls back to A3.
  EXPECT_EQ(paperSizeText(rightsPaper(7)), "420×297mm");
}

TEST(RightsListPagesTest, RowsRunOnAcrossPagesAndPagesStandAtTheMargins) {
  const ListSet set = defaultSet(RightsKind::Registration);
  ListDocument doc = emptyRightsDocument(RightsKind::Registration, rightsPaper(2), set, QDate(2024, 7, 5));
  // The filler works on the document it is given and appends pages to it as rows arrive, so the
  // page count can be read from the document straight after the last row.
  RightsPageFiller filler(doc);
  // 47 rows are 22 + 24 + 1, the smallest number that reaches a third page. The rows bring two
  // cells for a grid of 20 columns, so short rows are accepted.
  for (int n = 1; n <= 47; ++n) filler.append(QStringList{QString::number(n), QStringLiteral("L%1").arg(n)});
  ASSERT_EQ(doc.pages.size(), 3);
  EXPECT_EQ(doc.pages[0].body.rows(), 22);
  EXPECT_EQ(doc.pages[1].body.rows(), 24);
  // Row 23 does not exist on the first page; the two extra rows of a further page must get the
  // same 10 mm height as the others.
  EXPECT_EQ(doc.pages[1].body.rowHeight(23), 567);
  EXPECT_EQ(doc.pages[0].body.text(21, 0), "22");
  EXPECT_EQ(doc.pages[1].body.text(0, 0), "23");
  EXPECT_EQ(doc.pages[1].body.text(23, 1), "L46");
  EXPECT_EQ(doc.pages[2].body.text(0, 0), "47");
  EXPECT_EQ(doc.pages[2].body.text(1, 0), "");
  // A page added while filling needs its own headings and column alignments, just like the first
  // one.
  EXPECT_EQ(doc.pages[2].head.text(0, 1), "许可证号");
  EXPECT_EQ(doc.pages[2].body.colAlignment(2), sheets::LeftCentre);

  // A3: the title at the margins (1.5 cm = 850 twips), the headings 80 twips below it; further pages
  // 0.5 cm higher. A4: the same at 0.7.
  placePages(doc, set, 1.0f);
  EXPECT_DOUBLE_EQ(doc.title.top, 850);
  EXPECT_DOUBLE_EQ(doc.title.left, 850);
  // The first terms are the margin and the title's height, 680 + 227 - 15 = 892, followed by the
  // gap of 80. The headings of page one therefore start at 850 + 892 + 80 = 1822, and the body
  // starts where the 624 high heading row ends.
  EXPECT_DOUBLE_EQ(doc.pages[0].head.top, 850 + 680 + 227 - 15 + 80);
  EXPECT_DOUBLE_EQ(doc.pages[0].body.top, doc.pages[0].head.top + 624);
  // Further pages have no title above them, so their headings start at 1 cm (567 twips) instead of
  // 1.5 cm.
  EXPECT_DOUBLE_EQ(doc.pages[1].head.top, 567);
  EXPECT_DOUBLE_EQ(doc.pages[2].body.top, 567 + 624);
  EXPECT_DOUBLE_EQ(doc.pages[2].body.left, 850);
  placePage(doc, 1, set, 0.7f);
  // 0.7 passed as a float is not exact, so the scaled positions are compared with a tolerance and
  // not for equality.
  EXPECT_NEAR(doc.pages[1].head.top, 567 * 0.7, 1e-3);
  EXPECT_NEAR(doc.pages[1].head.left, 850 * 0.7, 1e-3);
}

// A long 申请人 is not shrunk until it cannot be read: its row grows to hold its lines at the body's
// font, and the page gives up rows at its end to keep its height.
TEST(RightsListPagesTest, ARowGrowsToHoldALongHolderAndThePageKeepsItsHeight) {
  const ListSet set = defaultSet(RightsKind::Registration);
  ListDocument doc = emptyRightsDocument(RightsKind::Registration, rightsPaper(2), set, QDate(2024, 7, 5));
  // Row and page height are taken before filling, because filling changes the row heights that
  // they serve as the measure for.
  const qint32 row = doc.pages.first().body.rowHeight(0);
  const qint32 page = doc.pages.first().body.height();
  RightsPageFiller filler(doc);
  const QString holder = QString(60, QChar(u'矿'));
  for (int n = 1; n <= 22; ++n) filler.append(QStringList{QString::number(n), QStringLiteral("L%1").arg(n), holder});
  const sheets::SheetGrid& first = doc.pages.first().body;
  EXPECT_GT(first.rowHeight(0), row);
  // 22 ordinary rows would fill the first page exactly. With grown rows it must hold fewer while
  // staying within the old height, and what no longer fits must move to a second page.
  EXPECT_LT(first.rows(), 22);
  EXPECT_LE(first.height(), page);
  EXPECT_GT(doc.pages.size(), 1);
  // Every row placed once, in order, across the pages.
  QStringList numbers;
  // Rows that were not filled have an empty first cell and are skipped. The count shows that no
  // row was lost or repeated where a page gave up rows, and the last number that the order held at
  // the end.
  for (const ListPage& p : doc.pages)
    for (int r = 0; r < p.body.rows(); ++r)
      if (!p.body.text(r, 0).isEmpty()) numbers << p.body.text(r, 0);
  EXPECT_EQ(numbers.size(), 22);
  EXPECT_EQ(numbers.last(), "22");
}

// --- The register on each engine ---

class RightsListDbTest : public editingtest::EditingDatabaseTest {
 protected:
  // A skip or a fatal failure in the base class returns from that function alone, so it has to be
  // asked for here before the fixture goes on.
  void SetUp() override {
    EditingDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    session.gUnitCode = QStringLiteral("430000 湖南省");
    session.gMineralCache = {{1, 10100, QStringLiteral("金")}};
    // A dictionary entry is a category, a code and a text; code 0 carries the name of the category
    // itself. The fixture stores 3 for 经济类型 and 1 for 采矿权取得方式, which resolve to 私营企业 and 申请在先.
    session.gDicCache = {{5, 0, QStringLiteral("经济类型")},
                         {5, 3, QStringLiteral("私营企业")},
                         {6, 0, QStringLiteral("采矿权取得方式")},
                         {6, 1, QStringLiteral("申请在先")}};
  }

  // Extra columns and values are matched by position, so both lists must have the same length and
  // order. A failed assertion leaves just this helper, and the calling test runs on.
  void addRegistration(int serial, const QString& licence, int type, const QVariant& from, const QVariant& to,
                       const QStringList& columns = {}, const QVariantList& values = {}) {
    ASSERT_TRUE(c().insertRow(editingtest::kRegister,
                              QStringList{"申请序号", "许可证号", "项目类型", "有效期起", "有效期止"} + columns,
                              QVariantList{serial, licence, type, from, to} + values)
                    .ok);
  }
  // Six registrations of which five are listed: serial 5 has type 20, below the limit of 1000.
  // Four of the five belong to authority 430000. The starting dates of the listed ones rise with
  // the serial, which fixes the expected order.
  void addFixture() {
    addRegistration(
        1, "4300000110001", 1010, QDate(2001, 3, 1), QDate(2011, 3, 1),
        {"矿山名称", "申请人", "开采主矿种", "矿区面积", "有效期限", "经济类型", "总储量", "采矿权取得方式",
         "勘查许可证号", "价款处置", "价款处置方式", "设计年限", "设计规模", "开采方式"},
        {"甲矿", "甲公司", 10100, 12.5, "10年", 3, 12, 1, "T001", " 已 处\r\n置 ", "一次性缴纳", 8, 1.234, "露天"});
    // The way of acquisition as the registration screens store it: the entry's words, not its code.
    addRegistration(2, "4300000220002", 1020, QDate(2002, 1, 1), QVariant(QMetaType(QMetaType::QDate)),
                    {"采矿权取得方式", "价款处置", "价款处置方式"}, {"协议出让", "分期缴纳", ""});
    addRegistration(3, "4310000330003", 1030, QDate(2003, 1, 1), QDate(2033, 1, 1));  // another authority
    addRegistration(4, "430000'909004", 1090, QDate(2004, 1, 1), QDate(2034, 1, 1));
    addRegistration(5, "", 20, QDate(2000, 1, 1), QDate(2030, 1, 1));  // pending: not listed
    // A licence holding a quote finds its change registration like any other.
    addRegistration(6, "430000'206006", 1020, QDate(2005, 1, 1), QDate(2035, 1, 1));
    addRight(editingtest::kChange, 1, "4300000220002", 1020, {"原许可证号"}, {"4300009910001"});
    addRight(editingtest::kChange, 2, "430000'206006", 1020, {"原许可证号"}, {"430000'105005"});
    // This extension belongs to a licence that is not in the register. Serial 3 is an extension as
    // well but finds no entry of its own, so it must show "-" and not this former licence.
    addRight(editingtest::kExtension, 1, "4300009930009", 1030, {"原许可证号"}, {"4300009910009"});
  }

  // The rows of a list that is read whole.
  QList<QStringList> read(RightsKind kind, bool ownOnly) {
    // The reader hands over rows one at a time through the callback, and its own count must match
    // what was handed over. The function returns a value, so it can use EXPECT but not ASSERT,
    // which needs a void function.
    QList<QStringList> rows;
    const RightsReadResult r =
        readRightsRows(c(), session, kind, ownOnly, [&rows](const QStringList& cells) { rows << cells; });
    EXPECT_TRUE(r.result.ok) << r.result.message.toStdString();
    EXPECT_EQ(r.rows, rows.size());
    return rows;
  }

  forms::ShellSession session;
};

TEST_P(RightsListDbTest, RegistrationsUpToTheCutOffWithTheirFormerLicences) {
  addFixture();
  const QList<QStringList> rows = read(RightsKind::Registration, false);
  ASSERT_EQ(rows.size(), 5);
  for (const QStringList& row : rows) ASSERT_EQ(row.size(), 20);
  // Ordered by 有效期起; expired rights are listed too.
  const QStringList first = rows.at(0);
  // Codes for mineral, economic type and way of acquisition appear as words, 1.234 as 1.23, and
  // the payment text without its blanks and line break. Cells 18 and 19 have no content for this
  // kind and pad the row to the grid's 20 columns.
  const QStringList expected{"1",        "4300000110001",
                             "甲矿",     "甲公司",
                             "金",       "12.5",
                             "10年",     QStringLiteral("2001.03.01～") + kRightsListCr + QStringLiteral("2011.03.01"),
                             "私营企业", "12",
                             "申请在先", "T001",
                             "已处置",   "新立",
                             "-",        "8",
                             "1.23",     "露天",
                             "",         ""};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(rows.at(1).mid(0, 2), (QStringList{"2", "4300000220002"}));
  EXPECT_EQ(rows.at(1).at(7), "");  // no end of validity: no span
  EXPECT_EQ(rows.at(1).at(13), "变更");
  EXPECT_EQ(rows.at(1).at(14), "4300009910001");
  EXPECT_EQ(rows.at(1).at(4), "未知");  // no mineral
  EXPECT_EQ(rows.at(1).at(10), "协议出让");
  EXPECT_EQ(rows.at(1).at(12), "分期缴纳");
  EXPECT_EQ(rows.at(2).at(10), "");  // neither a code nor words
  EXPECT_EQ(rows.at(2).at(13), "延续");
  EXPECT_EQ(rows.at(2).at(14), "-");  // no extension registration of the licence
  EXPECT_EQ(rows.at(3).at(13), "未知");
  EXPECT_EQ(rows.at(3).at(14), "-");
  EXPECT_EQ(rows.at(4).at(1), "430000'206006");
  // The former licence is looked up by a licence number with a quote in it. If the number were
  // pasted into the statement, the quote would end the literal early and this row would fail.
  EXPECT_EQ(rows.at(4).at(14), "430000'105005");

  // Only the authority's own licences with the level flag.
  const QList<QStringList> own = read(RightsKind::Registration, true);
  QStringList licences;
  for (const QStringList& row : own) licences << row.at(1);
  EXPECT_EQ(licences, (QStringList{"4300000110001", "4300000220002", "430000'909004", "430000'206006"}));
  // The first cell is a running number over the listed rows, not the serial: serial 4 is third
  // here because serial 3 belongs to another authority.
  EXPECT_EQ(own.at(2).at(0), "3");
}

TEST_P(RightsListDbTest, TheBuildCountsItsRowsFirstAndReportsEachOne) {
  addFixture();
  for (const bool ownOnly : {false, true}) {
    ListSet set;
    ListDocument doc = emptyRightsDocument(RightsKind::Registration, rightsPaper(2), set, QDate(2024, 1, 1));
    QList<QPair<int, int>> steps;
    const RightsReadResult read = buildRightsList(c(), session, RightsKind::Registration, ownOnly, set, 1.0f, doc,
                                                  [&steps](int done, int total) { steps << qMakePair(done, total); });
    ASSERT_TRUE(read.result.ok) << read.result.message.toStdString();
    // The total has to follow the same conditions as the reading. With the flag set, licence
    // 4310000330003 drops out and four rows remain of the five.
    const int n = ownOnly ? 4 : 5;
    ASSERT_EQ(read.rows, n);
    // Progress starts with a call for 0 rows done, followed by one per row: (0, 5), (1, 5) up to
    // (5, 5), which makes six calls for five rows.
    ASSERT_EQ(steps.size(), n + 1);
    for (int k = 0; k <= n; ++k) EXPECT_EQ(steps.at(k), qMakePair(k, n)) << ownOnly;
  }
}

TEST_P(RightsListDbTest, ABuildThatCannotCountItsRowsSaysWhyAndReportsNone) {
  ASSERT_TRUE(
      c().execute(QStringLiteral("alter table %1 rename column 项目类型 to 旧类型").arg(editingtest::kRegister)).ok);
  ListSet set;
  ListDocument doc = emptyRightsDocument(RightsKind::Registration, rightsPaper(2), set, QDate(2024, 1, 1));
  // The selection filters on 项目类型, so with the column renamed the count itself fails. Not even the
  // call with 0 done may come then, since there is no total to report.
  int steps = 0;
  const RightsReadResult read =
      buildRightsList(c(), session, RightsKind::Registration, false, set, 1.0f, doc, [&steps](int, int) { ++steps; });
  EXPECT_FALSE(read.result.ok);
  EXPECT_FALSE(read.result.message.isEmpty());
  EXPECT_EQ(steps, 0);
}

TEST_P(RightsListDbTest, DelineationsIgnoreTheLevelFlag) {
  const QStringList columns{"申请序号",   "项目类型", "矿区名称", "申请人",   "地址",     "电话",    "邮编",
                            "开采主矿种", "矿区面积", "保留期限", "有效期起", "有效期止", "规划规模"};
  ASSERT_TRUE(c().insertRow("划定矿区范围", columns,
                            {1, 1010, "乙矿区", "乙公司", "长沙", "0731", "410000", 10100, 3, "3年", QDate(2010, 5, 1),
                             QDate(2013, 5, 1), 7.5})
                  .ok);
  ASSERT_TRUE(c().insertRow("划定矿区范围", {"申请序号", "项目类型", "矿区名称", "有效期起"},
                            {2, 1010, "丙矿区", QDate(2009, 1, 1)})
                  .ok);
  // Type 10 lies below the limit of 1000, so this area must stay out of the list although it is in
  // the register.
  ASSERT_TRUE(c().insertRow("划定矿区范围", {"申请序号", "项目类型", "矿区名称"}, {3, 10, "受理中"}).ok);
  const QList<QStringList> rows = read(RightsKind::Delineation, true);
  ASSERT_EQ(rows.size(), 2);
  // The second record inserted starts in 2009 and the first in 2010, so the order follows 有效期起 and
  // not the serial; the running number is given after sorting.
  EXPECT_EQ(rows.at(0).mid(0, 2), (QStringList{"1", "丙矿区"}));
  EXPECT_EQ(rows.at(0).at(9), "");
  const QStringList expected{"2",      "乙矿区",
                             "乙公司", "长沙",
                             "0731",   "410000",
                             "金",     "3",
                             "3年",    QStringLiteral("2010.05.01～") + kRightsListCr + QStringLiteral("2013.05.01"),
                             "7.5",    "",
                             "",       "",
                             "",       "",
                             "",       "",
                             "",       ""};
  EXPECT_EQ(rows.at(1), expected);
}

TEST_P(RightsListDbTest, AFailedSelectionIsReported) {
  ASSERT_TRUE(c().execute("alter table 采矿延续登记 drop column 原许可证号").ok);
  // The register is empty here, so a successful reading would also hand over no rows. The failed
  // result is what tells a broken selection from an empty list.
  int handed = 0;
  const RightsReadResult r =
      readRightsRows(c(), session, RightsKind::Registration, false, [&handed](const QStringList&) { ++handed; });
  EXPECT_FALSE(r.result.ok);
  EXPECT_EQ(r.rows, 0);
  EXPECT_EQ(handed, 0);
}

// --- The window ---

class RightsWindowTest : public RightsListDbTest {
 protected:
  void SetUp() override {
    RightsListDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The window reads the program state and not the session used by the reading tests, so the
    // unit and the mineral names have to be copied over.
    state.gUnitCode = session.gUnitCode;
    state.gMineralCache = session.gMineralCache;
    // Entry 3 is the one the window takes its kind, paper and cut-off date from. Output page 2
    // stands for A3. Tests that want other values change them before open(), because the window
    // already shows them once it is built.
    checks.gCheckPara[3].registerKind = 1;
    checks.gCheckPara[3].outputPage = 2;
    checks.gCheckPara[3].cutOffDate = QDate(2024, 6, 30);
  }
  void TearDown() override {
    // The window goes first because it works on the connection held by the state. The connection
    // then returns to the fixture, so that the base class finds it where it left it for its own
    // cleaning up.
    window.reset();
    if (state.gMainConn) conn = std::move(state.gMainConn);
    RightsListDbTest::TearDown();
  }
  DC_List& open() {
    // The plain pointer must be taken before the move, which leaves conn empty. The state owns the
    // connection from here until TearDown takes it back.
    borrowed = conn.get();
    state.gMainConn = std::move(conn);
    window = std::make_unique<DC_List>(state, checks, lists);
    return *window;
  }
  // Each right starts one day after the one before, so the order by 有效期起 equals the order of n,
  // and the row numbered 47 is the last one added. The number is padded to five digits: n = 7
  // gives 4300002000007.
  void addRights(int count) {
    db::Transaction t(c());
    for (int n = 1; n <= count; ++n)
      addRegistration(n, QStringLiteral("43000020%1").arg(n, 5, 10, QChar('0')), 1010, QDate(2000, 1, 1).addDays(n),
                      QDate(2030, 1, 1));
    ASSERT_TRUE(t.commit().ok);
  }
  bool enabled(const char* key) { return window->action(QString::fromLatin1(key))->isEnabled(); }

  VeridaneState state;
  CheckState checks;
  ListState lists;
  ScriptedMessages::Guard messages;
  // Declared after the state objects it is built over, so it would be destroyed before them even
  // without the reset in TearDown.
  std::unique_ptr<DC_List> window;
};

TEST_P(RightsWindowTest, OpensOnAnEmptyPageAndPagesThroughTheBuiltList) {
  addRights(47);
  DC_List& list = open();
  // No printer: said once, and printing is off.
  EXPECT_TRUE(messages.messages.texts().contains("没有安装任何打印机，只能进行浏览操作..."));
  EXPECT_FALSE(enabled("PRINT"));
  EXPECT_EQ(list.panelText(1), "可生成矿权上报清单...");
  EXPECT_EQ(list.panelText(2), "截止日期:2024年6月30日");
  EXPECT_EQ(list.panelText(3), "420×297mm");
  EXPECT_EQ(list.document().pages.size(), 1);
  EXPECT_EQ(list.document().title.text(0, 0), "矿 产 资 源 开 采 登 记 矿 权 清 单");
  EXPECT_EQ(lists.set(ListKind::RightsList).subTitle, "截止至2024年6月30日");
  // Before a list is built there is nothing to save and just the one empty page, so saving and all
  // four paging commands are off.
  for (const char* key : {"SAVE", "PAGE_STA", "PAGE_END", "PAGE_UP", "PAGE_DN"}) EXPECT_FALSE(enabled(key)) << key;

  list.click("RUN");
  ASSERT_EQ(list.document().pages.size(), 3);
  EXPECT_EQ(lists.page.pageCount, 3);
  // The print range counts pages from 1, while curPage counts from 0: after the build the range is
  // 1 to 3 and the current page is 0.
  EXPECT_EQ(lists.page.printFrom, 1);
  EXPECT_EQ(lists.page.printTo, 3);
  EXPECT_EQ(list.document().pages[2].body.text(0, 0), "47");
  EXPECT_EQ(list.panelText(1), "浏览清单第1页(共3页)...");
  EXPECT_TRUE(enabled("SAVE"));
  EXPECT_FALSE(enabled("PAGE_STA"));
  EXPECT_FALSE(enabled("PAGE_UP"));
  EXPECT_TRUE(enabled("PAGE_END"));
  EXPECT_TRUE(enabled("PAGE_DN"));

  list.click("PAGE_DN");
  EXPECT_EQ(lists.page.curPage, 1);
  for (const char* key : {"PAGE_STA", "PAGE_END", "PAGE_UP", "PAGE_DN"}) EXPECT_TRUE(enabled(key)) << key;
  // The panel text has two wordings: with brackets after a build, and without them after paging.
  EXPECT_EQ(list.panelText(1), "浏览清单第2页共3页...");
  list.click("PAGE_END");
  EXPECT_EQ(lists.page.curPage, 2);
  EXPECT_FALSE(enabled("PAGE_END"));
  EXPECT_FALSE(enabled("PAGE_DN"));
  EXPECT_TRUE(enabled("PAGE_UP"));

  // A reset has to undo all that the build set: pages, current page, print range and the commands.
  // A print range left at 3 would point beyond the single empty page.
  list.click("RESET");
  EXPECT_EQ(list.document().pages.size(), 1);
  EXPECT_EQ(lists.page.pageCount, 1);
  EXPECT_EQ(lists.page.curPage, 0);
  EXPECT_EQ(lists.page.printTo, 1);
  EXPECT_EQ(list.document().pages[0].body.text(0, 0), "");
  EXPECT_EQ(list.panelText(1), "可生成矿权清单...");
  EXPECT_FALSE(enabled("SAVE"));
}

TEST_P(RightsWindowTest, NothingSelectedLeavesTheEmptyPage) {
  checks.gCheckPara[3].registerKind = 2;  // no delineation in the register
  checks.gCheckPara[3].outputPage = 1;
  DC_List& list = open();
  EXPECT_EQ(list.kind(), RightsKind::Delineation);
  EXPECT_EQ(list.panelText(3), "297×210mm");
  EXPECT_EQ(list.document().title.text(0, 0), "划 定 矿 区 范 围 矿 权 清 单");
  list.click("RUN");
  EXPECT_TRUE(messages.messages.texts().contains("未找到有效矿权..."));
  EXPECT_EQ(list.document().pages.size(), 1);
  EXPECT_EQ(lists.page.pageCount, 1);
  EXPECT_FALSE(enabled("SAVE"));
  EXPECT_FALSE(enabled("PAGE_DN"));
  // The panel speaks of page 1 of 1 even with nothing found, so it is the disabled commands that
  // show there is no list.
  EXPECT_EQ(list.panelText(1), "浏览清单第1页(共1页)...");
}

TEST_P(RightsWindowTest, AFailedSelectionIsShownAndLeavesTheEmptyPage) {
  addFixture();
  ASSERT_TRUE(c().execute("alter table 采矿变更登记 drop column 原许可证号").ok);
  DC_List& list = open();
  // Opening without a printer already shows a message, so the count is taken after open() and the
  // failed build must add exactly one more.
  const int before = int(messages.messages.shown.size());
  list.click("RUN");
  ASSERT_EQ(int(messages.messages.shown.size()), before + 1);
  EXPECT_EQ(messages.messages.shown.last().title, "Error");
  EXPECT_EQ(list.document().pages.size(), 1);
  EXPECT_EQ(list.document().pages[0].body.text(0, 0), "");
  EXPECT_FALSE(enabled("SAVE"));
}

// A printer that only takes A4 paper.
class A4Printer : public printing::ProgramPrinter {
 public:
  A4Printer()
      : ProgramPrinter(std::make_unique<printing::FixedPrinterCatalog>(
            QList<printing::PrinterInfo>{{QStringLiteral("PDF"), QStringLiteral("PDF"), QString()}},
            QStringLiteral("PDF"))) {
    ProgramPrinter::setPaperSize(printing::PaperA4);
  }
  // Any code but A4 is refused before the base class sees it, so the A4 setting made in the
  // constructor stays in force after a refused request for A3.
  bool setPaperSize(int paperCode) override {
    return paperCode == printing::PaperA4 && ProgramPrinter::setPaperSize(paperCode);
  }
};

TEST_P(RightsWindowTest, AnA3ListOnA4PaperAsksAndThenRefusesToPrint) {
  // The printer count has to be set before the window opens. At zero, printing would be off and
  // the message about the missing printer would stand first in the texts compared below.
  state.gPrinterCount = 1;
  A4Printer printer;
  printer.setPdfOutput(dir.filePath("list.pdf"));
  DC_List& list = open();
  list.setPrinter(&printer);
  ASSERT_TRUE(enabled("PRINT"));
  const QString question = QStringLiteral("打印设置错误，应为[A3横向],是否继续?");
  const QString tooLarge = QStringLiteral("打印内容超过打印页面设置大小...");

  // Answers are queued before the click, since the question is answered while the click is still
  // being handled. After No the command ends without a further message.
  messages.messages.answers.push_back(ui::MsgAnswer::No);
  list.click("PRINT");
  EXPECT_EQ(messages.messages.texts(), QStringList{question});

  messages.messages.answers.push_back(ui::MsgAnswer::Yes);
  list.click("PRINT");
  // The texts accumulate over both attempts: one question from the first, then the question and
  // the refusal from the second. Answering Yes accepts the wrong setting but does not get around
  // the size check, so no file appears.
  EXPECT_EQ(messages.messages.texts(), (QStringList{question, question, tooLarge}));
  EXPECT_FALSE(QFile::exists(dir.filePath("list.pdf")));
  EXPECT_EQ(list.panelText(1), "可生成矿权上报清单...");
}

TEST(RightsListCommandsTest, TheReportItemsOpenTheirListAndHideTheMainBarsUntilItCloses) {
  ScriptedMessages::Guard messages;
  VeridaneState state;
  CheckState checks;
  ListState lists;
  DCMain main(state);
  registerRightsListCommands(main, state, checks, lists);
  QToolBar* toolbar = main.findChild<QToolBar*>("Toolbar1");
  ASSERT_NE(toolbar, nullptr);
  const struct {
    const char* key;
    RightsKind kind;
  } items[] = {{"REPORT", RightsKind::Registration}, {"REPORT2", RightsKind::Delineation}};
  // Both items run in the same main window one after the other, so the second round also shows
  // that closing the first list left the window ready for use.
  for (const auto& item : items) {
    QAction* entry = main.action(QString::fromLatin1(item.key));
    ASSERT_TRUE(entry->isEnabled()) << item.key;
    entry->trigger();
    QMdiSubWindow* frame = main.mdiArea()->subWindowList().value(0);
    ASSERT_NE(frame, nullptr) << item.key;
    auto* list = qobject_cast<DC_List*>(frame->widget());
    ASSERT_NE(list, nullptr) << item.key;
    EXPECT_EQ(state.gWorkMode, 3);
    EXPECT_EQ(list->kind(), item.kind) << item.key;
    EXPECT_EQ(list->windowTitle(), "矿权清单");
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    // The main window is not shown in this test, so isVisible() would be false in any case.
    // isHidden() tells whether the bar itself was hidden.
    EXPECT_TRUE(toolbar->isHidden());
    EXPECT_TRUE(main.statusBar()->isHidden());
    list->click("QUIT");
    // Closing may leave the widgets to be deleted later, and no event loop runs in the test.
    // Sending the pending deletions by hand lets the frame disappear before the checks that
    // follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty()) << item.key;
    EXPECT_FALSE(toolbar->isHidden()) << item.key;
  }
}

// Both suites share the engines and the naming. The window fixture derives from the database
// fixture but is a suite of its own, so it needs its own instantiation or its tests would not run.
const auto kEngines = ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL);
const auto engineNames = [](const auto& info) { return engineName(info.param).toStdString(); };
INSTANTIATE_TEST_SUITE_P(Engines, RightsListDbTest, kEngines, engineNames);
INSTANTIATE_TEST_SUITE_P(Engines, RightsWindowTest, kEngines, engineNames);

}  // namespace
