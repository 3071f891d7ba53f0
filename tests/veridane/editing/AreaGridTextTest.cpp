// A record's 区域坐标 shown in the editor's grid and read back: the cells, headings and kind of the
// display, and the text written only after an edit, with untouched values kept as stored.
#include "AreaGridFixture.h"

#include <QSignalSpy>

using namespace veridane;

using namespace areagridtest;

namespace {

struct DisplayCase {
  const char* name;
  QVariant stored;
  int dataRows;
  int format;               // index of the format list after the display
  QList<QStringList> rows;  // the first rows' cells 1 to 5
};

class AreaGridDisplayTest : public AreaGridTest {};

TEST_F(AreaGridDisplayTest, CellsHeadingsAndKindOfStoredTexts) {
  const DisplayCase cases[] = {
      {"Null", QVariant(), 0, 0, {}},
      {"unreadable", QString("1,0,1,2,3,"), 0, 0, {}},
      {"no comma", QString("116.3 40.15"), 0, 0, {}},
      {"geographic ring without its values",
       QString("1,4,1,116.3,40.15,2,116.31,40.15,3,116.31,40.14,4,116.3,40.14,,,,,"),
       5,
       1,
       {{"1", "116.3000", "40.1500", "", ""}, {"2", "116.3100", "40.1500", "", ""}}},
      {"plane metres with two decimals, a small y with four",
       QString("1,3,J1,4420000.126,38500000.5,J2,12.5,999,J3,4421000,38500010,1200.0,1500,主体,1,"),
       4,
       0,
       {{"J1", "4420000.13", "38500000.50", "", ""},
        {"J2", "12.5000", "999.0000", "", ""},
        {"J3", "4421000.00", "38500010.00", "", ""},
        {"*", "1200", "1500", "主体", "1"}}},
      {"x 500 and y 1000 count as plane yet keep four decimals",
       QString("1,3,1,500,1000,2,600,1000,3,600,900,0,0,,1,"),
       4,
       0,
       {{"1", "500.0000", "1000.0000", "", ""}}},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    grid.AREACOM_Click(0);
    QSignalSpy found(&grid, &AreaFlexGrid::formatFound);
    grid.Init_Area_Flex(c.stored);
    EXPECT_EQ(grid.DataRows(), c.dataRows);
    EXPECT_EQ(grid.flex()->rows(), c.dataRows + 2);
    EXPECT_EQ(grid.formatIndex(), c.format);
    EXPECT_EQ(found.size(), c.dataRows > 0 ? 1 : 0);
    EXPECT_EQ(header(2), c.format == 1 ? "经度(起标高)" : "X(起标高)");
    EXPECT_EQ(header(3), c.format == 1 ? "纬度(止标高)" : "Y(止标高)");
    for (int r = 0; r < c.rows.size(); ++r) EXPECT_EQ(rowCells(r + 1), c.rows[r]) << r + 1;
    EXPECT_FALSE(grid.edited());
    EXPECT_EQ(grid.areaToSave(), std::nullopt);
  }
  EXPECT_EQ(rowCells(4), QStringList({"*", "0", "0", "", "1"}));  // the last case's ring end
  EXPECT_EQ(header(0), "序号");
  EXPECT_EQ(cell(3, 0), "3");
}

TEST_F(AreaGridDisplayTest, EmptyGridIsHeadedByTheChosenFormat) {
  grid.Init_Area_Flex(QString("1,4,1,116.3,40.15,2,116.31,40.15,3,116.31,40.14,4,116.3,40.14,,,,,"));
  grid.Init_Area_Flex(QString());
  EXPECT_EQ(header(2), "经度(起标高)");  // the format of the last filled record stays chosen
  grid.AREACOM_Click(0);
  EXPECT_EQ(header(3), "Y(止标高)");
  EXPECT_EQ(grid.Grid_To_Area_Str(), "");
}

TEST_F(AreaGridDisplayTest, UnreadableTextSurvivesAndAnEditReplacesIt) {
  grid.Init_Area_Flex(QString("1,0,garbage"));
  EXPECT_EQ(grid.areaToSave(), std::nullopt);  // a save of another field leaves 区域坐标 alone
  typeInto(1, 1, "1");
  EXPECT_TRUE(grid.edited());
  EXPECT_EQ(grid.areaToSave(), "1,1,1,,,,,,,");
}

TEST_F(AreaGridDisplayTest, EditWritesTheTextWithUntouchedValuesAsStored) {
  const QString stored = "1,3,1,116.300012,40.15,2,116.31,40.15,3,116.31,40.14,1200.0,900,北,1,";
  grid.Init_Area_Flex(stored);
  QSignalSpy changed(&grid, &AreaFlexGrid::MarkChanged);
  typeInto(3, 3, "40.1410", Qt::Key_Escape);  // dropped: nothing changes
  EXPECT_EQ(grid.areaToSave(), std::nullopt);
  typeInto(3, 3, "40.1410");
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(grid.areaToSave(), "1,3,1,116.300012,40.15,2,116.31,40.15,3,116.31,40.1410,1200.0,900,北,1,");
}

TEST_F(AreaGridDisplayTest, EmptyNatureOfATypedRingEndBecomesOne) {
  grid.Init_Area_Flex(QString("1,3,1,116.3,40.15,2,116.31,40.15,3,116.31,40.14,0,0,,-1,"));
  typeInto(4, 5, "");
  EXPECT_EQ(grid.areaToSave(), "1,3,1,116.3,40.15,2,116.31,40.15,3,116.31,40.14,0,0,,1,");
  EXPECT_EQ(cell(4, 5), "1");
}

}  // namespace
