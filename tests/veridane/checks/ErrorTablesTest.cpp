// The error windows' tables: catalogue rows, the code search, the enabled-code text of a selection,
// the error summary of a check list; and the code selection window with its presets and 确 定.
#include "support/ScriptedMessages.h"

#include "common/core/db/Schema.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/Err_Select.h"
#include "veridane/checks/ErrorTables.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QTableWidget>

using namespace veridane;

using namespace checks;

namespace {

// Covers the path from a catalogue of error codes to what the error windows show.
// descInErrorTables builds catalogue entries and listOf builds a check list whose cells hold the
// codes found; errorSummary joins the two into counts and shares. The selection window works on
// the same catalogue, but reads and writes the enabled codes as one comma-terminated text, through
// variables the test owns. Its preset and toggle calls run in sequence, each starting from the
// ticks and the enabled text left by the ones before.
ErrDesc descInErrorTables(const char* code, const char* field, qint16 errClass, qint16 errType, bool batch = false) {
  ErrDesc d;
  d.code = QString::fromLatin1(code);
  d.field = QString::fromUtf8(field);
  d.errClass = errClass;
  d.errType = errType;
  d.description = QStringLiteral("说明") + d.code;
  d.batch = batch;
  return d;
}

// A mining-right list of n rows with the given result texts in the 数据项检查 column.
CheckList listOf(int n, const QMap<int, QString>& texts, const QList<int>& expired = {}) {
  CheckList list;
  list.setKind(1);
  const QStringList names = db::schemaTable("采矿申请登记")->columnNames();
  for (int r = 0; r < n; ++r) {
    list.appendRecord(db::Record(std::make_shared<db::Fields>(names), std::vector<QVariant>(size_t(names.size()))), ",",
                      QDate(2020, 1, 1), [](const QString&) { return QString(); });
    // Rows missing from the map get an empty text, that is, no errors.
    list.setCell(r, 13, texts.value(r));
    // The tick in column 12 is what the summary counts as code 4000; no text in column 13 is
    // needed for it.
    list.setCell(r, 12, expired.contains(r) ? CheckList::kTick : QString());
  }
  return list;
}

}  // namespace

TEST(ErrorTables, CatalogueRowsAndSearch) {
  EXPECT_EQ(catalogueRow(descInErrorTables("0101", "申请序号", 1, 1, true)),
            (QStringList{"0101", "申请序号", "数据项", "错误", "说明0101", "", "是"}));
  EXPECT_EQ(catalogueRow(descInErrorTables("0703", "经济类型", 6, 2)).mid(2, 2), (QStringList{"越权数据", "警告"}));
  EXPECT_EQ(catalogueRow(descInErrorTables("4000", "项目过期", 5, 3)).value(6), "否");
  const QStringList codes{"0101", "0102", "0201"};
  EXPECT_EQ(findCodeRow(codes, " 0101 "), 0);
  // The search matches the start of a code: 0102 contains 02 but does not begin with it, so the
  // hit is 0201 in row 2.
  EXPECT_EQ(findCodeRow(codes, "02"), 2);
  // With several codes sharing the start, the first row wins.
  EXPECT_EQ(findCodeRow(codes, "010"), 0);
  EXPECT_EQ(findCodeRow(codes, "01011"), -1);
  EXPECT_EQ(findCodeRow(codes, "  "), -1);
  EXPECT_EQ(enabledCodes(codes, {true, false, true}), "0101,0201,");
}

TEST(ErrorTables, SummaryCountsCodesAndShares) {
  const QList<ErrDesc> catalogue{
      descInErrorTables("0101", "申请序号", 1, 1), descInErrorTables("0502", "矿山名称", 4, 2),
      descInErrorTables("4000", "项目过期", 5, 3), descInErrorTables("0301", "项目档案号", 1, 2)};
  // Code 0101 occurs once in row 0 and twice in row 3, giving 3. Code 9999 is not in the catalogue
  // and adds nothing.
  const CheckList list = listOf(12, {{0, "申请序号[0101]"}, {3, "申请序号[0101][0101]"}, {5, "x[0502]、y[9999]"}}, {7});
  const QList<SummaryRow> rows = errorSummary(list, catalogue);
  ASSERT_EQ(rows.size(), 4);  // 0301 dropped, the total row added
  EXPECT_EQ(rows[0].code, "0101");
  EXPECT_EQ((QStringList{rows[0].counts[0], rows[0].counts[1], rows[0].counts[2]}), (QStringList{"3", "-", "-"}));
  // The share is taken over the rows of the list: 3 of 12 is 25.00%.
  EXPECT_EQ(rows[0].share, "25.00%");
  EXPECT_EQ(rows[1].counts[1], "1");
  EXPECT_EQ(rows[2].code, "4000");
  EXPECT_EQ(rows[2].counts[2], "1");
  EXPECT_EQ(rows[3].code, "合计");
  EXPECT_EQ((QStringList{rows[3].counts[0], rows[3].counts[1], rows[3].counts[2]}), (QStringList{"3", "1", "1"}));
  EXPECT_TRUE(rows[3].share.isEmpty());
  // Texts in column 13 alone do not count as errors here; the count in column 2 below does.
  EXPECT_FALSE(listHasErrors(list));
  CheckList counted = listOf(2, {});
  counted.setCell(1, 2, "1");
  EXPECT_TRUE(listHasErrors(counted));
}

TEST(ErrSelect, PresetsAndConfirm) {
  ScriptedMessages::Guard scripted;
  const QList<ErrDesc> catalogue{descInErrorTables("0101", "a", 1, 1), descInErrorTables("0204", "b", 4, 1),
                                 descInErrorTables("0301", "c", 1, 2), descInErrorTables("1001", "d", 3, 1)};
  QString enabled = QStringLiteral("0101,1001,");
  quint8 result = 0;
  Err_Select window(catalogue, enabled, result);
  EXPECT_EQ(window.tickedCount(), 2);
  EXPECT_EQ(window.countLabel()->text(), "总数:4个  选择:2个");

  // Preset 1 clears every tick. The refused confirm must leave both the enabled text and the
  // result as they were.
  window.preset(1);
  EXPECT_FALSE(window.confirm());
  EXPECT_EQ(scripted.messages.texts(), QStringList{"至少选择一条检查内容..."});
  EXPECT_EQ(enabled, "0101,1001,");
  EXPECT_EQ(result, 0);

  window.preset(3);
  EXPECT_EQ(window.tickedCount(), 2);  // 0204 and 0301 of the eight
  // The two rows may come in either order; each row between them, ends included, is flipped.
  window.toggle(3, 2);                 // 0301 off, 1001 on
  ASSERT_TRUE(window.confirm());
  EXPECT_EQ(enabled, "0204,1001,");
  EXPECT_EQ(result, 1);

  window.preset(2);  // back to the enabled codes as they now stand
  EXPECT_EQ(window.tickedCount(), 2);
  window.preset(0);
  EXPECT_EQ(window.tickedCount(), 4);
}
