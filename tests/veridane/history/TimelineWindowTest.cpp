/*
 * Checks the timeline as it is drawn and as its window drives it. The scene tests need no
 * database: they fill a history, derive its time range, draw both and read positions, colours and
 * tips back from the graphics items. The window tests run on each listed engine, with records and
 * the rows that link licences stored first. The traced licence and serial must also be in the
 * shared history state before the window is built, because its constructor loads, draws and picks
 * the current licence. Later choices in the list or of the scale redraw the same scene.
 */
#include "tests/veridane/editing/EditingDatabase.h"

#include "support/ScriptedMessages.h"
#include "veridane/checks/CheckState.h"
#include "veridane/history/HistoryExample.h"
#include "veridane/history/HistoryState.h"
#include "veridane/history/TimelineScene.h"
#include "veridane/history/ZS_Main.h"
#include "veridane/shell/VeridaneState.h"

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QListWidget>

using namespace veridane;

using namespace editingtest;

namespace {

// A right registered, extended and changed on one day: three generations, each alone in its row, at
// one date. Their licence numbers, pictures and marks stand one above the other, not over each other.
TEST(TimelineSceneTest, RecordsOfOneDayAreLaidApart) {
  ProjectHistory history;
  const char* const licences[] = {"C4200002026121001", "C4200002026121002", "C4200002026121003"};
  for (int k = 0; k < 3; ++k) {
    HistoryEntry e;
    e.serial = QString::number(k + 1);
    e.licence = QString::fromUtf8(licences[k]);
    e.Kind = qint16(k == 0 ? 1 : k == 1 ? 3 : 2);
    e.State = k == 2 ? 1 : 0;
    e.validFrom = QStringLiteral("2026/12/16");
    e.validTo = QStringLiteral("2031/12/16");
    // Gives 0000, 0100 and 0200: two digits for the row and two for the place in it. ChildIds
    // stays empty, so no record is tied to another.
    e.NodeId = QStringLiteral("%1").arg(k, 2, 10, QChar(u'0')) + QStringLiteral("00");
    history.Rows.append(HistoryRow{{e}});
  }
  // The counts are kept apart from Rows and have to be set along with it.
  history.RowCount = 3;
  history.EntryCount = 3;
  TimelineScene scene;
  scene.draw(history, timeline::Get_Time_Range(history, true, QDate(2027, 1, 1)), 1, 1, true, QString());
  ASSERT_EQ(scene.iconCount(), 3);
  // Icons, labels and state marks are numbered from 1 in the scene.
  for (int a = 1; a <= 3; ++a)
    for (int b = a + 1; b <= 3; ++b) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(a).arg(b).toStdString());
      EXPECT_FALSE(scene.label(a)->sceneBoundingRect().intersects(scene.label(b)->sceneBoundingRect()));
      EXPECT_FALSE(scene.icon(a)->sceneBoundingRect().intersects(scene.icon(b)->sceneBoundingRect()));
      EXPECT_FALSE(scene.label(a)->sceneBoundingRect().intersects(scene.icon(b)->sceneBoundingRect()));
      EXPECT_EQ(scene.icon(a)->x(), scene.icon(b)->x());  // still at their date
    }
  // Everything stays above the time axis.
  for (int k = 1; k <= 3; ++k) EXPECT_LT(scene.stateMark(k)->sceneBoundingRect().bottom(), scene.bar()->rect().top());
}

TEST(TimelineSceneTest, TheExampleDrawsSixRecordsAndTheirLinks) {
  ProjectHistory example;
  Load_Example(example);
  TimelineScene scene;
  // The untraced range starts at January 2003 whatever the records hold, and the fixed day keeps
  // its end the same on every run.
  scene.draw(example, timeline::Get_Time_Range(example, false, QDate(2010, 1, 1)), 1, 1, true, QStringLiteral("-1"));
  ASSERT_EQ(scene.iconCount(), 6);
  QStringList links;
  // A link carries no record ids, so its ends are matched to the icons: it leaves a parent's right
  // edge and meets the middle of a child's left edge. The end is compared in y as well, because
  // records of one date share their left edge. An end that meets no icon leaves its name empty and
  // fails the comparison below.
  for (const QGraphicsLineItem* line : scene.links()) {
    QString from, to;
    for (int k = 1; k <= 6; ++k) {
      const QRectF icon = scene.icon(k)->sceneBoundingRect();
      // The icon's data begins with the four characters of its node id.
      const QString node = scene.icon(k)->data(0).toString().left(4);
      if (qFuzzyCompare(line->line().x1(), icon.right())) from = node;
      if (qFuzzyCompare(line->line().x2(), icon.left()) && qFuzzyCompare(line->line().y2(), icon.center().y()))
        to = node;
    }
    links << from + QStringLiteral("→") + to;
  }
  // Sorted so that the order in which the lines were drawn doesn't matter.
  links.sort();
  EXPECT_EQ(links, (QStringList{"0000→0100", "0100→0200", "0100→0201", "0200→0300", "0201→0301"}));
  // The cancellation (0300) stands at its issue date with a grey label and a dark red mark.
  EXPECT_EQ(scene.label(5)->brush().color(), QColor(0xc0, 0xc0, 0xc0));
  EXPECT_EQ(scene.stateMark(5)->brush().color(), QColor(0xc0, 0x00, 0x00));
  EXPECT_EQ(scene.stateMark(6)->brush().color(), QColor(0x00, 0xff, 0x00));
  EXPECT_EQ(scene.stateMark(1)->brush().color(), QColor(0xc0, 0xff, 0xff));
  // The expected place comes from the same range the scene was drawn with, so this checks which
  // date was chosen, not the arithmetic.
  EXPECT_EQ(scene.icon(5)->x(),
            timeline::dateX(timeline::Get_Time_Range(example, false, QDate(2010, 1, 1)), QDate(2006, 2, 1), 1));
  EXPECT_EQ(scene.icon(1)->toolTip(), QStringLiteral("2003-2-1～2004-2-1"));
  EXPECT_EQ(scene.label(1)->toolTip(), QStringLiteral("234.56平方公里"));
  // Two records of one serial: both resolve to the first icon.
  EXPECT_EQ(scene.Find_Icon(QStringLiteral("05020001")), 3);
  EXPECT_EQ(scene.Find_Icon(QStringLiteral("none")), -1);
  // The date tip shows on the axis strip with the left button held.
  scene.pointerAt(QPointF(450, scene.bar()->rect().top() + 10), true);
  // 450 is the start of the axis, and the range starts in January, so no days are added to the
  // first of the year.
  EXPECT_EQ(scene.tipText(), QStringLiteral("2003/1/1"));
  // The button is still held, but the point is far above the strip: the tip shown before has to
  // go.
  scene.pointerAt(QPointF(450, 10), true);
  EXPECT_TRUE(scene.tipText().isEmpty());
}

// Lends the base fixture's database connection to the shell state, where the window looks for it,
// and takes it back before the base class cleans up.
class TimelineWindowTest : public EditingDatabaseTest {
 protected:
  void SetUp() override {
    EditingDatabaseTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before the connection is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    state.gMainConn = std::move(conn);
    // conn is empty after the move; the plain pointer still reaches the connection, which the
    // state now owns.
    borrowed = state.gMainConn.get();
  }
  void TearDown() override {
    // A window is local to its test body and is gone by now, so nothing still draws on the
    // connection when it moves back.
    conn = std::move(state.gMainConn);
    EditingDatabaseTest::TearDown();
  }

  VeridaneState state;
  CheckState checks;
  HistoryState history;
  ScriptedMessages::Guard messages;
};

TEST_P(TimelineWindowTest, WithoutAProjectTheExampleIsShown) {
  // No licence to trace has been set, which is what selects the example.
  ZS_Main window(state, history, checks.gOverlapList);
  EXPECT_EQ(window.curLicence(), QStringLiteral("-1"));
  EXPECT_EQ(window.scene()->iconCount(), 6);
  // The list is for a traced project's records; the six example icons don't enter it.
  EXPECT_EQ(window.recordList()->count(), 0);
  EXPECT_EQ(window.menuItems(1), std::make_pair(false, false));
  EXPECT_EQ(window.range().start(), QDate(2003, 1, 1));
}

TEST_P(TimelineWindowTest, ATracedProjectListsItsAncestryAndHighlightsTheChosenLicence) {
  // Stores one right with the same day as its issue and its start of validity. The records share
  // the archive number "A".
  const auto record = [&](const QString& table, int serial, const QString& licence, int type, const QDate& from) {
    addRight(table, serial, licence, type, {"项目档案号", "签发时间", "有效期起"}, {QStringLiteral("A"), from, from});
  };
  record(kArchive, 1, "A", 1010, QDate(2003, 2, 1));
  record(kArchive, 2, "B", 1020, QDate(2005, 2, 1));
  record(kRegister, 3, "C", 1030, QDate(2007, 2, 1));
  record(kRegister, 4, "D", 1040, QDate(2007, 6, 1));
  // The links: each row names a licence and the former licence it came from. A leads to B, and B
  // to both C and D.
  ASSERT_TRUE(c().insertRow(kChange, {"申请序号", "许可证号", "原许可证号"}, {2, "B", "A"}).ok);
  ASSERT_TRUE(c().insertRow(kExtension, {"申请序号", "许可证号", "原许可证号"}, {3, "C", "B"}).ok);
  ASSERT_TRUE(c().insertRow(kExtension, {"申请序号", "许可证号", "原许可证号"}, {4, "D", "B"}).ok);
  // C is traced, not D, so the two branches behind B can be told apart below.
  history.gTraceLicence = QStringLiteral("C");
  history.gTraceSerial = QStringLiteral("3");
  ZS_Main window(state, history, checks.gOverlapList);
  EXPECT_EQ(window.loadResult(), 1);
  // A, B and C, oldest first. D also comes from B but is no ancestor of C, so it isn't listed.
  ASSERT_EQ(window.recordList()->count(), 3);
  EXPECT_EQ(window.recordList()->item(0)->text(), QStringLiteral("【A】旧名"));
  EXPECT_EQ(window.curLicence(), QStringLiteral("C"));
  EXPECT_EQ(window.range().start(), QDate(2003, 2, 1));
  const int c3 = window.scene()->Find_Icon(QStringLiteral("3"));
  // Find_Icon gives -1 for an unknown serial, which must not reach label() as an index.
  ASSERT_GT(c3, 0);
  EXPECT_EQ(window.scene()->label(c3)->brush().color(), QColor(0xff, 0, 0));
  EXPECT_TRUE(window.scene()->label(c3)->font().bold());
  // B forks into C and D: its menu offers no legend; C ends its chain.
  EXPECT_EQ(window.menuItems(window.scene()->Find_Icon(QStringLiteral("2"))), std::make_pair(true, false));
  EXPECT_EQ(window.menuItems(c3), std::make_pair(true, true));
  // Choosing the first line highlights A.
  window.recordList()->setCurrentRow(0);
  // Changing the current row is enough; no click or further call is needed.
  EXPECT_EQ(window.curLicence(), QStringLiteral("A"));
  EXPECT_EQ(window.scene()->label(window.scene()->Find_Icon(QStringLiteral("1")))->brush().color(), QColor(0xff, 0, 0));
  // The scales redraw: a quarter of the width per year.
  const int wide = window.scene()->drawSize().AxisWidth;
  window.setHScale(0.25f);
  // The width is a whole number of twips, so a quarter of it may be off by a fraction.
  EXPECT_NEAR(window.scene()->drawSize().AxisWidth, wide / 4.0, 1);
}

// Runs the window tests once per engine and puts the engine's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, TimelineWindowTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
