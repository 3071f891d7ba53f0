// The approval pages (审批表) of the case screens read alike: the depth range as upper 至 lower, the way
// the licence gives it, and the summary boxes locked so that they neither look editable nor take the
// caret.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/PageHost.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/extent/ExtentScreen.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/UpdateScreen.h"

#include <QLineEdit>
#include <algorithm>
#include <functional>

namespace {

class ApprovalPageTest : public RegFixture {
 protected:
  struct Kind {
    const char* name;
    std::function<forms::RegScreen*(ApprovalPageTest&)> open;
  };
  static std::vector<Kind> kinds() {
    return {
        {"new registration",
         [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::Register>(); }},
        {"change", [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::UpdateScreen>(); }},
        {"extension",
         [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::ExtentScreen>(); }},
        {"cancellation", [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::Finish>(); }},
        {"transfer",
         [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::CessionScreen>(); }},
        {"delineation", [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::Pre_Area>(); }}};
  }

  /// The approval page of a screen, shown.
  static QWidget* approvalPage(forms::RegScreen* screen) {
    const auto& pages = screen->config().pages;
    const auto spec =
        std::find_if(pages.begin(), pages.end(), [](const forms::RegPageSpec& p) { return p.key == "Approval"; });
    if (spec == pages.end()) return nullptr;
    screen->selectTab(spec->key);
    settle();
    return screen->page(spec->page);
  }

  /// The texts of the page's two 开采深度 boxes, left to right.
  static QStringList depthTexts(QWidget* page) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : page->findChildren<QLineEdit*>())
      if (box->toolTip() == QStringLiteral("开采深度")) boxes << box;
    std::sort(boxes.begin(), boxes.end(), [](const QLineEdit* a, const QLineEdit* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QLineEdit* box : boxes) texts << box->text();
    return texts;
  }

  void closeAll() {
    shell->area->closeAllSubWindows();
    settle();
  }
};

TEST_F(ApprovalPageTest, TheDepthReadsUpperToLowerOnEveryApprovalPage) {
  const QVariantMap depth{{QStringLiteral("采深上限"), 500}, {QStringLiteral("采深下限"), 200}};
  addApplication(1, QStringLiteral("甲矿"), 10, depth);
  addCase(schema::kChangeTable, 1, 20, QStringLiteral("甲矿"), depth);
  addCase(schema::kExtensionTable, 1, 30, QStringLiteral("甲矿"), depth);
  addCase(schema::kCancellationTable, 1, 90, QStringLiteral("甲矿"), depth);
  for (const Kind& kind : kinds()) {
    if (kind.name == std::string("transfer") || kind.name == std::string("delineation")) continue;  // no depth there
    SCOPED_TRACE(kind.name);
    forms::RegScreen* screen = kind.open(*this);
    chooseEntry(screen, QStringLiteral("甲矿"));
    QWidget* page = approvalPage(screen);
    ASSERT_TRUE(page != nullptr);
    EXPECT_EQ(depthTexts(page), (QStringList{QStringLiteral("500"), QStringLiteral("200")}));
    closeAll();
  }
}

TEST_F(ApprovalPageTest, SummaryBoxesAreLockedAndTakeNoCaret) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    forms::RegScreen* screen = kind.open(*this);
    QWidget* page = approvalPage(screen);
    ASSERT_TRUE(page != nullptr);
    int locked = 0;
    for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
      if (!box->isReadOnly()) continue;
      ++locked;
      SCOPED_TRACE(box->toolTip().toStdString());
      EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
      EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window));
      box->setFocus();
      EXPECT_FALSE(box->hasFocus());
    }
    EXPECT_GE(locked, 2);
    closeAll();
  }
}

}  // namespace
