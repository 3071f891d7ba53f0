// The coordinate grid control embedded in a case screen: the screen follows the control's events as
// the registration screens do. With GRID_HOST_SECONDS set, a window with two such screens (one on the
// coordinates, one on the sketch of the same two-block area) stays on screen that long, for a
// screenshot.
#include "tests/forms/GridHostWindow.h"

#include "tests/forms/GridGraphFixture.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace gridtest;

namespace {

TEST(GridHostWindow, FollowsTheControlsEvents) {
  ScriptedMessages::Guard scripted;
  GridHostWindow host;
  host.show();
  host.showRecord(kTwoBlocks);
  EXPECT_EQ(host.AREACOM->currentIndex(), 1);
  EXPECT_TRUE(host.CALCOM->isEnabled());
  EXPECT_FALSE(host.AREACOM->isEnabled());  // no change of type while rows exist
  EXPECT_FALSE(host.edited);

  host.CALCOM->click();
  EXPECT_TRUE(host.areaLabel->text().endsWith("平方公里"));
  EXPECT_NE(host.Grid_Graph1->Area_Size(), "");
  host.GRPHCOM->click();
  EXPECT_FALSE(host.Grid_Graph1->findChild<QWidget*>("PicFrame")->isHidden());
  host.Grid_Graph1->COORCOM();

  // Deleting every row lets the clerk choose the type again.
  auto* flex = host.Grid_Graph1->findChild<forms::FlexGrid*>("Area_Flex");
  flex->setCurrentCell(1, 1);
  flex->setSelectionCorner(10, 5);
  QTest::keyClick(flex, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(host.edited);
  EXPECT_TRUE(host.AREACOM->isEnabled());
  EXPECT_FALSE(host.GRPHCOM->isEnabled());
  host.AREACOM->setCurrentIndex(0);
  emit host.AREACOM->activated(0);
  EXPECT_EQ(host.Grid_Graph1->ZB_Type(), 0);
  EXPECT_EQ(flex->gridModel()->headerData(2, Qt::Horizontal).toString(), "X_坐标(起标高)");
  EXPECT_EQ(host.Grid_Graph1->ZB_String(), "");
}

TEST(GridHostWindow, ShowForScreenshot) {
  const int seconds = qEnvironmentVariableIntValue("GRID_HOST_SECONDS");
  if (seconds <= 0) GTEST_SKIP() << "set GRID_HOST_SECONDS to keep the window on screen";
  QWidget window;
  window.setWindowTitle(QStringLiteral("Grid_Graph"));
  auto* layout = new QHBoxLayout(&window);
  auto* coordinates = new GridHostWindow(&window);
  auto* sketch = new GridHostWindow(&window);
  layout->addWidget(coordinates);
  layout->addWidget(sketch);
  coordinates->showRecord(kTwoBlocks);
  sketch->showRecord(kTwoBlocks);
  sketch->Grid_Graph1->Graph_Draw(0);
  window.move(0, 0);
  window.show();
  auto* flex = coordinates->Grid_Graph1->findChild<forms::FlexGrid*>("Area_Flex");
  flex->setFocus();
  flex->setCurrentCell(2, 2);
  flex->setSelectionCorner(3, 3);
  QTest::qWait(seconds * 1000);
}

}  // namespace
