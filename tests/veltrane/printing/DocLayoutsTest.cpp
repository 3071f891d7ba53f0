// The layout database the build makes: the seventeen layouts under their numbers and names, the
// letterhead box of each letter, and the list cells the documents' paging relies on.
#include "common/core/db/Connection.h"
#include "support/Reads.h"
#include "support/TempProgramFolder.h"
#include "veltrane/printing/LayoutDatabase.h"
#include "veltrane/printing/ReportEngine.h"

#include <gtest/gtest.h>
#include <map>

using namespace report;

namespace {

struct LayoutFixture {
  LayoutFixture() {
    ready = folder.copyStaged(LayoutDatabaseName()) && bool(layouts.openFile(folder.filePath(LayoutDatabaseName())));
  }
  TempProgramFolder folder;
  db::Connection layouts;
  bool ready = false;

  bool load(ReportEngine& engine, qint32 id) {
    engine.reportId = id;
    return engine.LoadReport(layouts).ok();
  }
};

/// List cells of the loaded layout by grid column: the rows they stand in.
std::map<int, std::vector<int>> listCells(const ReportEngine& e) {
  std::map<int, std::vector<int>> out;
  for (int c = 1; c <= e.header.fColS; ++c)
    for (int r = 1; r <= e.header.fRowS; ++r) {
      const ReportCell& cell = e.reportCells.at(c, r);
      if (cell.fSourceType == SourceValueCode && cell.fText.startsWith(QLatin1Char('L'))) out[c].push_back(r);
    }
  return out;
}

std::vector<int> rows(int from, int to) {
  std::vector<int> v;
  for (int r = from; r <= to; ++r) v.push_back(r);
  return v;
}

}  // namespace

TEST(DocLayouts, TheCatalogueHoldsEveryLayoutUnderItsNumberAndName) {
  LayoutFixture f;
  ASSERT_TRUE(f.ready);
  const std::map<int, QString> catalogue = {{1, "划定矿区范围审批责任表"},
                                            {2, "划定矿区范围批复"},
                                            {3, "采矿权申请登记审批责任表"},
                                            {7, "准予办理Veltrane"},
                                            {8, "不予办理Veltrane"},
                                            {9, "颁发采矿许可证通知"},
                                            {10, "采矿许可证"},
                                            {11, "坐标列表"},
                                            {12, "采矿许可证（副）"},
                                            {13, "收费通知单"},
                                            {14, "缴纳使用费通知"},
                                            {15, "催缴使用费通知"},
                                            {16, "采矿许可证到期通知"},
                                            {17, "处罚决定书"},
                                            {18, "采矿许可证（副2）"},
                                            {20, "采矿权转让批复"},
                                            {21, "采矿权转让审批责任表"}};
  const db::Recordset all =
      readRows(f.layouts.query(QStringLiteral("select ID, fReportNote from tReport order by ID")));
  ASSERT_EQ(all.rowCount(), int(catalogue.size()));
  for (const db::Record& row : all)
    EXPECT_EQ(row.text(QStringLiteral("fReportNote")), catalogue.at(int(row.number(QStringLiteral("ID")))));
  for (const auto& [id, name] : catalogue) EXPECT_EQ(readValue(GetReportID(f.layouts, name)), id) << name.toStdString();
  EXPECT_EQ(readValue(GetReportID(f.layouts, QStringLiteral("采矿许可证(副)"))), 0);  // the brackets are full width
}

TEST(DocLayouts, EachLetterHasItsHeadingInItsLetterheadBox) {
  LayoutFixture f;
  ASSERT_TRUE(f.ready);
  for (int id : {2, 7, 8, 9, 14, 15, 16, 17, 20}) {
    ReportEngine e;
    ASSERT_TRUE(f.load(e, id)) << id;
    const int box = LetterheadBox(id);
    ASSERT_GT(box, 0);
    ASSERT_LT(box, int(e.reportCases.size())) << id;
    EXPECT_EQ(e.reportCases[size_t(box)].fText, "V10") << id;
    EXPECT_EQ(e.reportCases[size_t(box)].fSourceType, SourceValueCode) << id;
    EXPECT_TRUE(listCells(e).empty()) << id;
  }
}

TEST(DocLayouts, ListCellsGiveTheListsTheirPageSizes) {
  LayoutFixture f;
  ASSERT_TRUE(f.ready);
  const struct {
    int id;
    std::map<int, std::vector<int>> cells;
  } lists[] = {{11, {{1, rows(2, 23)}, {2, rows(2, 23)}, {3, rows(2, 23)}}},
               {12, {{2, rows(3, 26)}, {3, rows(3, 26)}}},
               {18, {{2, rows(3, 43)}, {3, rows(3, 43)}}}};
  for (const auto& l : lists) {
    ReportEngine e;
    ASSERT_TRUE(f.load(e, l.id));
    EXPECT_EQ(listCells(e), l.cells) << l.id;
    ASSERT_TRUE(e.BindReport().ok());
    EXPECT_EQ(e.listPerPage, l.id == 11 ? 66 : l.id == 12 ? 48 : 82);
  }
  // The list runs down the first column, then the next: L1 at the top of column 2, L25 (L42) at the
  // top of column 3 of the licence copy's layouts.
  for (const auto& [id, second] : {std::pair{12, 25}, std::pair{18, 42}}) {
    ReportEngine e;
    ASSERT_TRUE(f.load(e, id));
    EXPECT_EQ(e.reportCells.at(2, 3).fText, "L1");
    EXPECT_EQ(e.reportCells.at(3, 3).fText, QStringLiteral("L%1").arg(second));
    // What the continuation pages hide: boxes 3 and 6 (seal and date), the depth line's cell.
    EXPECT_EQ(e.reportCases[3].fText, "发证机关（盖章）");
    EXPECT_TRUE(e.reportCases[6].fText.contains(QStringLiteral("!V13!")));
    EXPECT_TRUE(e.reportCells.at(2, e.header.fRowS - 2).fText.contains(QStringLiteral("!V16!")));
  }
}

TEST(DocLayouts, TheLicenceCaptionsStandClearOfTheirValues) {
  // The captions are spread over their cells, so their last character reaches the cell's inner edge;
  // the value beside them must begin a visible gap further on (at least a quarter of an inch).
  constexpr double kGap = 360;
  LayoutFixture f;
  ASSERT_TRUE(f.ready);
  ReportEngine e;
  ASSERT_TRUE(f.load(e, 10));
  int captions = 0;
  for (int r = 1; r <= e.header.fRowS; ++r)
    for (int c = 1; c <= e.header.fColS; ++c) {
      const ReportCell& caption = e.reportCells.at(c, r);
      if (caption.covered || caption.fText.isEmpty() || caption.fSourceType == SourceValueCode) continue;
      ++captions;
      int next = c + 1;
      while (next <= e.header.fColS && e.reportCells.at(next, r).fText.isEmpty()) ++next;
      ASSERT_LE(next, e.header.fColS) << caption.fText.toStdString();
      const ReportCell& value = e.reportCells.at(next, r);
      const double captionEnd = e.geometry.left(c) + e.geometry.width(c) - caption.fBrimSpacing;
      const double valueStart = e.geometry.left(next) + value.fBrimSpacing;
      EXPECT_GE(valueStart - captionEnd, kGap) << caption.fText.toStdString();
    }
  EXPECT_GT(captions, 0);  // the layout still has its captions
}
