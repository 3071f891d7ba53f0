// The project finder: the fixed-width lines of the calling list's rows, their search by pinyin
// initials, digits and letters, and the window's list and its count.
#include "veridane/lists/FinderEntries.h"
#include "veridane/lists/Proj_Find.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace veridane;

using namespace lists;

namespace {

// Rows of the calling list become padded text lines, and each line also gets a form with Chinese
// text reduced to pinyin initials. Searching looks in that second form but returns the original
// lines, which the window lists and hands back as its key. The initials come from a process-wide
// table, so the fixture fills it before any entries are loaded. This wide space pads the name
// column.
const QChar kWide(0x3000);

// Places the values where the check list keeps them: serial, licence, name and applicant in cells
// 4 to 7. An area row has no licence, so its name and applicant move up to cells 5 and 6.
QStringList checkRow(const QString& serial, const QString& licence, const QString& name, const QString& applicant) {
  return {"√", "", "", "", serial, licence, name, applicant};
}

TEST(FinderEntriesTest, LinesOfFixedWidthColumns) {
  const FinderSource rights = checkListSource(false);
  const FinderSource areas = checkListSource(true);
  FinderSource reconciliation = rights;
  reconciliation.serialWidth = 9;
  const QString name25 = QString(25, u'矿');
  // Serial is padded to 6 characters (9 for reconciliation), licence to 15 and name to 25 wide
  // ones: 金矿 takes 23 wide spaces. A longer value is kept whole and pushes the rest along, like
  // the 7-digit serial.
  const struct {
    QStringList cells;
    FinderSource source;
    QString line;
  } cases[] = {
      {checkRow("12", "C51", "金矿", "甲"), rights, "12    C51            金矿" + QString(23, kWide) + "甲"},
      {checkRow("12", "C51", "金矿", "甲"), reconciliation, "12       C51            金矿" + QString(23, kWide) + "甲"},
      {checkRow("12", "C51", name25, "甲"), rights, "12    C51            " + name25 + "甲"},  // not filled up
      {checkRow("1234567", "C5100002010001234", "金矿", "甲"), rights,
       "1234567C5100002010001234金矿" + QString(23, kWide) + "甲"},  // neither cut nor filled
      {{"", "", "", "", "7", "划定区", "乙"}, areas, "7     划定区" + QString(22, kWide) + "乙"},
  };
  for (const auto& c : cases) EXPECT_EQ(FinderEntries::line(c.cells, c.source), c.line) << c.line.toStdString();
}

class FinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The finder window reads the process's table: the staged one.
    abit::AbitTable staged;
    // A failed ASSERT in SetUp keeps the test body from running, so no search is tried without the
    // table.
    ASSERT_TRUE(folder.copyStaged(QString::fromLatin1(abit::kFileName)));
    ASSERT_TRUE(staged.load(folder.path() + u'/' + QString::fromLatin1(abit::kFileName)));
    abit::table().setCells(staged.cells());
    rows = {checkRow("12", "C5100002010001", "黄金矿业", "甲公司"), checkRow("13", "C5100002010002", "铜矿", "Abc公司"),
            checkRow("120", "C5100002010003", "黄山煤矿", "乙公司")};
  }
  TempProgramFolder folder;
  QList<QStringList> rows;
};

TEST_F(FinderTest, WordsAreSoughtInTheInitialsForm) {
  FinderEntries entries;
  entries.load(rows, checkListSource(false));
  ASSERT_EQ(entries.count(), 3);
  EXPECT_EQ(entries.heading(), "申请序号    许可证号       矿山名称                  申请人");
  EXPECT_TRUE(entries.initials().at(0).startsWith("12    C5100002010001 hjky"));
  // Words are split at spaces, and each must occur somewhere in the line, in whatever order and
  // case: "hs 12" finds 120 黄山煤矿. Blank text finds everything, while 黄金 finds nothing because the
  // searched form holds only its initials.
  const struct {
    const char* text;
    QList<int> found;
  } cases[] = {
      {"", {0, 1, 2}},  {"   ", {0, 1, 2}}, {"HJ", {0}},      {"hj", {0}}, {"hs 12", {2}},    {"abc", {1}},
      {"12 hjky", {0}}, {"黄金", {}},       {"2010003", {2}}, {"xyz", {}}, {"gs", {0, 1, 2}},  // 公司 of every
                                                                                               // applicant
  };
  for (const auto& c : cases) {
    QStringList expected;
    for (int i : c.found) expected << entries.lines().at(i);
    EXPECT_EQ(entries.find(QString::fromUtf8(c.text)), expected) << c.text;
  }
}

TEST_F(FinderTest, TheWindowListsMatchesAndHandsBackTheChosenLine) {
  Proj_Find finder(rows, checkListSource(false));
  EXPECT_EQ(finder.list()->count(), 3);
  EXPECT_EQ(finder.list()->toolTip(), "3个项目");
  QTest::keyClicks(finder.searchBox(), "MK");
  ASSERT_EQ(finder.list()->count(), 1);
  EXPECT_EQ(finder.list()->toolTip(), "1个项目");
  // The key is added to the text already there, making "MKQ", which matches nothing. setText then
  // replaces the whole text and brings the 煤矿 line back.
  QTest::keyClicks(finder.searchBox(), "Q");
  EXPECT_EQ(finder.list()->count(), 0);
  EXPECT_EQ(finder.list()->toolTip(), "0个项目");
  finder.searchBox()->setText("mk");
  // Emitting the signal directly chooses the item without needing mouse coordinates. The key is
  // the full padded line with its Chinese text, not the initials.
  emit finder.list()->itemDoubleClicked(finder.list()->item(0));
  EXPECT_TRUE(finder.findKey().startsWith("120   C5100002010003"));
  EXPECT_TRUE(finder.findKey().endsWith("乙公司"));
}

TEST_F(FinderTest, ClosingWithoutAChoiceLeavesNoKey) {
  Proj_Find finder(rows, checkListSource(true));
  // The area source has no licence column, so the heading leaves it out.
  EXPECT_EQ(finder.heading()->text(), "申请序号    矿山名称                                      申请人");
  finder.reject();
  EXPECT_TRUE(finder.findKey().isEmpty());
}

}  // namespace
