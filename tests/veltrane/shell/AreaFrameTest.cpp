// The area page of every screen with a coordinate grid: the frame of depth, area and fee, with 计 算,
// stands below the grid's rows and headers, clear of them, so that no box of the frame covers a
// coordinate row.

#include "tests/veltrane/shell/RegFixture.h"

#include "forms/frame/AreaPage.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/pertect/Pertect_Area.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/UpdateScreen.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

class AreaFrameTest : public RegFixture {
 protected:
  /// The lowest edge, in the page's coordinates, of what the grid control shows.
  static int gridBottom(QWidget* grid, QWidget* page) {
    int bottom = -1;
    for (QWidget* part : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (part->isVisibleTo(page)) bottom = std::max(bottom, part->mapTo(page, QPoint(0, part->height())).y());
    return bottom;
  }
  static void expectFrameBelowGrid(const char* screen, const AreaPageControls& c) {
    SCOPED_TRACE(screen);
    QWidget* page = c.ZFRAME2->parentWidget();
    const int bottom = gridBottom(c.Grid_Graph1->widget(), page);
    ASSERT_GT(bottom, 0);
    // The frame may meet the grid's lower border line (a pixel of rounding), never its rows.
    EXPECT_GE(c.ZFRAME2->y(), bottom - 1);
    EXPECT_GE(c.GRPHCOM->y(), bottom - 1);
  }
};

}  // namespace

TEST_F(AreaFrameTest, TheAreaFrameStandsBelowTheGridOnEveryScreen) {
  expectFrameBelowGrid("Pertect_Area", openCase<Pertect_Area>()->controls().area());
  expectFrameBelowGrid("UpdateScreen", openCase<UpdateScreen>()->controls().area());
  expectFrameBelowGrid("CessionScreen", openCase<CessionScreen>()->controls().area());
  expectFrameBelowGrid("Pre_Area", openCase<Pre_Area>()->controls().area());
  expectFrameBelowGrid("Register", showRegister(*shell)->controls().area());
}
