// 计 算 on values: the figures of the coordinates a grid accepted, nothing for rows it refused, and the
// messages of the area computation through the Ask given.
#include "veltrane/registration/caselogic/AreaCalculation.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>

namespace {

// A plane square of 1 000 m by 1 000 m (1 km²) as one block, with the given elevations.
QString squareBlock(const QString& number, const QString& upper, const QString& lower) {
  return QStringLiteral("4,1,4000000,38500000,2,4001000,38500000,3,4001000,38501000,4,4000000,38501000,") + upper +
         u',' + lower + u',' + number + QStringLiteral(",1,");
}

struct AreaCase {
  const char* name;
  registration::areacalculation::GridTexts grid;
  QString rate;
  std::optional<registration::reviewpage::AreaFigures> figures;  // none: the rows were refused
  QStringList messages;                                          // asked on the way, in order
};

class AreaCalculationTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaCalculationTest, GivesTheFiguresOfAcceptedRows) {
  const AreaCase& c = GetParam();
  QStringList asked;
  const ui::Ask ask = [&asked](const ui::Message& message) {
    asked << message.text;
    return message.defaultAnswer;
  };
  const std::optional<registration::reviewpage::AreaFigures> figures =
      registration::areacalculation::calculateArea(c.grid, c.rate, ask);
  ASSERT_EQ(figures.has_value(), c.figures.has_value());
  if (figures) {
    EXPECT_EQ(figures->area, c.figures->area);
    EXPECT_EQ(figures->fee, c.figures->fee);
    EXPECT_EQ(figures->upper, c.figures->upper);
    EXPECT_EQ(figures->lower, c.figures->lower);
  }
  EXPECT_EQ(asked, c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, AreaCalculationTest,
    ::testing::Values(
        AreaCase{"ClosedBlockWithDepth",
                 {true, QStringLiteral("1,") + squareBlock("1", "850", "600")},
                 QStringLiteral("1000"),
                 registration::reviewpage::AreaFigures{"1.0000", "1.00", QStringLiteral("850"), QStringLiteral("600")},
                 {}},
        AreaCase{"NoRateGivesNoFee",
                 {true, QStringLiteral("1,") + squareBlock("1", "850", "600")},
                 QString(),
                 registration::reviewpage::AreaFigures{"1.0000", "", QStringLiteral("850"), QStringLiteral("600")},
                 {}},
        AreaCase{"RowsTheGridRefused", {false, QString()}, QStringLiteral("1000"), std::nullopt, {}},
        AreaCase{"UnclosedSecondBlockAddsNothing",
                 {true, QStringLiteral("2,") + squareBlock("1", "850", "600") +
                            QStringLiteral("2,1,4002000,38500000,2,4003000,38500000,700,500,2,1,")},
                 QStringLiteral("1000"),
                 registration::reviewpage::AreaFigures{"1.0000", "1.00", QStringLiteral("850"), QStringLiteral("500")},
                 {QStringLiteral("坐标数据存在不闭合图形!")}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

}  // namespace
