// The screen check's rules on small windows that break one rule each, and on one that breaks none:
// a box below its page's edge with no scroll bar to reach it (and the same box reachable by one), a
// caption and a button too small for their words, a tab strip too narrow for its tabs, a one-line
// box lower than a line, two boxes on top of each other, a frame of boxes over a grid's rows,
// English left by Qt, a window larger than the screen, and a window made as one of fixed size that
// can be resized; values too wide for their boxes, a grid heading cut, a toolbar too short for its
// buttons, a modeless pop-up over its window's read-outs, a page scrolled in a window with room to
// show it whole, and a window that a command narrows, checked again; a box that looks locked and takes
// typing, a read-only box that looks editable, and a box named locked that is not; a sheet's text
// drawn across its cell's border or cut by it; a fixed window left to the window manager's title bar;
// and printouts read back from their PDF: in a face not of the print fonts, a number broken across
// lines, a text spread letter by letter.
#include "check/PrintedPages.h"
#include "check/ScreenRules.h"
#include "check/ScreenWalk.h"
#include "check/SheetCells.h"

#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/ProgramSetup.h"
#include "support/PdfText.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

using namespace screencheck;

namespace {

// The windows are measured as the programs set them up: in the program's sans face.
class ProgramFace : public ::testing::Environment {
 public:
  void SetUp() override {
    ui::loadProgramFonts(QStringLiteral(MRR_STAGE_DIR) + QStringLiteral("/fonts"));
    QFont font = QApplication::font();
    font.setFamilies({ui::substituteFontFamily(QStringLiteral("黑体")), font.family()});
    QApplication::setFont(font);
  }
};
[[maybe_unused]] ::testing::Environment* const kProgramFace = ::testing::AddGlobalTestEnvironment(new ProgramFace);

QStringList rulesBroken(QWidget& window, const UntranslatedTexts* english = nullptr) {
  window.show();
  QStringList found;
  for (const Finding& f : checkWindow(&window, QStringLiteral("窗口"), english)) found << f.widget + u':' + f.rule;
  return found;
}

// The findings with what was measured, for a failing expectation.
std::string details(QWidget& window) {
  QStringList found;
  for (const Finding& f : checkWindow(&window, QStringLiteral("窗口"), nullptr))
    found << f.widget + u':' + f.rule + u' ' + f.detail;
  return found.join(QStringLiteral(" | ")).toStdString();
}

TEST(ScreenRules, AWindowThatKeepsEveryRuleHasNoFinding) {
  QWidget window;
  window.resize(400, 300);
  auto* caption = new QLabel(QStringLiteral("矿山名称"), &window);
  caption->setGeometry(10, 10, 100, 24);
  auto* box = new QLineEdit(QStringLiteral("0311-87654321"), &window);
  box->setGeometry(120, 10, 200, 24);
  auto* unit = new QComboBox(&window);
  unit->addItems({QStringLiteral("万元"), QStringLiteral("万美元")});
  unit->setGeometry(120, 90, 120, 24);
  auto* list = new QTreeWidget(&window);
  list->setHeaderLabels({QStringLiteral("许可证号"), QStringLiteral("申请序号")});
  list->setColumnHidden(1, true);  // a column left out shows no heading to cut
  list->setGeometry(10, 130, 300, 100);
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
      {"a telephone number wider than its box",
       [](QWidget& w) {
         auto* box = new QLineEdit(QStringLiteral("0311-87654321"), &w);
         box->setObjectName(QStringLiteral("KnTxT_5"));
         box->setGeometry(10, 10, 60, 24);
       },
       QStringLiteral("KnTxT_5:") + kTextCut},
      {"a box lower than its value",
       [](QWidget& w) {
         auto* box = new QLineEdit(QStringLiteral("矿山"), &w);
         box->setObjectName(QStringLiteral("KnTxT_1"));
         box->setStyleSheet(QStringLiteral("border: none;"));
         box->setGeometry(10, 10, 120, 6);
       },
       QStringLiteral("KnTxT_1:") + kTextCut},
      {"a date wider than its box",
       [](QWidget& w) {
         auto* date = new QDateEdit(QDate(2026, 12, 10), &w);
         date->setObjectName(QStringLiteral("KnDate_0"));
         date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
         date->setGeometry(10, 10, 50, 24);
       },
       QStringLiteral("KnDate_0:") + kTextCut},
      {"a unit list whose entry its arrow covers",
       [](QWidget& w) {
         auto* unit = new QComboBox(&w);
         unit->setObjectName(QStringLiteral("KnCOM_5"));
         unit->addItems({QStringLiteral("万元"), QStringLiteral("万美元")});
         unit->setGeometry(10, 10, 40, 24);
       },
       QStringLiteral("KnCOM_5:") + kTextCut},
      {"a disabled choice of styles that holds its first entry and cuts a longer one",
       [](QWidget& w) {
         auto* style = new QComboBox(&w);
         style->setObjectName(QStringLiteral("Combo_Style"));
         style->addItems({QStringLiteral("单独"), QStringLiteral("两边加'-'")});
         style->setGeometry(10, 10, style->fontMetrics().horizontalAdvance(QStringLiteral("单独")) + 40, 24);
         style->setEnabled(false);
       },
       QStringLiteral("Combo_Style:") + kTextCut},
      {"a list whose narrow last column cuts its heading",
       [](QWidget& w) {
         auto* list = new QTreeWidget(&w);
         list->setObjectName(QStringLiteral("ListView1"));
         list->setHeaderLabels({QStringLiteral("将到期许可证号"), QStringLiteral("申请序号")});
         list->header()->setStretchLastSection(false);
         list->setColumnWidth(0, 150);
         list->setColumnWidth(1, 1);
         list->setGeometry(10, 10, 300, 100);
       },
       QStringLiteral("ListView1:") + kTextCut},
      {"a toolbar shorter than its buttons",
       [](QWidget& w) {
         auto* bar = new QToolBar(&w);
         bar->setObjectName(QStringLiteral("Toolbar1"));
         for (const char* tip : {"点选", "放大", "缩小", "漫游", "全图", "复位", "图形检验", "点查询", "半径查询"})
           bar->addAction(QString::fromUtf8(tip));
         bar->setGeometry(0, 0, 150, 30);
       },
       QStringLiteral("Toolbar1:") + kToolbarCut},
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

TEST(ScreenRules, ABoxLooksLockedExactlyWhenItTakesNoTyping) {
  QWidget window;
  QPalette grey = window.palette();
  grey.setColor(QPalette::Base, grey.color(QPalette::Window));
  struct Case {
    const char* what;
    bool readOnly, greyed;
    bool broken;
  };
  for (const Case& c :
       {Case{"white and typed into", false, false, false}, Case{"grey and read-only", true, true, false},
        Case{"grey yet typed into", false, true, true}, Case{"white yet read-only", true, false, true}}) {
    SCOPED_TRACE(c.what);
    QLineEdit box(QStringLiteral("2026/12"), &window);
    box.setReadOnly(c.readOnly);
    if (c.greyed) box.setPalette(grey);
    EXPECT_EQ(lockedLookBroken(&box).has_value(), c.broken);
  }
}

TEST(ScreenRules, ABoxTheWindowNamesLockedMustNeitherTakeTypingNorLookEditable) {
  QWidget window;
  window.resize(400, 300);
  auto* open = new QLineEdit(QStringLiteral("5"), &window);
  open->setObjectName(QStringLiteral("SPdata(22)"));
  open->setGeometry(10, 10, 120, 24);
  auto* locked = new QLineEdit(QStringLiteral("2026/12"), &window);
  locked->setObjectName(QStringLiteral("SPdata(17)"));
  locked->setReadOnly(true);
  locked->setFocusPolicy(Qt::NoFocus);
  QPalette grey = locked->palette();
  grey.setColor(QPalette::Base, grey.color(QPalette::Window));
  locked->setPalette(grey);
  locked->setGeometry(10, 50, 120, 24);
  window.show();
  QStringList found;
  for (const Finding& f :
       checkLockedBoxes(&window, QStringLiteral("窗口"),
                        {QStringLiteral("SPdata(17)"), QStringLiteral("SPdata(22)"), QStringLiteral("SPdata(99)")}))
    found << f.widget + u':' + f.rule + u' ' + f.detail;
  EXPECT_EQ(found, QStringList{QStringLiteral("SPdata(22):") + kLockedEditable +
                               QStringLiteral(" takes typing, looks editable, takes the caret")});
  EXPECT_EQ(rulesBroken(window), QStringList()) << details(window);
}

// A page drawn as a sheet: two rows of one cell, and a text in the first row that stays inside it or
// runs down across the border into the second row.
class SheetPage : public QWidget {
 public:
  SheetPage(const QString& text, bool clipped) : mText(text), mClipped(clipped) { resize(300, 200); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    for (const int y : {20, 60, 100}) p.drawLine(20, y, 220, y);
    for (const int x : {20, 220}) p.drawLine(x, 20, x, 100);
    if (mClipped) p.setClipRect(QRect(20, 20, 200, 40));
    p.drawText(QRect(25, 22, 190, 76), Qt::TextWordWrap, mText);
  }

 private:
  QString mText;
  bool mClipped;
};

TEST(ScreenRules, ASheetsTextMustStayInsideItsCellAndShowWhole) {
  const QString longName = QString(60, QChar(u'矿'));
  struct Case {
    const char* what;
    QString text;
    bool clipped;
    bool outside, cut;
  };
  // The last case is the check list's row of fixed height that centred a long 申请人 and cut its
  // first and last lines.
  const Case cases[] = {{"short", QStringLiteral("申请人"), false, false, false},
                        {"wrapped over the next row", longName, false, true, false},
                        {"the same, cut at the cell", longName, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetPage page(c.text, c.clipped);
    page.show();
    EXPECT_EQ(textOutsideItsCell(&page).has_value(), c.outside);
    EXPECT_EQ(textCutInItsCell(&page).has_value(), c.cut);
  }
}

// A sheet's cell whose text the engine broke into lines, drawn as the engine draws it: the box, then
// each line under the one before.
class SheetLines : public QWidget {
 public:
  explicit SheetLines(const QStringList& lines) : mLines(lines) { resize(300, 200); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawRect(20, 20, 200, 80);
    int y = 40;
    for (const QString& line : mLines) {
      p.drawText(25, y, line);
      y += p.fontMetrics().height();
    }
  }

 private:
  QStringList mLines;
};

// The 许可证号 column of the rights list that broke a licence number as "130100261000" / "2".
TEST(ScreenRules, ASheetsNumberMustStayOnOneLineOfItsCell) {
  const struct {
    const char* what;
    QStringList lines;
    bool broken;
  } cases[] = {{"a licence number broken in two", {"130100261000", "2"}, true},
               {"the number whole", {"1301002610002"}, false},
               {"words broken before a number", {"井陉矿区", "1号矿体"}, false},
               {"a validity span of two lines", {"2001.03.01～", "2011.03.01"}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SheetLines page(c.lines);
    page.show();
    EXPECT_EQ(numberBrokenInItsCell(&page).has_value(), c.broken);
  }
}

TEST(ScreenRules, ABoxBelowTheFoldCountsWhenAScrollBarReachesIt) {
  QScrollArea window;
  window.resize(300, 200);
  auto* page = new QWidget;
  page->resize(260, 4000);
  auto* box = new QLineEdit(page);
  box->setObjectName(QStringLiteral("p1DATA_25"));
  box->setGeometry(10, 3960, 100, 24);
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
  EXPECT_EQ(rulesBroken(window),
            QStringList({QStringLiteral("QWidget:") + kResizable, QStringLiteral("QWidget:") + kMinMaxOffered}));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  EXPECT_EQ(rulesBroken(window), QStringList{QStringLiteral("QWidget:") + kMinMaxOffered});
  // A window that may be resized by design carries no fixed-size hint and is left alone.
  QWidget sizable(nullptr, Qt::Dialog);
  sizable.setMinimumSize(200, 100);
  EXPECT_EQ(rulesBroken(sizable), QStringList());
}

// The window manager's title bar offers minimise and maximise on every window it frames: a window of
// fixed size (交费检查, as the window of the fees made it) draws its own caption with a close box.
TEST(ScreenRules, AFixedWindowUnderTheWindowManagersTitleBarOffersMinimiseAndMaximise) {
  const auto feeCheck = [] {
    auto* window = new QDialog(
        nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("tax_check"));
    window->setWindowTitle(QStringLiteral("交费检查"));
    (new QPushButton(QStringLiteral("返 回"), window))->setGeometry(300, 240, 80, 24);
    window->setFixedSize(406, 299);
    return std::unique_ptr<QDialog>(window);
  };
  const std::unique_ptr<QDialog> old = feeCheck();
  EXPECT_EQ(rulesBroken(*old), QStringList{QStringLiteral("tax_check:") + kMinMaxOffered});
  const std::unique_ptr<QDialog> framed = feeCheck();
  ui::drawFixedBorder(framed.get());
  EXPECT_EQ(rulesBroken(*framed), QStringList()) << details(*framed);
  // A window that may be resized keeps the window manager's frame.
  QDialog sizable;
  sizable.resize(300, 200);
  EXPECT_EQ(rulesBroken(sizable), QStringList());
}

// The arrears list of 交费检查: in a window of fixed size, its last column drawn in part at the list's
// edge reads 欠缴金额(千元. A window the clerk may widen, or a column wholly beyond the edge (a list made to
// scroll), is no finding.
TEST(ScreenRules, TheLastColumnOfAFixedWindowsListShowsWhole) {
  const auto arrears = [](int nameWidth, bool fixed) {
    auto window = std::make_unique<QWidget>();
    auto* list = new QTreeWidget(window.get());
    list->setObjectName(QStringLiteral("ListView1"));
    list->setHeaderLabels({QStringLiteral("许可证号"), QStringLiteral("采矿权人"), QStringLiteral("欠缴金额(千元)")});
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 93);
    list->setColumnWidth(1, nameWidth);
    list->setColumnWidth(2, 96);
    list->setGeometry(10, 10, 369, 109);
    window->resize(400, 140);
    if (fixed) {
      window->setFixedSize(400, 140);
      ui::drawFixedBorder(window.get());
    }
    return window;
  };
  const std::unique_ptr<QWidget> cut = arrears(200, true);
  EXPECT_EQ(rulesBroken(*cut), QStringList{QStringLiteral("ListView1:") + kTextCut}) << details(*cut);
  const std::unique_ptr<QWidget> whole = arrears(159, true);
  EXPECT_EQ(rulesBroken(*whole), QStringList()) << details(*whole);
  const std::unique_ptr<QWidget> widened = arrears(200, false);
  EXPECT_EQ(rulesBroken(*widened), QStringList()) << details(*widened);
  const std::unique_ptr<QWidget> scrolls = arrears(400, true);
  EXPECT_EQ(rulesBroken(*scrolls), QStringList()) << details(*scrolls);
}

// The disabled 风格 box of the statistics settings: its entry 两边加'.' in a face whose marks are a
// quarter em wide reads 两边加'' (the marks run together); in the program's face, half an em each as in
// 宋体 and 黑体, it reads as written.
TEST(ScreenRules, TheMarksOfABoxsValueMustNotRunTogether) {
  const auto styleBox = [](QWidget& window, const char* family) {
    auto* style = new QComboBox(&window);
    style->setObjectName(QStringLiteral("Combo1(0)"));
    style->setFont(QFont(QString::fromUtf8(family), 9));
    style->addItems({QStringLiteral("单独页码"), QStringLiteral("两边加'-'"), QStringLiteral("两边加'.'")});
    style->setGeometry(10, 10, 140, 26);
    style->setEnabled(false);
  };
  QWidget proportional;
  proportional.resize(300, 100);
  styleBox(proportional, "Noto Sans CJK SC");
  EXPECT_EQ(rulesBroken(proportional), QStringList{QStringLiteral("Combo1(0):") + kMarksRunTogether})
      << details(proportional);
  QWidget program;
  program.resize(300, 100);
  styleBox(program, "MRR Sans CJK SC");
  EXPECT_EQ(rulesBroken(program), QStringList()) << details(program);
}

// A dialog under another (采矿权使用费 under its 交费检查) draws its own caption as the window manager
// draws an inactive one; the dialog on top keeps the active colours.
TEST(ScreenRules, AnOwnCaptionUnderTheActiveWindowLooksInactive) {
  const auto dialog = [](const char* title) {
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(QString::fromUtf8(title));
    (new QPushButton(QStringLiteral("返 回"), window.get()))->setGeometry(20, 20, 80, 24);
    window->setFixedSize(300, 120);
    ui::drawFixedBorder(window.get());
    return window;
  };
  const std::unique_ptr<QDialog> below = dialog("采矿权使用费");
  const std::unique_ptr<QDialog> above = dialog("交费检查");
  below->show();
  above->show();
  QApplication::setActiveWindow(above.get());
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), above.get());
  QStringList found;
  for (const Finding& f : checkInactiveCaptions()) found << f.window + u':' + f.rule + u' ' + f.detail;
  EXPECT_EQ(found, QStringList()) << found.join(u'|').toStdString();
}

// A printout read back from its PDF, each fault as the printouts of the old code made it and the
// same page as it prints now: a list set in the installed monospaced CJK face (its text copies as
// radicals, 使⽤费), a licence number wrapped over two lines of its cell, and a footer spread letter
// by letter (it copies letter-spaced).
TEST(PrintedPages, APrintoutMustReadBackAsBound) {
  ui::loadProgramFonts(QStringLiteral(MRR_STAGE_DIR) + QStringLiteral("/fonts"));
  const QString licence = QStringLiteral("1100000510001");
  const QString list = QStringLiteral("采矿权使用费检查结果表 矿山");
  const QString footer = QStringLiteral("制图单位");
  enum class Fault { None, InstalledFace, NumberWrapped, FooterSpread };
  const auto print = [&](const QString& path, Fault fault) {
    QPdfWriter pdf(path);
    pdf.setResolution(1200);
    QPainter painter(&pdf);
    QFont face(fault == Fault::InstalledFace ? QStringLiteral("Noto Sans Mono CJK SC")
                                             : ui::substituteFontFamily(QStringLiteral("宋体")));
    face.setPointSize(10);
    painter.setFont(face);
    const QFontMetrics metrics(face, &pdf);
    painter.drawText(QPoint(0, 400), list);
    const int half = metrics.horizontalAdvance(licence) * 2 / 3;
    if (fault == Fault::NumberWrapped)
      painter.drawText(QRect(0, 800, half, 2000), Qt::TextWrapAnywhere, licence);
    else
      painter.drawText(QPoint(0, 1200), licence);
    for (int i = 0; i < footer.size(); ++i) {
      const int x = fault == Fault::FooterSpread ? i * 2 * metrics.horizontalAdvance(footer.at(i)) : 0;
      if (fault == Fault::FooterSpread || i == 0)
        painter.drawText(QPoint(x, 3000), fault == Fault::FooterSpread ? QString(footer.at(i)) : footer);
    }
  };
  struct Case {
    const char* what;
    Fault fault;
    QString rule;  // empty: no finding
  };
  const Case cases[] = {{"printed in the print fonts", Fault::None, QString()},
                        {"the installed monospaced face", Fault::InstalledFace, kNotAsBound},
                        {"a licence number wrapped in its cell", Fault::NumberWrapped, kNumberBroken},
                        {"a footer spread letter by letter", Fault::FooterSpread, kNotAsBound}};
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QString::fromUtf8(c.what) + QStringLiteral(".pdf"));
    print(path, c.fault);
    QStringList rules, details;
    for (const Finding& f : checkPrintout(path, QStringLiteral("打印"), {list, licence, footer})) {
      rules << f.rule;
      details << f.detail;
    }
    rules.removeDuplicates();
    EXPECT_EQ(rules, c.rule.isEmpty() ? QStringList() : QStringList{c.rule})
        << details.join(u'|').toStdString() << "\n"
        << pdfTextAndPages(path).first.toStdString();
  }
}

// A pop-up that stays open beside its window (the information of a picked figure) must not cover
// what the clerk reads on that window; a modal dialog, answered and closed, may.
TEST(ScreenRules, AModelessPopupOverItsWindowsReadOuts) {
  QMainWindow window;
  const QRect free = window.screen()->availableGeometry();
  window.setGeometry(free.adjusted(0, 40, 0, 0));
  auto* scale = new QLabel(QStringLiteral("比例尺"), &window);
  scale->setObjectName(QStringLiteral("Label1"));
  window.statusBar()->addWidget(scale);
  window.show();
  QDialog popup(&window, Qt::Tool);
  popup.setObjectName(QStringLiteral("frmQueryLJS"));
  popup.resize(300, 180);
  popup.show();
  const QPoint statusTop = window.statusBar()->mapToGlobal(QPoint(0, 0));
  const int height = popup.frameGeometry().height();
  popup.move(free.left(), statusTop.y() - height + 10);
  EXPECT_EQ(rulesBroken(popup), QStringList{QStringLiteral("frmQueryLJS:") + kCovers}) << details(popup);
  popup.move(free.left(), statusTop.y() - height - 10);
  EXPECT_EQ(rulesBroken(popup), QStringList()) << details(popup);
  popup.move(free.left(), statusTop.y() - height + 10);
  popup.setModal(true);
  EXPECT_EQ(rulesBroken(popup), QStringList()) << details(popup);
}

// A page scrolled in a window that the screen would let grow to show it whole; a page larger than
// the screen may scroll.
TEST(ScreenRules, APageScrolledInAWindowWithRoomToShowIt) {
  QScrollArea window;
  window.setObjectName(QStringLiteral("Pic1"));
  window.resize(300, 200);
  auto* page = new QWidget;
  page->resize(400, 180);
  auto* box = new QLineEdit(page);
  box->setObjectName(QStringLiteral("p1DATA_4"));
  box->setGeometry(300, 10, 90, 24);
  window.setWidget(page);
  EXPECT_EQ(rulesBroken(window), QStringList{QStringLiteral("QWidget in qt_scrollarea_viewport:") + kScrollsWithRoom});
  window.resize(450, 230);
  EXPECT_EQ(rulesBroken(window), QStringList());
}

// A command that narrows a window already open (a query that makes room for its result list) has the
// window checked again at its new size: its toolbar no longer holds its buttons.
TEST(ScreenWalk, AWindowThatACommandNarrowsIsCheckedAgain) {
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("矿业权申请登记图"));
  auto* bar = window.addToolBar(QStringLiteral("Toolbar1"));
  bar->setObjectName(QStringLiteral("Toolbar1"));
  for (const char* tip : {"点选", "放大", "缩小", "漫游", "全图", "复位", "图形检验", "点查询", "半径查询"})
    bar->addAction(QString::fromUtf8(tip));
  window.setCentralWidget(new QWidget);
  const QRect free = window.screen()->availableGeometry();
  window.resize(free.width() - 100, 300);
  window.move(free.topLeft() + QPoint(0, 40));
  window.show();
  const CheckExceptions none(QStringLiteral("/nonexistent/exceptions.txt"));
  ScreenWalk walk(QStringLiteral("Veltrane"), none, nullptr);
  walk.runCommand(QStringLiteral("半径查询"), [&window] { window.resize(200, 300); });
  QStringList found;
  for (const Finding& f : walk.findings()) found << f.window + u'|' + f.widget + u':' + f.rule;
  EXPECT_EQ(found, QStringList{QStringLiteral("矿业权申请登记图 (after 半径查询)|Toolbar1:") + kToolbarCut});
}

}  // namespace
