// The coordinate grid's conversions between the stored string, the line text and the rows.
#include "common/core/coords/grid/GridText.h"

#include "support/ScriptedMessages.h"
#include "tests/common/core/GridRowsFixture.h"

#include <gtest/gtest.h>

using namespace coords::grid;

namespace {

QString throughGrid(const QString& stored, int* type = nullptr) {
  GridRows rows;
  const std::optional<int> detected = Fill_Grid(Get_XY_Area(stored).value, rows);
  if (type) *type = detected.value_or(-1);
  return Build_ZB_String(rows);
}

struct RoundTrip {
  const char* name;
  QString stored;
  QString expected;  // empty: the stored string itself
  int type;
};

class GridTextRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(GridTextRoundTrip, StoredValuesComeBackAsStored) {
  const RoundTrip& c = GetParam();
  int type = -1;
  EXPECT_EQ(throughGrid(c.stored, &type), c.expected.isEmpty() ? c.stored : c.expected);
  EXPECT_EQ(type, c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, GridTextRoundTrip,
    testing::Values(
        RoundTrip{"geographic", "1,3,1,116.3020,39.4510,2,116.3050,39.4510,3,116.3050,39.4540,800,500,A1,1,", "",
                  kGeographicType},
        // Plane metres keep their third decimal; packed degrees their hundredths of a second.
        RoundTrip{"plane",
                  "1,3,J1,4412345.678,38512345.123,J2,4412345.6,38513345,J3,4413345.25,38513345,1200.5,800,,1,", "",
                  kPlaneType},
        RoundTrip{"hundredths", "1,3,1,117.302512,39.5,2,117.31,39.5,3,117.31,39.51,850,600,a,1,", "", kGeographicType},
        RoundTrip{"cut-out",
                  "2,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,900,500,主,1,3,1,117.32,39.52,2,117.33,39.52,"
                  "3,117.33,39.53,800,600,挖,-1,",
                  "", kGeographicType},
        // Empty elevations stay empty; an empty 性质 is written as the 1 it counts as.
        RoundTrip{"empty block values", "1,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,,,,,",
                  "1,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,,,,1,", kGeographicType},
        RoundTrip{"no trailing comma", "1,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,850,600,a,1",
                  "1,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,850,600,a,1,", kGeographicType},
        RoundTrip{"declared count ignored", "5,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,850,600,a,1,",
                  "1,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,850,600,a,1,", kGeographicType},
        RoundTrip{"blanks and line breaks", "1, 3,1, 117.3 ,39.5,2,117.4,39.5,\r\n3,117.4,39.6, 850,600, a , 1 ,",
                  "1,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,850,600,a,1,", kGeographicType}),
    [](const testing::TestParamInfo<RoundTrip>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(GridText, LineTextOfOneBlock) {
  EXPECT_EQ(Get_XY_Area("1,3,1,116.3020,39.4510,2,116.3050,39.4510,3,116.3050,39.4540,800,500,A1,1,").value,
            "4\r\n1,116.3020,39.4510,\r\n2,116.3050,39.4510,\r\n3,116.3050,39.4540,\r\n*,800,500,A1,1\r\n");
  // A block stored with four empty values.
  EXPECT_EQ(Get_XY_Area("1,1,1,2,3,,,,,").value, "2\r\n1,2,3,\r\n*,,,,\r\n");
}

TEST(GridText, UnreadableStringsGiveNoLines) {
  for (const QString& stored : {QString(), QStringLiteral("abc"), QStringLiteral("1,0,"),
                                QStringLiteral("1,2,1,10,20,2,30,40,"), QStringLiteral("1,2,1,10,20,2,30")}) {
    const ui::Refusable<QString> lines = Get_XY_Area(stored);
    EXPECT_EQ(lines.value, "") << stored.toStdString();
    EXPECT_FALSE(lines.refusal) << stored.toStdString();  // refused without a message
  }
  GridRows rows = gridRowsOf({{"1", "2", "3"}});
  EXPECT_EQ(Fill_Grid("", rows), std::nullopt);
  EXPECT_EQ(Fill_Grid("1,2,3,", rows), std::nullopt);  // no line feed: nothing is filled
  EXPECT_EQ(rows.cell(1, ColY), "3");
}

TEST(GridText, TooManyLinesOverflow) {
  // Counts past what an int holds overflow the same way, without being converted.
  for (const char* stored : {"1,40000,1,2,3,", "1,2147483648,1,2,3,", "1,1e300,1,2,3,"}) {
    SCOPED_TRACE(stored);
    const ui::Refusable<QString> lines = Get_XY_Area(stored);
    EXPECT_EQ(lines.value, "");
    ASSERT_TRUE(lines.refusal);
    EXPECT_EQ(lines.refusal->icon, ui::MsgIcon::None);
    // The caller shows the refusal in the same words.
    ScriptedMessages::Guard scripted;
    EXPECT_EQ(ui::shownValue(nullptr, lines), "");
    ASSERT_EQ(scripted.messages.texts(), QStringList{"坐标错误: 6\n\r溢出"});
    EXPECT_EQ(scripted.messages.shown[0].title, "");
  }
}

TEST(GridText, FillGridRows) {
  GridRows rows;
  ASSERT_EQ(Fill_Grid(Get_XY_Area("2,3,J1,4412345.678,38512345.1,J2,4412345,38513345,J3,4413345,38513345,"
                                  "1200,800,上部,1,1,K1,1,2,,,,")
                          .value,
                      rows),
            kPlaneType);
  ASSERT_EQ(rows.rowCount(), 8);
  EXPECT_EQ(rows.cell(1, ColRowNo), "1");
  // Plane metres show with two decimals, other coordinates with four, empty block values as 0; each
  // cell keeps its stored value.
  EXPECT_EQ(QStringList({rows.cell(1, ColX), rows.cell(1, ColY)}), QStringList({"4412345.68", "38512345.10"}));
  EXPECT_EQ(QStringList({rows.value(1, ColX), rows.value(1, ColY)}), QStringList({"4412345.678", "38512345.1"}));
  EXPECT_TRUE(rows.isBlockEnd(4));
  EXPECT_EQ(QStringList({rows.cell(4, 2), rows.cell(4, 3), rows.cell(4, 4), rows.cell(4, 5)}),
            QStringList({"1200", "800", "上部", "1"}));
  EXPECT_EQ(rows.cell(5, ColPointNo), "K1");
  EXPECT_EQ(QStringList({rows.cell(5, ColX), rows.cell(5, ColY)}), QStringList({"1.0000", "2.0000"}));
  EXPECT_EQ(QStringList({rows.cell(6, 2), rows.cell(6, 3), rows.cell(6, 4), rows.cell(6, 5)}),
            QStringList({"0", "0", "", "0"}));
  EXPECT_EQ(QStringList({rows.value(6, 2), rows.value(6, 3), rows.value(6, 4), rows.value(6, 5)}),
            QStringList({"", "", "", ""}));
  EXPECT_EQ(rows.cell(rows.entryRow(), ColPointNo), "");
}

// A coordinate typed into a plane grid shows as the loaded ones beside it (one format per column)
// and keeps the value as typed; a typo that is no number stays as typed, to be refused by the check.
TEST(GridText, TypedPlaneCoordinatesShowAsTheLoadedOnes) {
  GridRows rows;
  ASSERT_EQ(Fill_Grid(Get_XY_Area("1,3,J1,4412345,38500000,J2,4412345,38501000,J3,4413345,38501000,,,,,").value, rows),
            kPlaneType);
  rows.setCell(2, ColY, "38502000");
  showPlaneMetres(rows, 2, ColY);
  EXPECT_EQ(QStringList({rows.cell(1, ColY), rows.cell(2, ColY), rows.cell(2, ColX)}),
            QStringList({"38500000.00", "38502000.00", "4412345.00"}));
  EXPECT_EQ(rows.value(2, ColY), "38502000");
  rows.setCell(3, ColX, "44l3345");
  showPlaneMetres(rows, 3, ColX);
  EXPECT_EQ(rows.cell(3, ColX), "44l3345");
  EXPECT_EQ(Build_ZB_String(rows), "1,3,J1,4412345,38500000,J2,4412345,38502000,J3,44l3345,38501000,,,,1,");
}

TEST(GridText, GeographicValuesShowWithFourDecimalsAndOnlyEditedCellsChange) {
  GridRows rows;
  ASSERT_EQ(Fill_Grid(Get_XY_Area("1,3,1,117.302512,39.5,2,117.31,39.5,3,117.31,39.51,850.50,,a,,").value, rows),
            kGeographicType);
  EXPECT_EQ(QStringList({rows.cell(1, ColX), rows.cell(1, ColY)}), QStringList({"117.3025", "39.5000"}));
  EXPECT_EQ(QStringList({rows.cell(4, ColX), rows.cell(4, ColY)}), QStringList({"850.5", "0"}));
  rows.setCell(2, ColY, "39.5000");  // left as shown: still the stored value
  rows.setCell(3, ColY, "39.52");
  EXPECT_EQ(Build_ZB_String(rows), "1,3,1,117.302512,39.5,2,117.31,39.5,3,117.31,39.52,850.50,,a,1,");
}

TEST(GridText, BuildFromEditedRows) {
  GridRows rows = gridRowsOf({{"1", "117.3", "39.5"},
                              {"2", "117.4", "39.5"},
                              {"3", "117.4", "39.6"},
                              {" * ", "850", "600", "A,B", ""},
                              {"*", "1", "0"},
                              {"4", "117.5", "39.7"}});
  // A label's comma becomes "，", an empty 性质 "1" (in the cell too), a block-end row right after
  // another gives a block of 0 points, and the open last block ends with four empty values.
  EXPECT_EQ(Build_ZB_String(rows),
            "3,3,1,117.3,39.5,2,117.4,39.5,3,117.4,39.6,850,600,A，B,1,0,1,0,,1,1,4,117.5,39.7,,,,,");
  EXPECT_EQ(rows.cell(4, ColNature), "1");
  GridRows empty;
  EXPECT_EQ(Build_ZB_String(empty), "");
}

TEST(GridText, Listing) {
  const GridRows rows = gridRowsOf({{"拐1", "117.3", "39.5"}, {"*", "850", "600", "A", "1"}});
  EXPECT_EQ(List_Grid_Text(rows), "2\r\n拐1      ,117.3      ,39.5\r\n*, 850, 600, A, 1\r\n");
}

}  // namespace
