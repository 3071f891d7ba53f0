// The delineation editor over 划定矿区范围 on SQLite and on the PostgreSQL test server: display, a
// save with its refusal in the editor's own word order and 取得方式代码, and the deletion, whose
// failure reports nothing as done.
#include "EditingDatabase.h"

#include "support/Reads.h"
#include "support/ScriptedMessages.h"

#include "forms/frame/BoxAccess.h"
#include "veridane/checks/CheckList.h"
#include "veridane/editing/DC_ModifyHD.h"
#include "veridane/shell/VeridaneState.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

using namespace veridane;

using namespace editing;
using namespace editingtest;

namespace {

// The same table name is spelled out inside the raw SQL strings of this suite, so a change of the
// name has to reach both places.
const QString kDelineation = QStringLiteral("划定矿区范围");

// During a test the connection belongs to state.gMainConn, where the editor finds it, and not to
// the base fixture. SetUp moves it there and TearDown moves it back.
class DC_ModifyHDTest : public EditingDatabaseTest {
 protected:
  void SetUp() override {
    EditingDatabaseTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here before conn is used.
    if (IsSkipped() || HasFatalFailure()) return;
    state.gWorkMode = 2;
    // The entry set is the one numbered like gWorkMode. Kind 2 stands for the delineations, and
    // the editor's third status panel shows 划定矿区范围 for it.
    checks.gCheckPara[2].registerKind = 2;
    // The raw pointer is taken before the move, because conn is empty afterwards.
    borrowed = conn.get();
    state.gMainConn = std::move(conn);
  }
  void TearDown() override {
    // The base TearDown gets its connection back before it runs. After a skipped SetUp gMainConn
    // is still empty, and conn must not be overwritten with it. The editor window is a local of
    // the test body and is already destroyed here.
    if (state.gMainConn) conn = std::move(state.gMainConn);
    EditingDatabaseTest::TearDown();
  }
  void addArea(int serial, const QString& name) {
    // A failed ASSERT leaves only this helper, not the calling test, which would then go on
    // without the row.
    ASSERT_TRUE(c().insertRow(kDelineation, {"申请序号", "矿区名称", "申请人", "采矿权取得方式"},
                              {serial, name, QStringLiteral("甲公司"), QStringLiteral("协议出让")})
                    .ok);
  }
  // Fills the check list from the table in serial order, ticks the wanted rows and opens the
  // editor on editSerial. Rows and services therefore have to be in place before the call.
  std::unique_ptr<DC_ModifyHD> editor(const QList<int>& ticked, const QString& editSerial) {
    list.setKind(2);
    const auto name = [](const QString&) { return QString(); };
    for (const db::Record& row : readRows(c().query("select * from 划定矿区范围 order by 申请序号")))
      list.appendRecord(row, ",", QDate::currentDate(), name);
    // Column 4 of the list, read as a number, is compared with the wanted serials, so ticks follow
    // 申请序号 and not the row position.
    for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, ticked.contains(list.cell(r, 4).toInt()));
    auto window = std::make_unique<DC_ModifyHD>(state, checks, services, list, DC_ModifyHD::LookupsFactory());
    window->resize(1200, 900);
    window->show();
    window->start(editSerial);
    return window;
  }

  VeridaneState state;
  CheckState checks;
  RecordEditor::Services services;
  checks::CheckList list;
  ScriptedMessages::Guard guard;
};

// Both rows are ticked and the editor starts on serial 2, hence the second of two projects in the
// status panel. The refusal puts the field name first, where DC_Modify puts it last.
TEST_P(DC_ModifyHDTest, ShowsSavesAndRefusesInItsOwnWords) {
  addArea(1, "北山");
  addArea(2, "南山");
  const auto w = editor({1, 2}, "2");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 1)), "南山");
  EXPECT_EQ(forms::boxText(w->box("KnCOM", 1)), "协议出让");
  EXPECT_EQ(w->statusPanel(0)->text(), "第2个 / 共2个 项目");
  EXPECT_EQ(w->statusPanel(1)->text(), "甲公司");
  EXPECT_FALSE(w->toolAction("SAVE")->isEnabled());

  forms::setBoxText(w->box("KnTxT", 17), "x");
  w->click("SAVE");
  EXPECT_EQ(guard.messages.texts(), QStringList{"矿区面积应输入数字型数据..."});
  EXPECT_TRUE(w->toolAction("SAVE")->isEnabled());
  // The guard collects messages, so the list is emptied before the next save is judged by it.
  guard.messages.shown.clear();
  forms::setBoxText(w->box("KnTxT", 17), "2.5");
  forms::setBoxText(w->box("KnTxT", 26), "it's fine");
  static_cast<QComboBox*>(w->box("KnCOM", 1))->setCurrentText("无偿");
  w->click("SAVE");
  EXPECT_TRUE(guard.messages.shown.isEmpty()) << guard.messages.texts().join("|").toStdString();
  EXPECT_DOUBLE_EQ(bySerial(kDelineation, 2, "矿区面积").toDouble(), 2.5);
  EXPECT_EQ(bySerial(kDelineation, 2, "审查意见").toString(), "it's fine");
  EXPECT_EQ(bySerial(kDelineation, 2, "采矿权取得方式").toString(), "无偿");
  // The test enters only the wording 无偿; the code 4 beside it has to come from the save itself.
  EXPECT_EQ(bySerial(kDelineation, 2, "取得方式代码").toInt(), 4);
  EXPECT_EQ(bySerial(kDelineation, 1, "矿区名称").toString(), "北山");
  EXPECT_FALSE(w->toolAction("SAVE")->isEnabled());
}

// The boxes are checked by their numbers, not in the order of the page: 有效期起 (box 11) stands below
// 矿区面积 (box 17) on the page and is named first.
TEST_P(DC_ModifyHDTest, OfTwoWrongBoxesTheLowerNumberIsNamed) {
  addArea(1, "北山");
  const auto w = editor({1}, "1");
  forms::setBoxText(w->box("KnTxT", 11), "3000/1/2");
  forms::setBoxText(w->box("KnTxT", 17), "1.5平方公里");
  w->click("SAVE");
  EXPECT_EQ(guard.messages.texts(), QStringList{"有效期起应输入日期型数据..."});
  guard.messages.shown.clear();
  // 3000/1/1 passes where 3000/1/2 was refused, so the last accepted day lies exactly between
  // them. With the date accepted, the area in box 17 is the next to be named.
  forms::setBoxText(w->box("KnTxT", 11), "3000/1/1");
  w->click("SAVE");
  EXPECT_EQ(guard.messages.texts(), QStringList{"矿区面积应输入数字型数据..."});
}

TEST_P(DC_ModifyHDTest, AFailedDeletionReportsNoSuccessAndKeepsTheProject) {
  addArea(1, "北山");
  addArea(2, "南山");
  const auto w = editor({1, 2}, "1");
  // Without its key column the delete statement fails while the rows stay, and renaming it back
  // lets the same window try again.
  ASSERT_TRUE(c().execute("alter table 划定矿区范围 rename column 申请序号 to 旧序号").ok);
  // click() does nothing on a disabled button, so the test enables it by hand.
  w->deleteButton()->setEnabled(true);
  w->deleteButton()->click();
  EXPECT_EQ(guard.messages.texts(), (QStringList{"删除后该项目将无法恢复! 确实要将当前项目删除吗?", "操作失败..."}));
  EXPECT_EQ(list.rowCount(), 2);
  EXPECT_EQ(w->projects().count(), 2);
  ASSERT_TRUE(c().execute("alter table 划定矿区范围 rename column 旧序号 to 申请序号").ok);

  guard.messages.shown.clear();
  w->deleteButton()->click();
  EXPECT_EQ(guard.messages.texts(), (QStringList{"删除后该项目将无法恢复! 确实要将当前项目删除吗?", "修改成功..."}));
  EXPECT_EQ(count(kDelineation), 1);
  EXPECT_EQ(list.rowCount(), 1);
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 1)), "南山");
}

TEST_P(DC_ModifyHDTest, ThePickedLicenceComesWithItsArchiveNumber) {
  addArea(1, "北山");
  ASSERT_TRUE(c().insertRow(kArchive, {"申请序号", "许可证号", "项目档案号"}, {7, "C009", "A9"}).ok);
  // The lambda holds a reference, so clearing picked later makes the same service answer with an
  // empty pick.
  QString picked = "C009";
  services.pickProject = [&picked](QWidget*) { return picked; };
  const auto w = editor({1}, "1");
  auto* pick = w->findChild<QPushButton*>("CommandSel");
  ASSERT_TRUE(pick->isEnabled());
  pick->click();
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 33)), "C009");
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 34)), "A9");  // from the archive: the register has no such licence
  EXPECT_FALSE(w->box("KnTxT", 34)->isVisible());
  EXPECT_TRUE(w->toolAction("SAVE")->isEnabled());
  w->click("SAVE");
  EXPECT_TRUE(guard.messages.shown.isEmpty()) << guard.messages.texts().join("|").toStdString();
  EXPECT_EQ(bySerial(kDelineation, 1, "许可证号").toString(), "C009");
  EXPECT_EQ(bySerial(kDelineation, 1, "项目档案号").toString(), "A9");
  // 执行 with 补填关联许可证号 picks too; an empty pick changes nothing.
  picked.clear();
  w->runButton()->setEnabled(true);
  w->runButton()->click();
  EXPECT_EQ(forms::boxText(w->box("KnTxT", 33)), "C009");
  // Save was disabled by the successful save before, so it would be enabled again if the empty
  // pick had counted as an edit.
  EXPECT_FALSE(w->toolAction("SAVE")->isEnabled());
}

TEST_P(DC_ModifyHDTest, TheStatusNamesTheDelineationRegisterAndTheToolbarHasNoHistoryButton) {
  addArea(1, "北山");
  const auto w = editor({1}, "1");
  EXPECT_EQ(w->statusPanel(2)->text(), "划定矿区范围");
  auto* toolbar = w->findChild<QToolBar*>("Tool1");
  ASSERT_TRUE(toolbar);
  QStringList shown;
  // An action whose button is hidden is left out, so the comparison covers what is visible, in
  // toolbar order.
  for (QAction* action : toolbar->actions())
    if (QWidget* button = toolbar->widgetForAction(action); button && button->isVisible()) shown << action->text();
  EXPECT_EQ(shown, (QStringList{"数据保存", "错误刷新", "首项目", "尾项目", "上一项目", "下一项目", "表单打印", "返回",
                                "帮助"}));
}

// Each test runs once per engine, with the engine's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, DC_ModifyHDTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
