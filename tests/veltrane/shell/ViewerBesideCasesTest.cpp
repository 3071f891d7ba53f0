// The read-only viewer that 调库 opens stays beside the case screens without steering them: a screen
// opened from the menu while it is open opens in its normal (pending) mode.

#include "tests/veltrane/shell/RegFixture.h"

#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegToolbar.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/extent/ExtentScreen.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/UpdateScreen.h"

#include <QPushButton>

namespace {

const QString kRight = QStringLiteral("4200000110001");

class ViewerBesideCasesTest : public RegFixture {
 protected:
  void SetUp() override {
    RegFixture::SetUp();
    addApplication(1, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), kRight}});
    mainWindow->show();
    settle();
  }

  /// The extension screen with its viewer open on the right.
  ExtentScreen* extensionWithViewer() {
    ExtentScreen* extension = openCase<ExtentScreen>();
    setBoxText(extension->controls().yxDATA[5], kRight);
    extension->Command3_Click();
    settle();
    return extension;
  }
};

TEST_F(ViewerBesideCasesTest, ScreensOpenedWhileTheViewerIsOpenStartInPendingMode) {
  addCase(QStringLiteral("采矿变更登记"), 1, 20, QStringLiteral("乙矿"), {{QStringLiteral("原许可证号"), kRight}});
  extensionWithViewer();
  Register* viewer = findRegister(shell->area);
  ASSERT_TRUE(viewer != nullptr);
  ASSERT_TRUE(viewer->isBrowse());

  const auto opensPending = [this](RegScreen* screen) {
    EXPECT_TRUE(screen->isPending());
    EXPECT_TRUE(screen->returnButton()->isHidden());
    ASSERT_GT(screen->list()->count(), 0);
    EXPECT_EQ(screen->list()->item(screen->list()->count() - 1)->text(), newEntryText());
    for (const char* key : {"ReadDisk", "Delete"}) EXPECT_TRUE(screen->isCommandEnabled(QString::fromUtf8(key))) << key;
  };
  {
    SCOPED_TRACE("change");
    UpdateScreen* change = openCase<UpdateScreen>();
    opensPending(change);
    EXPECT_EQ(entries(change->list()).first(), QStringLiteral("乙矿"));
    EXPECT_TRUE(change->controls().Command3->isVisible());  // 调库
  }
  {
    SCOPED_TRACE("transfer");
    opensPending(openCase<CessionScreen>());
  }
  // The viewer keeps its right all the while.
  EXPECT_TRUE(viewer->isBrowse());
  EXPECT_EQ(entries(viewer->list()), QStringList{QStringLiteral("甲矿")});
}

}  // namespace
