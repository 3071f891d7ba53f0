// The reconciliation list window over a small register: its first load, the settings panel's 确定
// with the check list's title and margin, the viewer hook on the ticked rows, the marks through the
// pop-up entries, and the selection file shared with the check list DC_Test.
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/SchemaSql.h"
#include "common/core/text/TextFile.h"
#include "common/gui/ui/Twips.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/DC_Test.h"
#include "veridane/checks/SetPic.h"
#include "veridane/lists/DC_Check.h"
#include "veridane/lists/ListSettings.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>

using namespace veridane;

using namespace lists;

namespace {

// Gives each test its own program folder and a register of five rights, serials 1 to 5, plus one
// delineation project with serial 9. The two kinds never share a list, so the row count alone
// tells which register was loaded.
class DC_CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parameter file must be in the folder before the check parameters are loaded from it.
    ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys")));
    ASSERT_TRUE(checks::Load_Check_Para(checks, folder.path()).ok);
    state.gWorkMode = 1;
    state.gUnitCode = QStringLiteral("110000 某局");
    state.gMainConn = std::make_unique<db::Connection>();
    ASSERT_TRUE(state.gMainConn->createFile(folder.path() + QStringLiteral("/reg.mdb")).ok);
    // The tables have to exist before the rows below go in.
    ASSERT_TRUE(db::createSchema(*state.gMainConn).ok);
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 5; ++i)
      rows.push_back({i, QStringLiteral("1100002005000%1").arg(i), 1010, QStringLiteral("矿%1").arg(i)});
    ASSERT_TRUE(
        state.gMainConn
            ->executeMany("insert into 采矿申请登记 (申请序号, 许可证号, 项目类型, 矿山名称) values (?, ?, ?, ?)", rows)
            .ok);
    ASSERT_TRUE(state.gMainConn->insertRow("划定矿区范围", {"申请序号", "矿区名称", "项目类型"}, {9, "北山", 1010}).ok);
  }
  void selectRows(DC_Check& window, int first, int last) {
    QTableView* grid = window.grid();
    // Setting the current cell changes the selection by itself, so it comes first and the explicit
    // range then replaces whatever it selected.
    grid->setCurrentIndex(grid->model()->index(first, 1));
    grid->selectionModel()->select(QItemSelection(grid->model()->index(first, 1), grid->model()->index(last, 3)),
                                   QItemSelectionModel::ClearAndSelect);
  }

  // Declared first and so destroyed last: state drops its connection to reg.mdb before the folder
  // holding that file goes.
  TempProgramFolder folder;
  VeridaneState state;
  CheckState checks;
  ListState lists;
  ScriptedMessages::Guard guard;
};

TEST_F(DC_CheckTest, OpensOnRegisteredRightsAndConfirmsAnotherRegister) {
  // Preset to the other register, so the 1 expected after open() shows that opening resets it.
  checks.gCheckPara[1].registerKind = 2;
  lists.set(ListKind::CheckList).title = QStringLiteral("kept");
  // The inited flag is what makes open() leave the title alone; without it the viewer test finds
  // the default title.
  lists.set(ListKind::CheckList).inited = true;
  DC_Check window(state, checks, lists, {});
  window.open();
  EXPECT_EQ(checks.gCheckPara[1].registerKind, 1);
  EXPECT_EQ(window.list().rowCount(), 5);
  EXPECT_EQ(window.statusPanel(0)->text(), "项目总数:5  选择项目:0");
  EXPECT_EQ(window.statusPanel(1)->text(), "登记矿权");
  EXPECT_EQ(lists.set(ListKind::CheckList).title, "kept");  // a second opening keeps the layout
  EXPECT_FALSE(window.toolAction("CHKLST")->isEnabled());   // no viewer given
  EXPECT_TRUE(window.grid()->isColumnHidden(21));

  checks::SetPic* panel = window.settings();
  panel->kindBox()->setCurrentIndex(2);
  // The filter items depend on the kind, so the panel is refilled after the index changes and
  // before its items are counted.
  panel->Fill_Filter_Panel();
  EXPECT_EQ(panel->itemBox()->count(), 7);  // no 项目类型, no 经济类型
  EXPECT_FALSE(panel->itemBox()->isEditable());
  // Confirming does three things checked below: it stores the kind, gives the check list its
  // delineation title and margin, and reloads the list.
  panel->button(0)->click();
  EXPECT_EQ(checks.gCheckPara[1].registerKind, 2);
  EXPECT_EQ(lists.set(ListKind::CheckList).title, "划 定 矿 区 范 围 数 据 整 理 核 对 清 单");
  EXPECT_EQ(lists.set(ListKind::CheckList).leftMargin, 1.5f);
  // The single delineation project replaces the five rights.
  ASSERT_EQ(window.list().rowCount(), 1);
  EXPECT_EQ(window.list().cell(0, 2), "北山");
  EXPECT_EQ(window.statusPanel(1)->text(), "划定矿区范围");
  // The hidden columns follow the register: 18 is in use for delineations and 19 is not, while the
  // rights list hid 21.
  EXPECT_FALSE(window.grid()->isColumnHidden(18));
  EXPECT_TRUE(window.grid()->isColumnHidden(19));
}

TEST_F(DC_CheckTest, ViewerGetsTheTickedRowsAndMarksFollowThePopup) {
  QList<QStringList> handed;
  // Starts as true so that the false expected later can only come from a call of the viewer.
  bool delineation = true;
  const DC_Check::CheckListViewer viewer = [&](const QList<QStringList>& rows, bool areas, QWidget*) {
    handed = rows;
    delineation = areas;
  };
  DC_Check window(state, checks, lists, viewer);
  window.open();
  EXPECT_EQ(lists.set(ListKind::CheckList).title, kCheckListTitle);
  ASSERT_TRUE(window.toolAction("CHKLST")->isEnabled());
  // With no row ticked the action stops at the notice and the viewer is not called, so handed
  // stays empty.
  window.toolAction("CHKLST")->trigger();
  EXPECT_EQ(guard.messages.texts(), QStringList{"请首先选择要核对的项目..."});
  EXPECT_TRUE(handed.isEmpty());

  // A drag in the tick column over rows 2 to 4 ticks them; a click on a cell elsewhere ticks nothing.
  QTableView* grid = window.grid();
  // The window is not shown, so the grid gets a size here to have the cells aimed at lie inside
  // its viewport.
  grid->resize(800, 400);
  // visualRect() answers in viewport coordinates, which is why the mouse events go to viewport()
  // and not to the grid.
  const auto at = [grid](int row, int column) { return grid->visualRect(grid->model()->index(row, column)).center(); };
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(0, 3));
  EXPECT_EQ(window.list().checkedCount(), 0);
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at(1, 0));
  // The pointer goes from row 1 straight to row 3; the row between gets no event of its own and
  // must be ticked all the same.
  QTest::mouseMove(grid->viewport(), at(3, 0));
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at(3, 0));
  EXPECT_EQ(window.statusPanel(0)->text(), "项目总数:5  选择项目:3");
  window.toolAction("CHKLST")->trigger();
  ASSERT_EQ(handed.size(), 3);
  EXPECT_FALSE(delineation);
  EXPECT_EQ(handed.at(0).size(), ReconcileList::kColumnCount);
  EXPECT_EQ(handed.at(0).value(0), "√");
  // Rows 1 to 3 were ticked, so the third one handed over is list row 3 with serial 4.
  EXPECT_EQ(handed.at(2).value(1), "4");

  selectRows(window, 0, 1);
  // Called directly because no pop-up is opened here; the entries are then judged by the rows just
  // selected.
  window.updatePopupEntries();
  EXPECT_TRUE(window.toolAction("ChkMenu3")->isEnabled());
  EXPECT_FALSE(window.toolAction("ChkMenu4")->isEnabled());
  window.toolAction("ChkMenu3")->trigger();
  // Marks are kept through the parameter connection, not in the register, one record for each of
  // the two rows.
  EXPECT_EQ(readValue(checks.gParaConn->scalar("select count(*) from 核查记录 where 核查类型=1")).toInt(), 2);
  selectRows(window, 1, 2);  // 已核对 and 未核对 together: neither entry
  window.updatePopupEntries();
  EXPECT_FALSE(window.toolAction("ChkMenu3")->isEnabled());
  EXPECT_FALSE(window.toolAction("ChkMenu4")->isEnabled());
  // The marks outlive a reload; the ticks do not.
  window.toolAction("ChkMenu12")->trigger();
  EXPECT_EQ(window.list().cell(1, ReconcileList::kStatusColumn), "已核对");
  EXPECT_EQ(window.list().checkedCount(), 0);
  // 全选-不含已核对 ticks the three unreconciled rows.
  window.selectRows(1);
  EXPECT_EQ(window.list().checkedCount(), 3);
  EXPECT_FALSE(window.list().ticked(0));
}

TEST_F(DC_CheckTest, FindSelectsTheRowOfTheFirstFiveCharacters) {
  DC_Check window(state, checks, lists, {});
  window.open();
  QString key;
  // Stands in for the finder dialog. It holds key by reference, so assigning key changes what the
  // next search returns.
  window.findKey = [&key](const QList<QStringList>& rows, bool delineation) {
    EXPECT_EQ(rows.size(), 5);
    EXPECT_FALSE(delineation);
    return key;
  };
  // The first five characters are the serial padded with blanks, so this key means serial 3, list
  // row 2; what follows plays no part in the match.
  key = QStringLiteral("3        110000200500003 矿3");
  window.toolAction("Find")->trigger();
  const QModelIndex current = window.grid()->currentIndex();
  EXPECT_EQ(current.row(), 2);
  EXPECT_EQ(current.column(), 1);
  const QModelIndexList selected = window.grid()->selectionModel()->selectedIndexes();
  // The tick column and the last column stay out of the selection, hence two fewer than the column
  // count.
  EXPECT_EQ(selected.size(), ReconcileList::kColumnCount - 2);  // columns 1 to 24
  // A key without an equal 申请序号, or no key: nothing changes.
  key = QStringLiteral("33");
  window.toolAction("Find")->trigger();
  EXPECT_EQ(window.grid()->currentIndex().row(), 2);
  key.clear();
  window.toolAction("Find")->trigger();
  EXPECT_EQ(window.grid()->currentIndex().row(), 2);
  EXPECT_TRUE(guard.messages.texts().isEmpty());

  // An empty list refuses before the finder opens.
  ASSERT_TRUE(state.gMainConn->execute("delete from 采矿申请登记").ok);
  // Deleting from the table does not touch the loaded list; the reload is what empties it.
  window.Load_List();
  window.findKey = [](const QList<QStringList>&, bool) {
    ADD_FAILURE() << "the finder opened";
    return QString();
  };
  window.toolAction("Find")->trigger();
  EXPECT_EQ(guard.messages.texts(), QStringList{"无需执行本项操作..."});
}

TEST_F(DC_CheckTest, SelectionFileSharedWithTheCheckList) {
  DC_Check reconcile(state, checks, lists, {});
  reconcile.open();
  // A save without ticks reports that there is nothing to save and creates no file.
  reconcile.Save_Selection();  // nothing ticked: no file
  EXPECT_FALSE(QFile::exists(folder.filePath("核对选择状态.txt")));
  reconcile.list().setTicked(0, true);
  reconcile.list().setTicked(2, true);
  reconcile.Save_Selection();
  QFile file(folder.filePath("核对选择状态.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Serials are written, not row numbers: rows 0 and 2 give 1 and 3, each followed by a comma, on
  // one line.
  EXPECT_EQ(file.readAll(), QByteArray("1,3,\r\n"));
  file.close();

  // The second window is the check list, which is opened in work mode 2 and reads the same file.
  state.gWorkMode = 2;
  checks::DC_Test checkList(state, checks, {});
  checkList.open();
  checkList.Load_Selection();
  EXPECT_TRUE(checkList.list().ticked(0));
  EXPECT_FALSE(checkList.list().ticked(1));
  EXPECT_TRUE(checkList.list().ticked(2));
  checkList.list().setTicked(0, false);
  checkList.list().setTicked(4, true);
  checkList.Save_Selection();

  // This window still has 1 and 3 ticked. Loading replaces them with the file's 3 and 5 instead of
  // adding to them.
  reconcile.Load_Selection();
  EXPECT_EQ(reconcile.list().selectionLine(), "3,5,");
  EXPECT_EQ(reconcile.statusPanel(0)->text(), "项目总数:5  选择项目:2");
  // In order: the refused save, the first save, the check list's load and save, then the load back
  // into this window.
  EXPECT_EQ(guard.messages.texts(),
            (QStringList{"未找到需要保存的选择项目...", "项目选择状态保存成功...", "项目选择状态提取成功...",
                         "项目选择状态保存成功...", "项目选择状态提取成功..."}));
  // Without the file nothing changes.
  ASSERT_TRUE(QFile::remove(folder.filePath("核对选择状态.txt")));
  reconcile.Load_Selection();
  EXPECT_EQ(reconcile.list().selectionLine(), "3,5,");
  EXPECT_EQ(guard.messages.texts().last(), "未找到项目选择状态参数文件-核对选择状态.txt...");
}

TEST_F(DC_CheckTest, RestoredTicksCompareWholeSerials) {
  // The added serials contain one another as text: 12 lies in 112, and 7 in 17. A search for a
  // serial inside the line would tick too many rows.
  for (int serial : {7, 12, 17, 112})
    ASSERT_TRUE(state.gMainConn
                    ->insertRow("采矿申请登记", {"申请序号", "许可证号", "项目类型", "矿山名称"},
                                {serial, QStringLiteral("11000020050%1").arg(serial, 2, 10, QChar(u'0')), 1010,
                                 QStringLiteral("矿%1").arg(serial)})
                    .ok);
  DC_Check reconcile(state, checks, lists, {});
  reconcile.open();
  const struct {
    const char* line;
    QList<int> ticked;
  } cases[] = {
      {"3,17,112,", {3, 17, 112}},  // neither 2, 7 nor 12, which stand inside other keys
      {"112,", {112}},
      {"2,", {2}},
      {"12,1", {12}},  // text after the last comma is no key
  };
  // The cases share one window, so each load must also clear the ticks left by the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(TextFile::writeLines(folder.filePath("核对选择状态.txt"), {QString::fromUtf8(c.line)}).ok());
    reconcile.toolAction("GET")->trigger();
    // Read from the grid's own tick cells, and sorted afterwards so that the order of the rows in
    // the list does not matter.
    QList<int> ticked;
    for (int r = 0; r < reconcile.list().rowCount(); ++r)
      if (reconcile.grid()->model()->index(r, 0).data().toString() == QStringLiteral("√"))
        ticked << reconcile.list().cell(r, 1).toInt();
    std::sort(ticked.begin(), ticked.end());
    EXPECT_EQ(ticked, c.ticked);
  }
  EXPECT_EQ(guard.messages.texts().last(), "项目选择状态提取成功...");
}

}  // namespace

namespace {

// Whether the grid draws the cell's text whole: the text rectangle is the cell less the style's margin
// on each side, as the item view's delegate lays it out.
bool drawnWhole(const QTableView* grid, int column, const QString& text) {
  // The style's focus margin plus one pixel is the space Qt's item delegate leaves beside the
  // text, so it comes off twice, once per side.
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  const int room = grid->columnWidth(column) - 2 * margin;
  // elidedText() returns the text unchanged when it fits, so equality means nothing was cut.
  return QFontMetrics(grid->font()).elidedText(text, Qt::ElideRight, room) == text;
}

}  // namespace

TEST_F(DC_CheckTest, DateColumnsShowWholeDatesInBothLists) {
  // The dates are stored before the windows open, as the lists read the register then. They go in
  // with hyphens and are expected with dots.
  ASSERT_TRUE(state.gMainConn
                  ->execute("update 采矿申请登记 set 有效期起 = '2008-08-08', 有效期止 = '2000-10-30', "
                            "受理日期 = '2004-05-06', 签发时间 = '2000-06-08'")
                  .ok);
  DC_Check reconcile(state, checks, lists, {});
  reconcile.open();
  checks::DC_Test checkList(state, checks, {});
  checkList.open();
  struct Case {
    const QTableView* grid;
    int column;
    QString text;
  };
  const Case cases[] = {{reconcile.grid(), 9, "2008.08.08"},  {reconcile.grid(), 10, "2000.10.30"},
                        {reconcile.grid(), 17, "2004.05.06"}, {reconcile.grid(), 18, "2000.06.08"},
                        {checkList.grid(), 9, "2008.08.08"},  {checkList.grid(), 10, "2000.10.30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(c.grid->model()->index(0, c.column).data().toString(), c.text);
    EXPECT_TRUE(drawnWhole(c.grid, c.column, c.text));
  }
  // A column of names keeps the width the list gives it.
  EXPECT_EQ(reconcile.grid()->columnWidth(3), ui::twipsToPixels(qRound(50 * 1440 / 25.4), reconcile.grid()));
}
