// The check list window over a small register: the settings panel opened from the toolbar and its
// 确定 refilling the list, the resize rule of the progress bar, and a run over every row read from
// memory.
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/SchemaSql.h"
#include "common/gui/ui/Twips.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/DC_Test.h"
#include "veridane/checks/SetPic.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

using namespace veridane;

using namespace checks;

namespace {

class DC_TestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys")));
    ASSERT_TRUE(Load_Check_Para(checks, folder.path()).ok);
    state.gWorkMode = 2;
    state.gUnitCode = QStringLiteral("110100");
    state.gMainConn = std::make_unique<db::Connection>();
    ASSERT_TRUE(state.gMainConn->createFile(folder.path() + QStringLiteral("/reg.mdb")).ok);
    ASSERT_TRUE(db::createSchema(*state.gMainConn).ok);
  }
  void addRights(int count) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
      rows.push_back({i, QStringLiteral("1101000110%1").arg(i, 3, 10, QChar(u'0')), 1010,
                      i % 2 ? QStringLiteral("北路") : QStringLiteral("南路"), QStringLiteral("矿%1").arg(i)});
    ASSERT_TRUE(state.gMainConn
                    ->executeMany("insert into 采矿申请登记 (申请序号, 许可证号, 项目类型, 地址, 矿山名称) "
                                  "values (?, ?, ?, ?, ?)",
                                  rows)
                    .ok);
  }

  TempProgramFolder folder;
  VeridaneState state;
  CheckState checks;
};

}  // namespace

TEST_F(DC_TestTest, TheSettingsPanelFiltersTheList) {
  addRights(4);
  DC_Test window(state, checks, {});
  window.resize(1000, 600);
  window.show();
  window.open();
  EXPECT_EQ(window.list().rowCount(), 4);
  window.toolAction(QStringLiteral("PARA"))->trigger();
  SetPic* panel = window.settings();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(window.grid()->isEnabled());
  panel->itemBox()->setCurrentIndex(panel->itemBox()->findText("地址"));
  emit panel->itemBox()->activated(panel->itemBox()->currentIndex());
  panel->relationBox()->setCurrentIndex(panel->relationBox()->findText("等于"));
  emit panel->relationBox()->activated(panel->relationBox()->currentIndex());
  panel->typedEdit()->setText("北路");
  panel->button(0)->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(window.grid()->isEnabled());
  EXPECT_EQ(window.list().rowCount(), 2);
  EXPECT_EQ(window.statusPanel(0)->text(), "项目总数:2  选择项目:0");

  // 取消 keeps the entries but stores nothing.
  window.toolAction(QStringLiteral("CONDITION"))->trigger();
  panel->typedEdit()->setText("南路");
  panel->button(1)->click();
  EXPECT_EQ(checks.gCheckPara[2].filterValue1, "北路");
  EXPECT_EQ(panel->typedEdit()->text(), "南路");
}

TEST_F(DC_TestTest, TheProgressBarFillsTheToolbarRowRightOfHelp) {
  DC_Test window(state, checks, {});
  window.resize(1200, 600);
  window.show();
  QWidget* help = window.findChild<QToolBar*>()->widgetForAction(window.toolAction(QStringLiteral("help")));
  const int left = help->x() + help->width() + ui::twipsToPixels(100, &window);
  EXPECT_EQ(window.progressBar()->x(), left);
  EXPECT_EQ(window.progressBar()->width(), 1200 - left - ui::twipsToPixels(150, &window));
  // Too narrow: the bar keeps its width.
  const int width = window.progressBar()->width();
  window.resize(left + ui::twipsToPixels(300, &window), 600);
  EXPECT_EQ(window.progressBar()->width(), width);
  // No room for the list: it is hidden.
  window.resize(1200, window.findChild<QToolBar*>()->height());
  EXPECT_FALSE(window.grid()->isVisible());
}

TEST_F(DC_TestTest, ARunOverManyRowsReadsTheRegisterOnce) {
  addRights(DC_Test::kLoadedRunRows);
  DC_Test window(state, checks, {});
  window.open();
  for (int r = 0; r < window.list().rowCount(); ++r) window.list().setTicked(r, true);
  ScriptedMessages::Guard guard;
  window.Run_Checks();
  EXPECT_TRUE(guard.messages.texts().isEmpty()) << guard.messages.texts().join('\n').toStdString();
  // Every row has its counts; the name 矿1 is unique, the licence numbers too.
  EXPECT_FALSE(window.list().cell(0, 1).isEmpty());
  EXPECT_FALSE(window.list().cell(0, 16).contains("0502"));
  EXPECT_FALSE(window.list().cell(DC_Test::kLoadedRunRows - 1, 1).isEmpty());
  // Under a display, a picture of the list after the run for the record: MRR_SNAPSHOT_DIR names its
  // folder. Five rows are marked as checked, so that the colours by check mark show both kinds.
  if (const QString snapshots = qEnvironmentVariable("MRR_SNAPSHOT_DIR"); !snapshots.isEmpty()) {
    window.resize(1280, 900);
    window.show();
    window.grid()->selectionModel()->select(
        QItemSelection(window.grid()->model()->index(0, 1), window.grid()->model()->index(4, 1)),
        QItemSelectionModel::ClearAndSelect);
    window.Mark_Checked(true);
    window.grid()->clearSelection();
    window.grab().save(snapshots + QStringLiteral("/DC_Test.png"));
  }
}

TEST_F(DC_TestTest, TheFinderSelectsTheRowOfTheChosenProject) {
  QString chosen = QStringLiteral("3     110100011003  矿3");
  DC_Test::Services services;
  services.findProject = [&chosen](DC_Test&) { return chosen; };
  DC_Test window(state, checks, services);
  window.resize(1000, 600);
  window.show();
  window.open();
  ScriptedMessages::Guard guard;
  ASSERT_TRUE(window.toolAction(QStringLiteral("Find"))->isEnabled());
  window.toolAction(QStringLiteral("Find"))->trigger();
  EXPECT_EQ(guard.messages.texts(), QStringList{"无需执行本项操作..."});  // an empty list
  addRights(4);
  window.Load_Project_List();
  window.toolAction(QStringLiteral("Find"))->trigger();
  EXPECT_EQ(window.grid()->currentIndex().row(), 2);
  const QModelIndexList selected = window.grid()->selectionModel()->selectedIndexes();
  EXPECT_EQ(selected.size(), window.list().columnCount() - 2);  // columns 1 to the one before the last
  // No choice, or a number no row has: the selection stays.
  for (const QString& key : {QString(), QStringLiteral("9     ")}) {
    chosen = key;
    window.toolAction(QStringLiteral("Find"))->trigger();
    EXPECT_EQ(window.grid()->currentIndex().row(), 2);
  }
}
