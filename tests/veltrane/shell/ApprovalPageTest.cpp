// The approval pages (审批表) of the case screens read alike: the depth range as upper 至 lower, the way
// the licence gives it, and the summary boxes locked so that they neither look editable nor take the
// caret.

#include "tests/veltrane/shell/RegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/FieldTable.h"
#include "forms/frame/PageHost.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/casescreen/RewriteScreen.h"
#include "veltrane/registration/cession/CessionFields.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/extent/ExtentFields.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/finish/FinishFields.h"
#include "veltrane/registration/prearea/PreAreaFields.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/ChangeKind.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// Runs the same checks over the six kinds of case screen. kinds() pairs a way to open each screen
// with its field table, and approvalPage() brings the page forward before anything on it is read.
class ApprovalPageTest : public RegFixture {
 protected:
  struct Kind {
    const char* name;
    // Takes the running test as an argument because openCase belongs to the fixture, while kinds()
    // is static and has no instance.
    std::function<forms::RegScreen*(ApprovalPageTest&)> open;
    const forms::FieldTable& (*fields)();
  };
  // Change and extension share the RewriteScreen class and differ in the kind passed to it, so
  // both are listed with their own field tables.
  static std::vector<Kind> kinds() {
    return {
        {"new registration",
         [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::Register>(); },
         registration::registerFields},
        {"change",
         [](ApprovalPageTest& t) -> forms::RegScreen* {
           return t.openCase<registration::RewriteScreen>(registration::changeScreenKind());
         },
         registration::updateFields},
        {"extension",
         [](ApprovalPageTest& t) -> forms::RegScreen* {
           return t.openCase<registration::RewriteScreen>(registration::extensionScreenKind());
         },
         registration::extentFields},
        {"cancellation", [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::Finish>(); },
         registration::finishFields},
        {"transfer", [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::CessionScreen>(); },
         registration::cessionFields},
        {"delineation", [](ApprovalPageTest& t) -> forms::RegScreen* { return t.openCase<registration::Pre_Area>(); },
         registration::preAreaFields}};
  }

  /// The approval page of a screen, shown.
  static QWidget* approvalPage(forms::RegScreen* screen) {
    const auto& pages = screen->config().pages;
    const auto spec =
        std::find_if(pages.begin(), pages.end(), [](const forms::RegPageSpec& p) { return p.key == "Approval"; });
    // A screen without an "Approval" page gives null, which the callers assert on before they use
    // the page.
    if (spec == pages.end()) return nullptr;
    // The tab is selected and the events are settled first, so that the boxes have their final
    // positions and contents when the caller reads them.
    screen->selectTab(spec->key);
    settle();
    return screen->page(spec->page);
  }

  /// The texts of the page's two 开采深度 boxes, left to right.
  static QStringList depthTexts(QWidget* page) {
    // The boxes are recognised by their tool tip, since their names differ from screen to screen.
    // findChildren follows the order of the child objects, not of the screen, so they are sorted
    // by x. That comparison holds while both boxes have the same parent, because x() is relative
    // to it.
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : page->findChildren<QLineEdit*>())
      if (box->toolTip() == QStringLiteral("开采深度")) boxes << box;
    std::sort(boxes.begin(), boxes.end(), [](const QLineEdit* a, const QLineEdit* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QLineEdit* box : boxes) texts << box->text();
    return texts;
  }

  // Closes the screens of one kind before the next is opened, so that the kinds do not influence
  // one another.
  void closeAll() {
    shell->area->closeAllSubWindows();
    settle();
  }
};

TEST_F(ApprovalPageTest, TheDepthReadsUpperToLowerOnEveryApprovalPage) {
  // The two depths differ, so boxes in the wrong order would read 200, 500 and fail.
  const QVariantMap depth{{QStringLiteral("采深上限"), 500}, {QStringLiteral("采深下限"), 200}};
  // The same mine is entered in four tables, with the type numbers 10, 20, 30 and 90, so that the
  // loop can choose 甲矿 on whichever screen it opens.
  addApplication(1, QStringLiteral("甲矿"), 10, depth);
  addCase(schema::kChangeTable, 1, 20, QStringLiteral("甲矿"), depth);
  addCase(schema::kExtensionTable, 1, 30, QStringLiteral("甲矿"), depth);
  addCase(schema::kCancellationTable, 1, 90, QStringLiteral("甲矿"), depth);
  for (const Kind& kind : kinds()) {
    // One side is made a std::string so that the text is compared; two plain char pointers would
    // compare addresses.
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
    // Counts the read-only boxes found. Without the lower limit of two at the end, a page that
    // locked nothing would pass, since its boxes are all skipped.
    int locked = 0;
    for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
      if (!box->isReadOnly()) continue;
      ++locked;
      SCOPED_TRACE(box->toolTip().toStdString());
      EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
      // A box whose base colour equals the window colour blends into the page instead of showing
      // the background of an editable field.
      EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window));
      box->setFocus();
      EXPECT_FALSE(box->hasFocus());
    }
    EXPECT_GE(locked, 2);
    closeAll();
  }
}

// Every box its screen's field table marks locked is locked on its page, whichever screen: read-only,
// on the window's background, without the caret; and typing leaves it as it was.
TEST_F(ApprovalPageTest, EveryBoxTheFieldTablesLockIsLockedOnItsPage) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    forms::RegScreen* screen = kind.open(*this);
    // Collects the box names of the locked rows; a name is struck off when its box is found on a
    // page. What remains at the end is a locked row without a line edit on any page, and the test
    // fails with its name.
    QStringList lockedNames;
    for (const forms::FieldSpec& row : kind.fields().rows())
      if (row.locked) lockedNames << forms::boxName(row.array, row.index);
    // Guards against a field table that marks nothing as locked, for which the loops below would
    // check nothing.
    EXPECT_FALSE(lockedNames.isEmpty());
    for (const forms::RegPageSpec& spec : screen->config().pages) {
      screen->selectTab(spec.key);
      settle();
      for (QLineEdit* box : screen->page(spec.page)->findChildren<QLineEdit*>()) {
        if (!lockedNames.contains(box->objectName())) continue;
        SCOPED_TRACE(box->objectName().toStdString());
        // Once struck off, a name no longer matches, so a second box with the same name would go
        // unchecked.
        lockedNames.removeOne(box->objectName());
        const QString before = box->text();
        // The keys are sent straight to the box, whether or not it has the focus, so it is the
        // read-only state that has to stop them.
        QTest::keyClicks(box, QStringLiteral("59"));
        EXPECT_EQ(box->text(), before);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window));
      }
    }
    EXPECT_EQ(lockedNames, QStringList()) << "locked rows without a box on a page";
    closeAll();
  }
}

// The cancellation's approval page locks what the licence fixes: the copies of page 1, the licence
// number, its validity and period, and the summary of the right; the clerk types the sign-off only.
TEST_F(ApprovalPageTest, TheCancellationsApprovalPageTakesTypingInTheSignOffBoxesOnly) {
  auto* screen = openCase<registration::Finish>();
  QWidget* page = approvalPage(screen);
  ASSERT_TRUE(page != nullptr);
  QStringList typed;
  // Matches whole names such as SPdata(10), the form that boxName builds, and so leaves out
  // children whose names merely contain SPdata. The search is over QWidget because the boxes are
  // of two classes, single-line and multi-line.
  for (QWidget* box : page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^SPdata\\(\\d+\\)$")))) {
    const auto* line = qobject_cast<QLineEdit*>(box);
    const auto* multi = qobject_cast<QPlainTextEdit*>(box);
    if ((line && !line->isReadOnly()) || (multi && !multi->isReadOnly())) typed << box->objectName();
  }
  // Both lists are sorted as text, which puts SPdata(10) before SPdata(2). The order does not
  // matter as long as both sides use the same one.
  typed.sort();
  QStringList expected;
  // The numbers of the sign-off boxes. 5 and 7 are left out on purpose: if either accepted typing,
  // it would appear in typed and the lists would differ.
  for (const int i : {0, 1, 2, 3, 4, 6, 8, 9, 10}) expected << forms::boxName(QStringLiteral("SPdata"), i);
  expected.sort();
  EXPECT_EQ(typed, expected);
}

}  // namespace
