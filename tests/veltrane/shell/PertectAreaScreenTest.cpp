// The planning-area screen in its window: 计 算 writes the area of the grid's coordinates in km²,
// rounded once to three decimals.

#include "tests/veltrane/shell/RegFixture.h"

#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/pertect/PertectFields.h"
#include "veltrane/registration/pertect/Pertect_Area.h"

#include <QPushButton>

namespace {

namespace pertectbox = registration::pertectbox;

// A rectangle in zone 38 of the Gauss plane, w metres east and h metres north.
QString rectangle(double w, double h) {
  const double x0 = 4420000;
  const double y0 = 38500000;
  return QStringLiteral("1,4,1,%1,%2,2,%1,%3,3,%4,%3,4,%4,%2,0,0,规划区,1,")
      .arg(x0, 0, 'f', 2)
      .arg(y0, 0, 'f', 2)
      .arg(y0 + w, 0, 'f', 2)
      .arg(x0 + h, 0, 'f', 2);
}

class PertectAreaScreenTest : public RegFixture {};

}  // namespace

TEST_F(PertectAreaScreenTest, CalculateRoundsTheAreaOnceToThreeDecimals) {
  registration::Pertect_Area* screen = openCase<registration::Pertect_Area>();
  chooseEntry(screen, screen->list()->item(screen->list()->count() - 1)->text());  // a new area
  registration::PertectControls& c = screen->controls();
  const struct {
    double width;
    double height;
    const char* shown;
  } cases[] = {
      {1000, 500, "0.500"},
      {1000, 1001.46, "1.001"},  // 1.00146 km²: not 1.0015 rounded again to 1.002
      {1000, 2345.49, "2.345"},
      {3000, 4115.2, "12.346"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.shown);
    c.Grid_Graph1->setZB_String(rectangle(k.width, k.height));
    c.Grid_Graph1->init_grid_graph();
    screen->selectTab(QStringLiteral("Area_Range"));
    ASSERT_TRUE(c.CALCOM->isEnabled());
    c.CALCOM->click();
    EXPECT_EQ(forms::boxText(c.p1DATA[pertectbox::kArea]), QString::fromLatin1(k.shown));
  }
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

// A coordinate that is no number is refused by the grid before any area is computed from it: its
// leading digits alone would give an area of hundreds of square kilometres.
TEST_F(PertectAreaScreenTest, CalculateRefusesACoordinateThatIsNoNumber) {
  registration::Pertect_Area* screen = openCase<registration::Pertect_Area>();
  chooseEntry(screen, screen->list()->item(screen->list()->count() - 1)->text());
  registration::PertectControls& c = screen->controls();
  QString coordinates = rectangle(1000, 1000);
  coordinates.replace(QStringLiteral("4,4421000.00,38500000.00"), QStringLiteral("4,4421000.00,3850O000"));
  ASSERT_TRUE(coordinates.contains(QStringLiteral("3850O000")));
  c.Grid_Graph1->setZB_String(coordinates);
  c.Grid_Graph1->init_grid_graph();
  screen->selectTab(QStringLiteral("Area_Range"));
  ASSERT_TRUE(c.CALCOM->isEnabled());
  c.CALCOM->click();
  EXPECT_EQ(forms::boxText(c.p1DATA[pertectbox::kArea]), QString());
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("第4行<坐标>列必须输入数据值...")});
}
