// The screen check's rules on small windows that break one rule each, and on one that breaks none:
// a box below its page's edge with no scroll bar to reach it (and the same box reachable by one), a
// caption and a button too small for their words, a tab strip too narrow for its tabs, a one-line
// box lower than a line, two boxes on top of each other, a frame of boxes over a grid's rows,
// English left by Qt, a window larger than the screen, and a window made as one of fixed size that
// can be resized.
#include "check/ScreenRules.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace screencheck;

namespace {

QStringList rulesBroken(QWidget& window, const UntranslatedTexts* english = nullptr) {
  window.show();
  QStringList found;
  for (const Finding& f : checkWindow(&window, QStringLiteral("窗口"), english)) found << f.widget + u':' + f.rule;
  return found;
}

TEST(ScreenRules, AWindowThatKeepsEveryRuleHasNoFinding) {
  QWidget window;
  window.resize(400, 300);
  auto* caption = new QLabel(QStringLiteral("矿山名称"), &window);
  caption->setGeometry(10, 10, 100, 24);
  auto* box = new QLineEdit(&window);
  box->setGeometry(120, 10, 200, 24);
  auto* button = new QPushButton(QStringLiteral("确定"), &window);
  button->setGeometry(120, 50, 100, 30);
  EXPECT_EQ(rulesBroken(window), QStringList());
}

TEST(ScreenRules, EachBrokenRuleIsNamedWithItsWidget) {
  struct Case {
    const char* name;
    std::function<void(QWidget&)> build;
    QString expected;
  };
  const Case cases[] = {
      {"a frame cut off below its page",
       [](QWidget& w) {
         auto* page = new QWidget(&w);
         page->setGeometry(0, 0, 300, 200);
         auto* frame = new QGroupBox(page);
         frame->setObjectName(QStringLiteral("ZFRAME2"));
         frame->setGeometry(10, 180, 200, 60);
       },
       QStringLiteral("ZFRAME2:") + kOutside},
      {"a caption narrower than its words",
       [](QWidget& w) { (new QLabel(QStringLiteral("开户银行及账号"), &w))->setGeometry(10, 10, 40, 24); },
       QStringLiteral("QLabel \"开户银行及账号\":") + kTextCut},
      {"a button lower than its words",
       [](QWidget& w) { (new QPushButton(QStringLiteral("调库"), &w))->setGeometry(10, 10, 60, 8); },
       QStringLiteral("QPushButton \"调库\":") + kTextCut},
      {"a one-line box lower than a line",
       [](QWidget& w) {
         auto* box = new QPlainTextEdit(QStringLiteral("0801"), &w);
         box->setObjectName(QStringLiteral("ErrTXT_0"));
         box->setGeometry(10, 10, 200, 12);
       },
       QStringLiteral("ErrTXT_0:") + kTextCut},
      {"a tab strip narrower than its tabs",
       [](QWidget& w) {
         auto* bar = new QTabBar(&w);
         bar->setObjectName(QStringLiteral("Tab1"));
         for (const char* tab : {"第一页", "第二页", "矿区范围", "审批表"}) bar->addTab(QString::fromUtf8(tab));
         bar->setGeometry(10, 10, 120, 30);
       },
       QStringLiteral("Tab1:") + kTextCut},
      {"two boxes on top of each other",
       [](QWidget& w) {
         auto* a = new QLineEdit(&w);
         a->setObjectName(QStringLiteral("p1DATA_0"));
         a->setGeometry(10, 10, 200, 24);
         auto* b = new QLineEdit(&w);
         b->setObjectName(QStringLiteral("p1DATA_1"));
         b->setGeometry(100, 20, 200, 24);
       },
       QStringLiteral("p1DATA_0:") + kOverlap},
      {"a frame of boxes laid over the rows of a grid control",
       [](QWidget& w) {
         auto* control = new QWidget(&w);
         control->setGeometry(10, 10, 300, 200);
         auto* rows = new QTableWidget(8, 4, control);
         rows->setObjectName(QStringLiteral("Area_Flex"));
         rows->setGeometry(0, 0, 300, 200);
         auto* frame = new QGroupBox(&w);
         frame->setGeometry(10, 150, 300, 60);
         auto* area = new QLineEdit(frame);
         area->setObjectName(QStringLiteral("p1DATA_3"));
         area->setGeometry(10, 20, 100, 24);
       },
       QStringLiteral("Area_Flex:") + kOverlap},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.resize(400, 300);
    c.build(window);
    EXPECT_EQ(rulesBroken(window), QStringList{c.expected}) << c.name;
  }
}

TEST(ScreenRules, ABoxBelowTheFoldCountsWhenAScrollBarReachesIt) {
  QScrollArea window;
  window.resize(300, 200);
  auto* page = new QWidget;
  page->resize(260, 600);
  auto* box = new QLineEdit(page);
  box->setObjectName(QStringLiteral("p1DATA_25"));
  box->setGeometry(10, 560, 100, 24);
  window.setWidget(page);
  EXPECT_EQ(rulesBroken(window), QStringList());
  window.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(rulesBroken(window), QStringList{QStringLiteral("QWidget in qt_scrollarea_viewport:") + kOutside});
}

TEST(ScreenRules, EnglishOfQtAndAWindowLargerThanTheScreen) {
  QWidget window;
  const QSize screen = window.screen()->availableGeometry().size();
  window.resize(screen.width() + 100, 200);
  auto* type = new QLabel(QStringLiteral("Folder"), &window);
  type->setGeometry(10, 10, 100, 24);
  const UntranslatedTexts english{QStringLiteral("Folder")};
  const QStringList found = rulesBroken(window, &english);
  EXPECT_TRUE(found.contains(QStringLiteral("QLabel \"Folder\":") + kEnglish)) << found.join(u'|').toStdString();
  EXPECT_TRUE(found.contains(QStringLiteral("QWidget:") + kTooLarge)) << found.join(u'|').toStdString();
}

// The window manager draws a resize border (openbox: a bar with grips along the bottom edge) on a
// window it may resize; Qt's fixed-size hint alone does not stop that outside Windows.
TEST(ScreenRules, AFixedSizeWindowThatCanBeResized) {
  QWidget window(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QPushButton(QStringLiteral("执 行"), &window));
  EXPECT_EQ(rulesBroken(window), QStringList{QStringLiteral("QWidget:") + kResizable});
  layout->setSizeConstraint(QLayout::SetFixedSize);
  EXPECT_EQ(rulesBroken(window), QStringList());
  // A window that may be resized by design carries no fixed-size hint and is left alone.
  QWidget sizable(nullptr, Qt::Dialog);
  sizable.setMinimumSize(200, 100);
  EXPECT_EQ(rulesBroken(sizable), QStringList());
}

}  // namespace
