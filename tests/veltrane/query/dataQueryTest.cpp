// The record picker on a small register: the completed cases with decoded cells, newest first; the
// built condition relists; ticks past the twentieth are dropped; sorting moves whole rows; the text
// output writes the ticked rows without their serial.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "veltrane/query/ResultGrid.h"
#include "veltrane/query/dataQuery.h"
#include "veltrane/query/sql_exp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace query;

namespace {

// Each test starts from a freshly filled register of 25 rows and sets its own hooks on the
// environment before building a picker from it.
class dataQueryTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip raised in the base SetUp does not stop this one, so without the return the inserts
    // would run for a skipped engine.
    if (IsSkipped()) return;
    // The varied rows carry the edge cases: serial 2 has type 20 and is the pending case, the
    // others get 1010 to 1040 (serial 25 gives 1010 + 10 * 1 = 1020). Serial 3 has a tab in its
    // mine name.
    for (int serial = 1; serial <= 25; ++serial)
      data.insert(schema::kRegisterTable, {{"申请序号", serial},
                                           {"项目类型", serial == 2 ? 20 : 1010 + 10 * (serial % 4)},
                                           {"许可证号", QString("11000005%1").arg(10000 + serial)},
                                           {"矿山名称", serial == 3 ? QString("金\t山") : QString("矿%1").arg(serial)},
                                           {"受理日期", QDate(2004, 1, serial)}});
    environment.connection = &data.conn();
  }
  QueryEnvironment environment;
};

TEST_P(dataQueryTest, ListsCompletedCasesNewestFirstWithDecodedCells) {
  dataQuery picker(environment, schema::kRegisterTable);
  picker.firstListing();
  const ResultTable& t = picker.table();
  ASSERT_EQ(t.rows(), 25);  // the heading and 24 completed cases; the pending one is left out
  // The serial is read through the last column, wherever the other columns end.
  EXPECT_EQ(t.cell(0, t.columns() - 1), "申请序号");
  EXPECT_EQ(t.cell(0, 1), "许可证号");
  EXPECT_EQ(t.cell(1, t.columns() - 1), "25");
  EXPECT_EQ(t.cell(1, 3), " 2004/01/25");
  EXPECT_EQ(picker.Label1()->text(), "记录数:24");
  // Row 0 is the heading, so serial s from 3 up sits in row 26 - s; only serial 1, below the
  // pending 2, is shifted, to row 24.
  const int row3 = 23;  // serial 3 after 25..4
  EXPECT_EQ(t.cell(row3, t.columns() - 1), "3");
  // The stored name has a tab between its two characters; the cell shows it without.
  EXPECT_EQ(t.cell(row3, 2), "金山");
}

TEST_P(dataQueryTest, ChoosesAtMostTwentyTickedRowsInGridOrder) {
  dataQuery picker(environment, schema::kRegisterTable);
  picker.firstListing();
  picker.table().toggleTicks(1, 24);
  picker.Command1(2)->click();
  // All 24 rows are ticked, and the first 20 in grid order are kept: rows 1 to 20, serials 25 down
  // to 6.
  ASSERT_EQ(picker.selection().serials.size(), 20);
  EXPECT_EQ(picker.selection().serials.first(), 25);
  EXPECT_EQ(picker.selection().serials.last(), 6);

  dataQuery sorted(environment, schema::kRegisterTable);
  sorted.firstListing();
  // The serials must compare as numbers: as text, 10 and 11 would follow 1, and the first three
  // rows would not be 1, 3, 4.
  sorted.table().sortRows(sorted.table().columns() - 1, true);
  sorted.table().toggleTicks(1, 3);
  sorted.Command1(2)->click();
  EXPECT_EQ(sorted.selection().serials, (QList<qint32>{1, 3, 4}));
}

TEST_P(dataQueryTest, NothingTickedAsksAndReturnsNothing) {
  dataQuery picker(environment, schema::kRegisterTable);
  picker.firstListing();
  // The answer is queued before the click, because the question is asked while the click is being
  // handled.
  scripted.messages.answers = {ui::MsgAnswer::No};
  picker.Command1(2)->click();
  EXPECT_EQ(scripted.messages.texts(), QStringList{"没有记录被选定! 是否退出?"});
  EXPECT_TRUE(picker.selection().isEmpty());
}

TEST_P(dataQueryTest, BuiltConditionRelistsAndRefusedTextRunsNothing) {
  // The stub stands in for the condition dialog and returns the condition with the field list.
  environment.buildCondition = [](QWidget*, const QString&) {
    return std::optional<BuiltQuery>({" 矿山名称 Like '%矿1%'", "矿山名称,申请序号"});
  };
  dataQuery picker(environment, schema::kRegisterTable);
  picker.firstListing();
  // Ticks are set before relisting so that the empty selection below shows they were cleared, not
  // merely never made.
  picker.table().toggleTicks(1, 2);
  picker.Command1(0)->click();
  // Two fields give three columns, since column 0 comes before the first field.
  EXPECT_EQ(picker.table().columns(), 3);
  EXPECT_EQ(picker.table().rows(), 1 + 11);  // 矿1 and 矿10 to 矿19
  EXPECT_TRUE(picker.table().tickedRows().isEmpty());
  EXPECT_EQ(picker.Label2()->text(), "选中记录数: 0");

  FieldFlags flags{};
  sql_exp builder(data.conn(), schema::kRegisterTable, flags);
  builder.Text2()->setPlainText("矿山名称 = 'x'; delete from 采矿申请登记");
  builder.Command1(0)->click();
  EXPECT_FALSE(builder.built());
  EXPECT_EQ(scripted.messages.texts().last(), "查询条件表达式有误!,请检查修正.");
  // The count includes the pending case, so 25 shows that the delete after the semicolon did not
  // run.
  EXPECT_EQ(data.count(schema::kRegisterTable), 25);
}

TEST_P(dataQueryTest, TextOutputWritesTickedRowsWithoutTheSerial) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  environment.chooseSaveFile = [&](QWidget*, OutFormat) { return path; };
  bool databaseOffered = false;
  environment.chooseFormat = [&](QWidget*, bool offerDatabase) {
    databaseOffered = offerDatabase;
    return OutFormat::TextLines;
  };
  dataQuery picker(environment, schema::kRegisterTable);
  picker.firstListing();
  // Both ends of the range are included: rows 2 and 3 are serials 24 and 23.
  picker.table().toggleTicks(2, 3);
  picker.Command1(1)->click();
  EXPECT_TRUE(databaseOffered);  // the register offers all three formats
  const TextFile::ReadResult read = TextFile::readLines(path);
  // The leading spaces belong to the expected output, before the licence number as well as the
  // date.
  EXPECT_EQ(read.lines, (QStringList{" 1100000510024,矿24, 2004/01/24", " 1100000510023,矿23, 2004/01/23"}));
  EXPECT_EQ(scripted.messages.texts().last(), "文件输出完成！");
}

TEST_P(dataQueryTest, BuilderTermsFollowTheChosenField) {
  const std::vector<glossary::MineralCode> minerals = {
      {1, 10100, "煤"}, {2, 31100, "铁矿"}, {2, 31200, "锰矿"}, {2, 31300, "黄铁矿"}};
  FieldFlags flags{};
  sql_exp builder(data.conn(), schema::kRegisterTable, flags, nullptr, &minerals);
  // chooseField is called directly, so the outcome does not hang on which combo box signal a
  // change of index emits.
  auto choose = [&](const QString& field) {
    builder.Combo1()->setCurrentIndex(builder.Combo1()->findText(field));
    builder.chooseField(builder.Combo1()->currentIndex());
  };
  choose("矿山名称");
  EXPECT_EQ(builder.Combo2()->count(), 7);  // 包含 for a text field
  builder.Combo2()->setCurrentText("包含");
  choose("投资额");
  EXPECT_EQ(builder.Combo2()->count(), 6);
  // 包含 was selected for the text field and is not among the six operators here, so the choice is
  // emptied rather than carried over.
  EXPECT_TRUE(builder.Combo2()->currentText().isEmpty());

  choose("开采主矿种");
  builder.Combo5()->setEditText("铁");
  // isHidden is asked because isVisible stays false for a child of a dialog that was never shown.
  // 铁 matches 铁矿 and 黄铁矿.
  ASSERT_FALSE(builder.minerals()->List2()->isHidden());
  EXPECT_EQ(builder.minerals()->List2()->count(), 2);
  // A full code in place of a name closes the suggestion list.
  builder.Combo5()->setEditText("10100");
  EXPECT_TRUE(builder.minerals()->List2()->isHidden());
  builder.Combo3()->setCurrentIndex(2);
  builder.addTerm();
  choose("项目类型");
  builder.Combo5()->setCurrentIndex(0);
  builder.Combo3()->setCurrentIndex(2);
  builder.addTerm();
  choose("受理日期");
  builder.Combo2()->setCurrentText(">=");
  builder.Text1()->setText("2004-1-20");
  builder.Combo3()->setCurrentIndex(2);
  builder.addTerm();
  // The date keeps the form it was typed in; only the file database wraps it in DATEVALUE.
  const QString date = data.conn().isFileDatabase() ? "DATEVALUE('2004-1-20')" : "'2004-1-20'";
  // The first two terms come out with = though the test picks no operator for them. With Combo3 at
  // index 2 no connective joins the terms, so the text is replaced below by one with "and" before
  // building.
  EXPECT_EQ(builder.Text2()->toPlainText(), " 开采主矿种 = 10100 项目类型 = 1010  受理日期 >= " + date);
  builder.Text2()->setPlainText(" 项目类型 = 1010  and  受理日期 >= " + date);
  // With every field unticked, the built list still holds the serial.
  for (int i = 0; i < builder.List1()->count(); ++i) builder.List1()->item(i)->setCheckState(Qt::Unchecked);
  builder.Command1(0)->click();
  ASSERT_TRUE(builder.built());
  EXPECT_EQ(builder.built()->fields, "申请序号");
}

INSTANTIATE_TEST_SUITE_P(Engines, dataQueryTest, bothEngines(), engineParamName);

}  // namespace
