// The pages of a registration screen keep every box they hold within reach: a page whose boxes reach
// beyond the size it is given grows to hold them (with scroll bars where the viewport is smaller),
// and a box a check sends the clerk to is scrolled into view.
#include "common/gui/ui/Twips.h"
#include "forms/frame/PageHost.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>

namespace {

class PageHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner.resize(ui::twipsToPixels(9000), ui::twipsToPixels(5000));
    host =
        new forms::PageHost(&owner, {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7200, 5400)}}, {});
    // A frame of boxes under a tall grid, lower than the page's given 5400.
    depth = new QLineEdit(host->page(0));
    ui::placeInTwips(depth, 300, 6000, 1000, 300);
    owner.show();
    host->selectKey(QStringLiteral("First"));
    host->showSelectedPage();
    host->fit(QRectF(0, 400, 8500, 3500), 0, true);
  }
  // The box's place in the viewport, in pixels.
  QRect shown() const { return {depth->mapTo(host->viewport(), QPoint(0, 0)), depth->size()}; }

  QWidget owner;
  forms::PageHost* host = nullptr;
  QLineEdit* depth = nullptr;
};

TEST_F(PageHostTest, APageGrowsToHoldABoxBeyondItsGivenSize) {
  EXPECT_GE(host->pageHeight(0), 6000 + 300 + 100);
  EXPECT_EQ(host->pageWidth(0), 7200);
  EXPECT_TRUE(host->page(0)->rect().contains(depth->geometry()));
  ASSERT_TRUE(host->vScroll()->isVisible());
  host->vScroll()->setValue(host->vScroll()->maximum());
  EXPECT_TRUE(host->viewport()->rect().contains(shown()));
}

TEST_F(PageHostTest, ABoxOutOfViewIsScrolledIntoView) {
  ASSERT_FALSE(host->viewport()->rect().contains(shown()));
  host->reveal(depth);
  EXPECT_TRUE(host->viewport()->rect().contains(shown()));
  // Back up to a box near the top.
  auto* top = new QLineEdit(host->page(0));
  ui::placeInTwips(top, 300, 100, 1000, 300);
  top->show();
  host->reveal(top);
  EXPECT_TRUE(host->viewport()->rect().contains(QRect(top->mapTo(host->viewport(), QPoint(0, 0)), top->size())));
}

}  // namespace
