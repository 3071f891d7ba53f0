// The project picker: the type words, the word filter per column, the rights read per kind, and the
// window's filter, kinds, sorting and confirmation.
#include "veridane/lists/Chk_ID_SEL.h"
#include "veridane/lists/ProjectPickList.h"

#include "support/ScriptedMessages.h"
#include "support/TestDatabases.h"

#include "common/core/db/SchemaSql.h"
#include "common/core/helpers/SearchWords.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace veridane;

using namespace lists;

namespace {

// The short code 20 gives the same word as 1020. Codes without a word of their own, such as 1060,
// and the empty code all give 不详.
TEST(ProjectPickListTest, TypeWordsFromTheProjectType) {
  const struct {
    const char* type;
    const char* word;
  } cases[] = {{"1010", "新立"}, {"1020", "变更"}, {"1030", "延续"}, {"1040", "换证"}, {"1050", "转让"},
               {"1060", "不详"}, {"1090", "不详"}, {"", "不详"},     {"20", "变更"}};
  for (const auto& c : cases) EXPECT_EQ(projectTypeText(c.type), QString::fromUtf8(c.word)) << c.type;
}

TEST(ProjectPickListTest, EveryWordMustOccurInTheColumnsTexts) {
  ProjectItem gold;
  gold.serial = "12";
  gold.licence = "C5100002010001";
  gold.mineName = "黄山ABC金矿";
  gold.applicant = "甲公司";
  gold.typeText = "新立";
  gold.mineralName = "金";
  gold.validFrom = "2010/01/01";
  gold.area = "12.00";
  gold.status = "登记";
  // Mine name, applicant and mineral stay empty here, which shows how a filter treats a column
  // without text.
  ProjectItem unnamed;
  unnamed.serial = "13";
  unnamed.licence = "C5100002010002";
  unnamed.typeText = "变更";
  const struct {
    const char* text;
    PickColumn column;
    bool gold, unnamed;
  } cases[] = {
      {"", PickColumn::All, true, true},
      {"黄 金", PickColumn::All, true, false},  // both words, any order and distance
      {"金 黄", PickColumn::MineName, true, false},
      {"   ", PickColumn::All, true, true},  // one empty word: every non-empty text
      {"   ", PickColumn::MineName, true, false},
      {"abc", PickColumn::All, true, false},          // Latin letters in any case
      {"黄　金", PickColumn::All, false, false},      // a full-width blank is part of the word
      {"0001新立", PickColumn::All, true, false},     // licence straight into the type word: text B
      {"2010/01/01", PickColumn::All, false, false},  // dates, area and status are never searched
      {"12.00", PickColumn::All, false, false},
      {"登记", PickColumn::All, false, false},
      {"13", PickColumn::Serial, false, true},
      {"c5100002010002", PickColumn::Licence, false, true},
      {"甲", PickColumn::Applicant, true, false},
      {"C51", PickColumn::Applicant, false, false},
  };
  for (const auto& c : cases) {
    // An empty filter lists both items. Three blanks instead give one empty word, which needs a
    // text to occur in: under MineName it lists the named item and drops the one whose name is
    // empty.
    const QStringList words = strings::SearchWords(QString::fromUtf8(c.text));
    EXPECT_EQ(itemListed(gold, c.column, words), c.gold) << c.text;
    EXPECT_EQ(itemListed(unnamed, c.column, words), c.unnamed) << c.text;
  }
}

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestDatabase opened = openTestDatabase(TestEngine::SQLite, dir);
    // The connection is moved into the fixture because the local TestDatabase ends with SetUp.
    conn = std::move(opened.connection);
    // A fatal failure here makes googletest skip the test body, so no test runs against a
    // half-built database.
    ASSERT_TRUE(db::createSchema(*conn).ok);
    const struct {
      const char* table;
      int serial;
      const char* licence;
      int type;
      const char* name;
      const char* from;
      // A QVariant, so that one row can be stored with no area at all.
      QVariant area;
    } rows[] = {{"采矿申请登记", 1, "C001", 1010, "黄金一矿", "2001/01/01", 0.5},
                {"采矿申请登记", 2, "C002", 1030, "铜矿", "2003/01/01", 12},
                {"采矿申请登记", 3, "", 1020, "黄金二矿", "2002/01/01", QVariant()},
                {"采矿申请登记", 4, "C004", 20, "受理中", "2009/01/01", 1},  // not registered
                {"项目档案", 5, "C005", 1040, "旧金矿", "1999/01/01", 3}};
    // The dates run 2001, 2003, 2002 in order of insertion, so neither insertion nor serial order
    // passes for latest first. The unregistered row has the latest date of all and would come out
    // on top if it were let through.
    for (const auto& r : rows)
      ASSERT_TRUE(conn->insertRow(r.table, {"申请序号", "许可证号", "项目类型", "矿山名称", "有效期起", "矿区面积"},
                                  {r.serial, r.licence, r.type, r.name, r.from, r.area})
                      .ok);
  }
  // Every cell read must hold an item, since the pointer from item() is used unchecked.
  QStringList column(const QTableWidget* grid, int c) {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r) cells << grid->item(r, c)->text();
    return cells;
  }
  // Declared before the connection: members are destroyed in reverse order, so the connection goes
  // before the directory is removed.
  QTemporaryDir dir;
  std::unique_ptr<db::Connection> conn;
  VeridaneState state;
  ScriptedMessages::Guard guard;
};

TEST_F(PickerTest, RightsOfEachKindLatestFirst) {
  const QList<ProjectItem> registered = Load_Projects(*conn, state, PickKind::Registered).value();
  // Fatal, because the at() calls below need three elements.
  ASSERT_EQ(registered.size(), 3);
  EXPECT_EQ(registered.at(0).licence, "C002");
  EXPECT_EQ(registered.at(0).typeText, "延续");
  // Areas are written with two decimals and no leading zero: 12 gives 12.00, 0.5 gives .50, and a
  // missing area gives an empty text.
  EXPECT_EQ(registered.at(0).area, "12.00");
  EXPECT_EQ(registered.at(0).validFrom, "2003/01/01");
  EXPECT_EQ(registered.at(2).area, ".50");
  EXPECT_EQ(registered.at(1).area, "");
  // The inserted rows carry no status; the word follows from the kind that was loaded.
  EXPECT_EQ(registered.at(0).status, "登记");
  const QList<ProjectItem> archived = Load_Projects(*conn, state, PickKind::Archived).value();
  ASSERT_EQ(archived.size(), 1);
  EXPECT_EQ(archived.at(0).status, "档案");
  EXPECT_EQ(archived.at(0).typeText, "换证");
}

TEST_F(PickerTest, FilterKindsSortingAndConfirmation) {
  Chk_ID_SEL picker(*conn, state);
  picker.show();
  QTableWidget* grid = picker.grid();
  // Column 2 holds the licence and column 0 the running number. The blank entry is the project
  // stored without a licence.
  EXPECT_EQ(column(grid, 2), (QStringList{"C002", "", "C001"}));
  EXPECT_EQ(picker.countLabel()->text(), "3");
  picker.filterText()->insert("黄金");
  EXPECT_EQ(column(grid, 0), (QStringList{"1", "2"}));  // numbered after filtering
  EXPECT_EQ(column(grid, 2), (QStringList{"", "C001"}));
  // Descending, then a keystroke: query order again.
  grid->setCurrentCell(0, 0);
  // Sorts by the current column, here the running number: descending puts row 2, C001, first. The
  // numbers are then given out afresh, so column 0 reads 1, 2 again and not 2, 1.
  picker.sortRows(false);
  EXPECT_EQ(column(grid, 2), (QStringList{"C001", ""}));
  EXPECT_EQ(column(grid, 0), (QStringList{"1", "2"}));
  // Backspace leaves 黄, which matches the same two mines, so the changed order can only come from
  // the list being filled again.
  QTest::keyClick(picker.filterText(), Qt::Key_Backspace);
  EXPECT_EQ(column(grid, 2), (QStringList{"", "C001"}));
  // The archive keeps the filter.
  picker.filterText()->setText("金");
  picker.kindOption(PickKind::Archived)->click();
  EXPECT_EQ(column(grid, 2), QStringList{"C005"});
  picker.kindOption(PickKind::Registered)->click();
  // A whole column selected is no choice while it spans rows; a row is.
  grid->setCurrentCell(0, 2);
  // The range covers both listed rows, so no single project is meant. Row 0 has a blank licence
  // anyway, so it is the message that proves the refusal, not the empty result.
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 2, grid->rowCount() - 1, 2), true);
  picker.confirm();
  EXPECT_EQ(guard.messages.texts(), QStringList{"必须选择一个项目..."});
  EXPECT_TRUE(picker.selectedLicence().isEmpty());
  grid->clearSelection();
  // The filter is still 金, so row 1 is C001, the older of the two gold mines.
  grid->setCurrentCell(1, 0);
  picker.confirm();
  EXPECT_EQ(picker.selectedLicence(), "C001");
}

TEST_F(PickerTest, AnEmptyListRefusesAndLeavingChoosesNothing) {
  Chk_ID_SEL picker(*conn, state);
  // A word that occurs in no project, so confirm has no row to take.
  picker.filterText()->setText("没有这个");
  EXPECT_EQ(picker.grid()->rowCount(), 0);
  picker.confirm();
  EXPECT_EQ(guard.messages.texts(), QStringList{"必须选择一个项目..."});
  picker.button(1)->click();
  EXPECT_TRUE(picker.selectedLicence().isEmpty());
  EXPECT_EQ(picker.result(), QDialog::Rejected);
}

TEST_F(PickerTest, ChoosingAFilterColumnEmptiesTheWords) {
  Chk_ID_SEL picker(*conn, state);
  picker.filterText()->setText("铜");
  EXPECT_EQ(picker.grid()->rowCount(), 1);
  picker.filterColumn()->setCurrentIndex(1);
  // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test has
  // to send the signal itself.
  emit picker.filterColumn()->activated(1);
  EXPECT_TRUE(picker.filterText()->text().isEmpty());
  // With the words gone, all three registered projects are listed again.
  EXPECT_EQ(picker.grid()->rowCount(), 3);
}

}  // namespace
