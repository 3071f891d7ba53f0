// The grid and the sketch page of a record editor side by side, kept on screen for a look.
#include "AreaGridFixture.h"

#include "veridane/editing/AreaSketchPage.h"

#include <QHBoxLayout>

using namespace veridane;

namespace {

// Loads a grid with two rings beside a sketch page that redraws on the grid's signal, and checks
// nothing itself.
TEST(AreaGridWindow, ShowForScreenshot) {
  const int seconds = qEnvironmentVariableIntValue("EDITOR_GRID_SECONDS");
  // An unset or non-numeric variable reads as 0, so ordinary runs skip the test.
  if (seconds <= 0) GTEST_SKIP() << "set EDITOR_GRID_SECONDS to keep the window on screen";
  QWidget window;
  window.setWindowTitle(QStringLiteral("区域坐标 / 区域简图"));
  auto* layout = new QHBoxLayout(&window);
  auto* grid = new AreaFlexGrid(&window);
  SketchOptions options;
  options.fillArea = true;
  options.showPointNo = true;
  options.showBodyLabel = true;
  auto* page = new AreaSketchPage(grid->rows(), options, &window);
  layout->addWidget(grid, 1);
  layout->addWidget(page);
  QObject::connect(grid, &AreaFlexGrid::sketchDue, page, &AreaSketchPage::redraw);
  // The second ring lies inside the first and ends in -1, which the sketch treats as a cut-out.
  grid->Init_Area_Flex(
      QStringLiteral("2,4,1,116.2000,39.5600,2,116.2200,39.5600,3,116.2200,39.5500,4,116.2000,39.5500,850,600,北矿体,1,"
                     "4,5,116.2040,39.5540,6,116.2120,39.5540,7,116.2120,39.5520,8,116.2040,39.5520,800,700,空区,-1,"));
  window.resize(1200, 760);
  window.move(0, 0);
  window.show();
  grid->flex()->setFocus();
  grid->flex()->setCurrentCell(2, 2);
  // Unlike a plain sleep, qWait keeps processing events, so the window paints and responds
  // meanwhile.
  QTest::qWait(seconds * 1000);
}

}  // namespace
