// The area page of every screen with a coordinate grid: the frame of depth, area and fee, with 计 算,
// stands below the grid's rows and headers, clear of them, so that no box of the frame covers a
// coordinate row.

#include "tests/veltrane/shell/RegFixture.h"

#include "support/ProgramFont.h"

#include "common/gui/ui/ProgramSetup.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/CoordGrid.h"
#include "veltrane/registration/casescreen/RewriteScreen.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/pertect/Pertect_Area.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/ChangeKind.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <optional>

namespace {

class AreaFrameTest : public RegFixture {
 protected:
  // The programs draw their windows in the sans print face (黑体); the metrics are that face's.
  void SetUp() override {
    RegFixture::SetUp();
    mFont.emplace();
  }
  void TearDown() override {
    mFont.reset();
    RegFixture::TearDown();
  }
  /// The lowest edge, in the page's coordinates, of what the grid control shows.
  static int gridBottom(QWidget* grid, QWidget* page) {
    int bottom = -1;
    for (QWidget* part : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (part->isVisibleTo(page)) bottom = std::max(bottom, part->mapTo(page, QPoint(0, part->height())).y());
    return bottom;
  }
  /// Every caption of the frame is drawn whole and clear of the frame's edge: a right-aligned caption
  /// wider than its box, or one that begins on the frame's border line, loses part of its first
  /// character.
  static void expectCaptionsWhole(const char* screen, const forms::AreaPageControls& c) {
    SCOPED_TRACE(screen);
    const int inner = c.ZFRAME2->contentsRect().left();
    for (const QLabel* label : c.ZFRAME2->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      const QRect room = label->contentsRect();
      const int advance = label->fontMetrics().horizontalAdvance(label->text());
      const int textLeft =
          label->x() + ((label->alignment() & Qt::AlignRight) ? room.right() + 1 - advance : room.left());
      EXPECT_LE(advance, room.width()) << label->text().toStdString();
      EXPECT_GE(textLeft, inner) << label->text().toStdString();
    }
  }
  static void expectFrameBelowGrid(const char* screen, const forms::AreaPageControls& c) {
    SCOPED_TRACE(screen);
    QWidget* page = c.ZFRAME2->parentWidget();
    const int bottom = gridBottom(c.Grid_Graph1->widget(), page);
    ASSERT_GT(bottom, 0);
    // The frame may meet the grid's lower border line (a pixel of rounding), never its rows.
    EXPECT_GE(c.ZFRAME2->y(), bottom - 1);
    EXPECT_GE(c.GRPHCOM->y(), bottom - 1);
  }

 private:
  std::optional<ProgramFontGuard> mFont;
};

}  // namespace

TEST_F(AreaFrameTest, TheAreaFrameStandsBelowTheGridWithWholeCaptionsOnEveryScreen) {
  const std::pair<const char*, forms::AreaPageControls> screens[] = {
      {"Pertect_Area", openCase<registration::Pertect_Area>()->controls().area()},
      {"UpdateScreen", openCase<registration::RewriteScreen>(registration::changeScreenKind())->controls().area()},
      {"CessionScreen", openCase<registration::CessionScreen>()->controls().area()},
      {"Pre_Area", openCase<registration::Pre_Area>()->controls().area()},
      {"Register", registration::showRegister(*shell)->controls().area()},
  };
  for (const auto& [name, controls] : screens) {
    expectFrameBelowGrid(name, controls);
    expectCaptionsWhole(name, controls);
  }
}
