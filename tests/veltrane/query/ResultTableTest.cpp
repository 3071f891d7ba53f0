// The result grid's table: records kept as values get their texts when a cell is read, a cell written
// keeps its text, and the sort moves whole rows in the generic order, equal cells keeping their order.
#include "veltrane/query/ResultTable.h"

#include <gtest/gtest.h>

using namespace query;

namespace {

struct CountingMaker {
  int* made;
  QString operator()(int column, const QVariant& value) const {
    ++*made;
    return QStringLiteral("%1:%2").arg(column).arg(value.toString());
  }
};

TEST(ResultTableTest, ARecordOfValuesMakesACellsTextWhenTheCellIsRead) {
  int made = 0;
  ResultTable table;
  table.reset({"甲", "乙"}, CountingMaker{&made});
  for (int i = 0; i < 1000; ++i) table.addRecord({i, QStringLiteral("矿%1").arg(i)});
  EXPECT_EQ(made, 0);
  EXPECT_EQ(table.rows(), 1001);
  EXPECT_EQ(table.cell(0, 1), "甲");
  EXPECT_EQ(table.cell(501, 1), "1:500");
  EXPECT_EQ(table.cell(501, 2), "2:矿500");
  EXPECT_EQ(table.cell(501, 0), "");
  EXPECT_EQ(table.cell(501, 3), "");  // no such column
  EXPECT_EQ(made, 2);
  // A record shorter than the headings reads "" in its missing cells.
  table.addRecord({7});
  EXPECT_EQ(table.cell(1001, 2), "");
}

TEST(ResultTableTest, AWrittenCellKeepsItsTextBesideTheOthers) {
  int made = 0;
  ResultTable table;
  table.reset({"许可证号", "矿区面积"}, CountingMaker{&made});
  table.addRecord({"C1", 1.5});
  table.addRow({"C2", "2"});
  table.setCell(1, 2, "0");
  table.setCell(2, 1, "C2′");
  EXPECT_EQ(table.cell(1, 1), "1:C1");
  EXPECT_EQ(table.cell(1, 2), "0");
  EXPECT_EQ(table.cell(2, 1), "C2′");
  EXPECT_EQ(table.cell(2, 2), "2");
  table.toggleTicks(2, 1);
  EXPECT_EQ(table.tickedRows(), (QList<int>{1, 2}));
  EXPECT_EQ(table.cell(1, 0), kTick);
}

TEST(ResultTableTest, TheSortMovesWholeRowsAndKeepsEqualCellsInTheirOrder) {
  ResultTable table;
  table.reset({"名称", "序号"}, [](int, const QVariant& value) { return value.toString(); });
  const struct {
    QVariant name;
    int serial;
  } rows[] = {{"10", 1}, {" 9", 2}, {"乙", 3}, {"甲", 4}, {"10", 5}, {"1e1", 6}, {QString(), 7}};
  for (const auto& row : rows) table.addRecord({row.name, row.serial});
  table.toggleTicks(2, 2);
  table.sortRows(1, true);
  QList<qint32> order;
  for (int row = 1; row < table.rows(); ++row) order << table.cell(row, 2).toInt();
  // Numbers by value (" 9" is 9, "1e1" is 10, equal ones in their order), texts after them as texts.
  EXPECT_EQ(order, (QList<qint32>{7, 2, 1, 5, 6, 3, 4}));
  EXPECT_EQ(table.tickedSerials(10), (QList<qint32>{2}));
  table.sortRows(1, false);
  order.clear();
  for (int row = 1; row < table.rows(); ++row) order << table.cell(row, 2).toInt();
  EXPECT_EQ(order, (QList<qint32>{4, 3, 1, 5, 6, 2, 7}));
}

}  // namespace
