// Keys and focus on the registration pages: Enter and Down move on like Tab in single-line boxes and
// coded lists (multi-line boxes keep them), and a leave-box check that fails keeps the focus.

#include "forms/frame/BoxAccess.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/LeaveCheck.h"
#include "forms/pickers/CodedCombo.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

class FrameFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    first = new QLineEdit(&window);
    combo = new forms::CodedCombo(forms::CodedCombo::Kind::ListOnly, &window);
    combo->addItems({QStringLiteral("一次性缴纳"), QStringLiteral("分期缴纳")});
    combo->setCurrentIndex(0);
    multi = new forms::MultiLineBox(&window);
    last = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(combo), static_cast<QWidget*>(multi),
                       static_cast<QWidget*>(last)})
      layout->addWidget(w);
    forms::installEnterAsTab(first);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  QWidget window;
  QLineEdit* first = nullptr;
  forms::CodedCombo* combo = nullptr;
  forms::MultiLineBox* multi = nullptr;
  QLineEdit* last = nullptr;
};

}  // namespace

TEST_F(FrameFocusTest, EnterAndDownMoveOnWhereMultiLineBoxesKeepThem) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}) {
    first->setFocus();
    settle();
    QTest::keyClick(first, key);
    EXPECT_EQ(QApplication::focusWidget(), combo) << key;
  }
  // Down in a coded list moves on instead of stepping to the next entry.
  combo->setFocus();
  settle();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), multi);
  QTest::keyClick(multi, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), multi);
  EXPECT_EQ(multi->toPlainText(), QStringLiteral("\n"));
}

TEST_F(FrameFocusTest, AFailingLeaveCheckKeepsTheFocusInTheBox) {
  forms::LeaveCheck checks;
  int runs = 0;
  bool passes = false;
  checks.watch(first, [&](QWidget* box) {
    ++runs;
    EXPECT_EQ(box, first);
    return passes;
  });
  first->setFocus();
  settle();
  QTest::keyClick(first, Qt::Key_Tab);
  settle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(QApplication::focusWidget(), first);

  passes = true;
  QTest::keyClick(first, Qt::Key_Tab);
  settle();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(QApplication::focusWidget(), combo);

  // No check while the screen fills its boxes or shows a viewer.
  checks.setActive(false);
  passes = false;
  first->setFocus();
  settle();
  last->setFocus(Qt::TabFocusReason);
  settle();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(QApplication::focusWidget(), last);
}

TEST_F(FrameFocusTest, MultiLineBoxCutsTextBeyondItsLimit) {
  multi->setMaxLength(5);
  multi->setFocus();
  settle();
  multi->insertPlainText(QStringLiteral("签发人"));
  multi->insertPlainText(QStringLiteral("甲乙丙丁"));
  EXPECT_EQ(multi->toPlainText(), QStringLiteral("签发人甲乙"));
}
