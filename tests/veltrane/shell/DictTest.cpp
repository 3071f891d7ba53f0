// The glossary editor and its administrator password: the table list, the password with its three
// tries, the glossary category rule, writes and deletes in the grid.
#include "tests/veltrane/shell/ShellFixture.h"

#include "support/Reads.h"
#include "veltrane/shell/AdminPassword.h"
#include "veltrane/shell/CodeTableModel.h"
#include "veltrane/shell/Dict.h"
#include "veltrane/shell/PASSWORD.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace veltrane;

namespace {

// Drives the glossary editor and its password dialog against the register file that SetUp opens.
// The editor tests build a Dict on the shared state, type through its grid model, and compare its
// widgets with what registerDb() reads from the tables. Where a test enters edit mode, askPassword
// is replaced by a lambda, so switchMode() needs no dialog; typing comes after that switch. The
// messages object records the texts shown and holds the prepared answers to questions.
class DictEditor : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    state->gMainConn = std::make_unique<db::Connection>();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a register
    // that did not open.
    ASSERT_TRUE(state->gMainConn->openFile(registerPath()).ok);
  }
  // The condition is pasted into the statement as SQL, so callers must quote text values
  // themselves.
  int glossaryRows(const QString& condition) {
    return readValue(registerDb().scalar("select count(*) from 综合词表 where " + condition)).toInt();
  }
  // Types a value into a cell of the grid's model, as the grid's editor does.
  static void type(Dict& dict, int row, int column, const QString& text) {
    // Making the cell current first matters as much as the value: a new row is written when the
    // current index moves to another row, so the typed row must be the current one beforehand.
    dict.grid()->setCurrentIndex(dict.model()->index(row, column));
    dict.model()->setData(dict.model()->index(row, column), text);
  }
};

TEST_F(DictEditor, AdministratorPasswordIsAHashedSetting) {
  EXPECT_TRUE(AdminPassword::check("RTW5630MS"));
  // Letter case does not count, neither here nor for a password stored through set().
  EXPECT_TRUE(AdminPassword::check("rtw5630ms"));
  EXPECT_FALSE(AdminPassword::check("RTW5630M"));
  ASSERT_TRUE(AdminPassword::set("NewSecret9"));
  EXPECT_TRUE(AdminPassword::check("newsecret9"));
  EXPECT_FALSE(AdminPassword::check("RTW5630MS"));
  QFile settings(AdminPassword::settingsPath());
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  // The contents are upper-cased so that the searches below find the password whichever case it
  // might have been stored in.
  const QByteArray stored = settings.readAll().toUpper();
  EXPECT_FALSE(stored.contains("NEWSECRET9"));
  EXPECT_TRUE(stored.contains("PBKDF2-SHA256:"));
}

TEST_F(DictEditor, PasswordDialogGivesThreeTries) {
  PASSWORD dialog;
  EXPECT_EQ(dialog.windowTitle(), "密码");
  // The first two wrong tries share one message and leave the dialog usable. The third is made
  // after the loop because its message differs and it ends in rejection.
  for (int i = 0; i < 2; ++i) {
    dialog.text1()->setText("wrong");
    dialog.confirm();
    // A wrong try empties the box, which is why the text is set again before every confirm().
    EXPECT_TRUE(dialog.text1()->text().isEmpty());
  }
  EXPECT_EQ(messages.texts(), (QStringList{"密码输入错误，请重新输入...", "密码输入错误，请重新输入..."}));
  dialog.text1()->setText("wrong");
  dialog.confirm();
  EXPECT_EQ(messages.texts().last(), "密码输入错误，无法执行加密操作...");
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  PASSWORD again;  // a fresh dialog has three fresh tries
  again.text1()->setText("rtw5630ms");
  again.confirm();
  EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(DictEditor, ListsTheCategoriesAndTheTwoCodeTables) {
  Dict dict(*state);
  EXPECT_EQ(dict.windowTitle(), "数据库词表");
  // One category plus the two code tables makes three; the guard also keeps the indexes count() -
  // 2 and count() - 1 below within the list and apart from item 0.
  ASSERT_GE(dict.tableList()->count(), 3);
  EXPECT_EQ(dict.tableList()->item(0)->text(), "经济类型");
  EXPECT_EQ(dict.tableList()->item(dict.tableList()->count() - 2)->text(), "矿产代码词表");
  EXPECT_EQ(dict.tableList()->item(dict.tableList()->count() - 1)->text(), "行政区代码");
  EXPECT_EQ(dict.currentTable(), 1);
  EXPECT_EQ(dict.model()->columnNames(), (QStringList{"代码", "名称", "类别"}));
  // The category is the same for every row of the chosen glossary table, so its column stays
  // hidden.
  EXPECT_TRUE(dict.grid()->isColumnHidden(2));
  // Rows with 代码 0 are left out of the count, as they name the categories and are not entries.
  EXPECT_EQ(dict.countLabel()->text(), QStringLiteral("记录数：%1").arg(glossaryRows("类别=1 and 代码<>0")));
  EXPECT_EQ(dict.statusLabel()->text(), "操作状态: 浏览");

  dict.loadTable(Dict::kDivisions);
  EXPECT_EQ(dict.model()->columnNames(), (QStringList{"代码", "名称", "代码"}));
  EXPECT_FALSE(dict.grid()->isColumnHidden(1));

  // The list of categories comes from the rows with 代码 0. Without them only the two code tables
  // remain, and a new editor opens on the first of these.
  ASSERT_TRUE(registerDb().execute("delete from 综合词表 where 代码=0").ok);
  Dict bare(*state);
  EXPECT_EQ(bare.tableList()->count(), 2);
  EXPECT_EQ(bare.currentTable(), Dict::kMinerals);
}

TEST_F(DictEditor, EditingNeedsThePasswordEachTime) {
  Dict dict(*state);
  dict.askPassword = [] { return false; };
  dict.switchMode();
  EXPECT_FALSE(dict.isEditing());
  EXPECT_FALSE(dict.model()->flags(dict.model()->index(0, 0)) & Qt::ItemIsEditable);
  int asked = 0;
  // Accepts every time and counts the calls, so the number of password requests can be checked at
  // the end.
  dict.askPassword = [&] { return ++asked > 0; };
  dict.switchMode();
  EXPECT_TRUE(dict.isEditing());
  // The button names the mode it would switch to, while the status label names the current one.
  EXPECT_EQ(dict.modeButton()->text(), "浏 览");
  EXPECT_EQ(dict.statusLabel()->text(), "操作状态: 编辑");
  dict.switchMode();
  EXPECT_EQ(dict.modeButton()->text(), "编 辑");
  dict.switchMode();
  // Three switches since the counter was set up, on, off and on again, give two requests: leaving
  // edit mode asks for nothing.
  EXPECT_EQ(asked, 2);
}

TEST_F(DictEditor, NewGlossaryRowsTakeTheCategoryAndNeedACode) {
  Dict dict(*state);
  dict.askPassword = [] { return true; };
  dict.switchMode();
  // Rows count from 0, so the record count is also the index of the blank row after the last
  // record: with 10 records, typing into row 10 starts a new one.
  const int before = dict.model()->recordCount();

  // A row with 代码 and 名称: 类别 is filled in and the row written when the user leaves it.
  type(dict, before, 0, "901");
  type(dict, before, 1, "测试类型");
  EXPECT_TRUE(messages.shown.isEmpty());
  EXPECT_EQ(glossaryRows("代码=901"), 0);
  EXPECT_EQ(dict.statusLabel()->text(), "操作状态: 编辑");
  // Moving to another row is what writes the new record; until here the database holds no 901.
  dict.grid()->setCurrentIndex(dict.model()->index(0, 0));
  EXPECT_EQ(glossaryRows("代码=901 and 类别=1 and 名称='测试类型'"), 1);

  // A row without 代码 is warned about after its 名称.
  type(dict, before + 1, 1, "无代码");
  EXPECT_EQ(messages.texts(), QStringList{"[代码]不能为空或0！"});
  EXPECT_EQ(messages.shown.first().icon, ui::MsgIcon::None);

  // Changing a stored row writes it at once.
  type(dict, before, 1, "改名");
  EXPECT_EQ(glossaryRows("代码=901 and 名称='改名'"), 1);

  // Deleting asks first.
  dict.grid()->setCurrentIndex(dict.model()->index(before, 0));
  dict.grid()->selectRow(before);
  // The refusal is tried first, to show that the row survives it; the same selection is then
  // deleted with a Yes.
  messages.answers = {ui::MsgAnswer::No};
  dict.deleteSelected();
  EXPECT_EQ(glossaryRows("代码=901"), 1);
  messages.answers = {ui::MsgAnswer::Yes};
  dict.deleteSelected();
  EXPECT_EQ(messages.shown.last().text, "确实要删除选定记录吗?");
  EXPECT_EQ(glossaryRows("代码=901"), 0);
}

TEST_F(DictEditor, CodeTablesOtherThanTheGlossaryHaveNoCategoryRule) {
  Dict dict(*state);
  dict.loadTable(Dict::kDivisions);
  dict.askPassword = [] { return true; };
  dict.switchMode();
  const int row = dict.model()->recordCount();
  // 名称 goes in before 代码, the order that brings up the warning in the glossary; here it must stay
  // silent.
  type(dict, row, 1, "新区");
  type(dict, row, 0, "659999");
  EXPECT_TRUE(messages.shown.isEmpty());
  dict.grid()->setCurrentIndex(dict.model()->index(0, 0));
  EXPECT_EQ(readValue(registerDb().scalar("select 名称 from 行政区代码 where 代码='659999'")).toString(), "新区");
}

}  // namespace
