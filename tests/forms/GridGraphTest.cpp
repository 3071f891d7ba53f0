// The coordinate grid control's public interface: loading and saving the stored string, the events a
// host receives, the checks, the frames and the area.
#include "tests/forms/GridGraphFixture.h"

#include <QSignalSpy>
#include <QTableWidget>

using namespace gridtest;

namespace {

TEST_F(GridGraphTest, EmptyStringLeavesHeaderAndEntryRowWithoutEvents) {
  QSignalSpy types(&graph, &forms::Grid_Graph::SetZBType);
  QSignalSpy status(&graph, &forms::Grid_Graph::EnableStatus);
  // An empty string gives nothing to detect a type from, so the type set here decides the
  // captions.
  graph.setZB_Type(0);
  load("");
  EXPECT_EQ(flex()->rows(), 2);
  EXPECT_TRUE(types.isEmpty());
  EXPECT_TRUE(status.isEmpty());
  EXPECT_EQ(graph.ZB_String(), "");
  EXPECT_FALSE(graph.CheckZB());
  EXPECT_EQ(graph.Area_Size(), "");
  EXPECT_EQ(header(0), "序号");
  EXPECT_EQ(header(2), "X_坐标(起标高)");
}

TEST_F(GridGraphTest, StoredStringsComeBackUntouched) {
  struct Case {
    QString stored;
    int type;
    QString xHeader;
  } cases[] = {{kTwoBlocks, 1, "经度(起标高)"}, {kPlaneWithCutOut, 0, "X_坐标(起标高)"}};
  for (const Case& c : cases) {
    // One list takes both signals because their order matters too; two separate spies could not
    // show it.
    QStringList events;
    auto a = QObject::connect(&graph, &forms::Grid_Graph::SetZBType,
                              [&](int t) { events << QStringLiteral("SetZBType %1").arg(t); });
    auto b = QObject::connect(&graph, &forms::Grid_Graph::EnableStatus,
                              [&](bool on) { events << QStringLiteral("EnableStatus %1").arg(on); });
    load(c.stored);
    // The lambdas hold a reference to this pass's list, so they must be disconnected before it
    // goes out of scope.
    QObject::disconnect(a);
    QObject::disconnect(b);
    EXPECT_EQ(events, QStringList({QStringLiteral("SetZBType %1").arg(c.type), "EnableStatus 1"}));
    EXPECT_EQ(graph.ZB_Type(), c.type);
    EXPECT_EQ(header(2), c.xHeader);
    // Header, two blocks of four points and an end row each, and the entry row: 1 + 10 + 1.
    EXPECT_EQ(flex()->rows(), 12);
    EXPECT_EQ(graph.ZB_String(), c.stored);
  }
  EXPECT_EQ(cell(1, 2), "4420000.13");  // plane values show two decimals; the string keeps all of them
  EXPECT_EQ(cell(1, 0), "1");
  EXPECT_EQ(rowCells(5), QStringList({"*", "1200", "900", "主体", "1"}));
}

TEST_F(GridGraphTest, TypeIsUsedAtOnceButCaptionsWaitForCoorSelect) {
  load(kPlaneWithCutOut);
  graph.setZB_Type(1);
  EXPECT_EQ(header(2), "X_坐标(起标高)");
  // The check already uses the new type: 4420000.125 is no longitude, so row 1 fails even though
  // the caption still reads X.
  graph.Check_ZB(0);
  EXPECT_FALSE(graph.CheckZB());
  EXPECT_EQ(scripted.messages.texts(), QStringList{"第1行<经度坐标>列数据超范围..."});
  graph.Coor_Select();
  EXPECT_EQ(header(2), "经度(起标高)");
  EXPECT_EQ(header(3), "纬度(止标高)");
  graph.setZB_Type(0);
  // The check passes again while the captions are still the geographic ones, as Coor_Select was
  // not called.
  graph.Check_ZB(0);
  EXPECT_TRUE(graph.CheckZB());
}

TEST_F(GridGraphTest, GraphDrawAndCoordinateFrame) {
  QFrame* txtFrame = child<QFrame>("TxtFrame");
  QWidget* picFrame = child<QWidget>("PicFrame");
  QSignalSpy frames(&graph, &forms::Grid_Graph::FrameZB);
  load(kTwoBlocks);
  graph.Graph_Draw(0);
  EXPECT_TRUE(txtFrame->isHidden());
  EXPECT_FALSE(picFrame->isHidden());
  // Switching to the sketch sends no FrameZB; only the return to the coordinate frame does.
  EXPECT_TRUE(frames.isEmpty());
  graph.COORCOM();
  EXPECT_FALSE(txtFrame->isHidden());
  EXPECT_TRUE(picFrame->isHidden());
  EXPECT_EQ(frames.size(), 1);

  // Rows that fail the check keep (or bring back) the coordinate frame.
  graph.Graph_Draw(0);
  // The sketch is showing, so loading draws it again. The block has points in rows 1 and 2 only,
  // and the message names its end row 3.
  load("1,2,1,116.2,39.5,2,116.3,39.5,850,600,,1,");
  EXPECT_EQ(scripted.messages.texts(), QStringList{"第3行以上区域拐点个数小于3..."});  // the redraw of the init
  EXPECT_FALSE(txtFrame->isHidden());
  EXPECT_EQ(frames.size(), 2);
  graph.Graph_Draw(2);  // without the coordinate rules the block count still fails
  // FrameZB comes again although the coordinate frame was already showing.
  EXPECT_EQ(frames.size(), 3);
}

TEST_F(GridGraphTest, InitWhileTheSketchShowsRedrawsIt) {
  auto* list = child<QTableWidget>("BGlist");
  load(kTwoBlocks);
  graph.Graph_Draw(0);
  // The list holds one row per block, so it falls to 1 after the next load.
  EXPECT_EQ(list->rowCount(), 2);
  load("1,3,1,116.2,39.5,2,116.3,39.5,3,116.3,39.4,,,,1,");  // no elevations: passes the init's check (1)
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  EXPECT_FALSE(child<QWidget>("PicFrame")->isHidden());
  EXPECT_EQ(list->rowCount(), 1);
}

TEST_F(GridGraphTest, AreaWithCutOut) {
  load(kPlaneWithCutOut);
  graph.Area_Calc();
  // The outer square is 1000 m by 1000 m and the cut-out 500 m by 500 m; its last field -1 makes
  // it count as negative: 1.000 - 0.250 = 0.750 km². The text ends in a blank.
  EXPECT_EQ(graph.Area_Size(), "0.750 ");
  // Two points do not make a region, so the check stops the calculation.
  load("1,2,1,4420000,38500000,2,4420000,38501000,850,600,,1,");
  graph.Area_Calc();
  EXPECT_EQ(graph.Area_Size(), "0.750 ");  // a failed check leaves the old value
  EXPECT_EQ(scripted.messages.texts(), QStringList{"第3行以上区域拐点个数小于3..."});
}

TEST_F(GridGraphTest, DisabledGridTakesNoInput) {
  load(kTwoBlocks);
  // Qt delivers no mouse or key input to a disabled widget, so switching off the grid widget is
  // enough.
  graph.Flex_Enabled(false);
  EXPECT_FALSE(flex()->isEnabled());
  graph.Flex_Enabled(true);
  EXPECT_TRUE(flex()->isEnabled());
}

}  // namespace
