/*
 * Checks the history's detail view from single layout figures up to the finished form. Panel
 * layout, outline parsing, page scaling and the area rows are plain functions, compared with
 * figures worked out by hand. The last test builds a form over a history and a dictionary that
 * must be filled first, since the constructor already picks the record and fills the shared
 * overlap list. That one form is then taken through single-record mode, all-records mode,
 * unticking and a new pick, so the order of these steps matters. What it draws is judged by
 * counting coloured pixels.
 */
#include "support/ScriptedMessages.h"
#include "veridane/checks/CheckState.h"
#include "veridane/history/AreaRows.h"
#include "veridane/history/DetailPanelGeometry.h"
#include "veridane/history/HistoryState.h"
#include "veridane/history/RecordOutline.h"
#include "veridane/history/ZS_SPForm.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QLabel>
#include <QTableWidget>

using namespace veridane;

namespace {

TEST(DetailPanelGeometryTest, RowsAndSlots) {
  using namespace detailpanel;
  EXPECT_EQ(rowTop(0, rowSpacing(1)), 200);
  // Five rows stand 960 apart: 200 + 960 = 1160 and 200 + 4 · 960 = 4040. A sixth row closes the
  // spacing to 748, which puts the last one at 200 + 5 · 748 = 3940.
  const int five = rowSpacing(5);
  EXPECT_EQ(QList<int>({rowTop(1, five), rowTop(4, five)}), QList<int>({1160, 4040}));
  EXPECT_EQ(rowSpacing(6), 748);
  EXPECT_EQ(rowTop(5, rowSpacing(6)), 3940);
  EXPECT_EQ(iconLeft(0, 1), 1020);
  EXPECT_EQ(checkLeft(iconLeft(0, 1)), 765);
  // Two icons stand 525 to either side of the single icon's 1020, and position 0 is the right-hand
  // one.
  EXPECT_EQ(iconLeft(0, 2), 1545);
  EXPECT_EQ(iconLeft(1, 2), 495);
}

TEST(RecordOutlineTest, AreaStringsInDegreesAndInThePlaneEndInTenThousandthsOfADegree) {
  OutlineExtent extent;
  RecordOutline degrees;
  // One block of three vertices in packed degrees (116°30′00″ ...), not closed: the first is repeated.
  ASSERT_TRUE(
      Parse_Outline("1,3,1,116.3000,39.3000,2,116.3600,39.3000,3,116.3600,39.3600,0,0,,1,", true, degrees, extent));
  // 116.3600 is 116°36′, or 116.6 degrees, hence 1166000. The ring is three vertices and the
  // repeated first one; a zero follows it in both lists.
  EXPECT_EQ(degrees.Lon, (std::vector<qint32>{1165000, 1166000, 1166000, 1165000, 0}));
  EXPECT_EQ(degrees.Lat, (std::vector<qint32>{395000, 395000, 396000, 395000, 0}));
  // The zero after the ring must not count as a vertex, or the minimum would be 0.
  EXPECT_EQ(extent.MinX, 1165000);
  EXPECT_EQ(extent.MaxY, 396000);
  // A closed ring in the plane (zone 39 of the 3-degree system) is not closed again.
  RecordOutline plane;
  ASSERT_TRUE(Parse_Outline("1,4,1,4400000,39500000,2,4400000,39501000,3,4401000,39501000,1,4400000,39500000,0,0,,1,",
                            true, plane, extent));
  // The four given points and the zero after them.
  EXPECT_EQ(plane.Lon.size(), 5u);
  // A Y of 39500000 is zone 39 with the 500 km offset of its central meridian, and 39 · 3 = 117
  // degrees.
  EXPECT_NEAR(plane.Lon[0], 1170000, 2);
  // The extent is the one the first string left behind. The vertex 1 km east of 117 degrees widens
  // it, as several records share one extent.
  EXPECT_EQ(extent.MaxX, plane.Lon[1]);
  // Unreadable strings leave the outline empty and the extent as it was.
  const OutlineExtent before = extent;
  // An empty string, a block of no vertices, and a second vertex that breaks off after one
  // coordinate. In the last the first vertex is readable, yet nothing of it may remain in the
  // outline.
  for (const char* bad : {"", "1,0,", "1,2,1,116.3,39.3,2,116.4"}) {
    RecordOutline none;
    EXPECT_FALSE(Parse_Outline(QString::fromUtf8(bad), true, none, extent)) << bad;
    EXPECT_TRUE(none.Lon.empty()) << bad;
  }
  EXPECT_EQ(extent.MinX, before.MinX);
}

TEST(RecordOutlineTest, TheJointExtentFillsThePageInOneDirection) {
  OutlineExtent extent;
  extent.MinX = 0;
  extent.MaxX = 1000;
  extent.MinY = 0;
  extent.MaxY = 500;
  const SketchMapping m = sketchMapping(extent, 1000, 1000);
  // g = l = 900: the width fills, the height is centred.
  EXPECT_FLOAT_EQ(m.D, 1000.0f / 900);
  // Page Y runs downwards, so the northern edge 500 is the upper one. The height takes 500 · 900 /
  // 1000 = 450 of the 900, and half of the 450 left over is 225.
  EXPECT_EQ(m.map(extent, 0, 500), QPoint(45, 45 + 225));
  EXPECT_EQ(sketchMapping(OutlineExtent(), 1000, 1000).D, 0);
}

TEST(AreaRowsTest, HeadingsAndDecimalsFollowTheFirstVertex) {
  // The first line counts the lines after it, the "*" line included. That line carries the two
  // elevations in the coordinate columns, which is why the headings name both.
  const AreaRows geographic = readAreaRows("3\r\n1,116.3,39.3,\r\n2,116.4,39.3,\r\n*,100,50,矿体1,1\r\n");
  ASSERT_EQ(geographic.rows.size(), 3);
  EXPECT_TRUE(geographic.geographic);
  EXPECT_EQ(geographic.heading(2), QStringLiteral("经度(起标高)"));
  // The first column is a running number and the second the vertex's own. Coordinates are padded
  // to four decimals in degrees and to two in the plane, while the "*" line keeps its figures as
  // written.
  EXPECT_EQ(geographic.rows[0], (QStringList{"1", "1", "116.3000", "39.3000", "", ""}));
  EXPECT_EQ(geographic.rows[2], (QStringList{"3", "*", "100", "50", "矿体1", "1"}));
  const AreaRows plane = readAreaRows("2\r\n1,4400000.5,39500000.25,\r\n*,100,50,矿体1,1\r\n");
  EXPECT_FALSE(plane.geographic);
  EXPECT_EQ(plane.heading(3), QStringLiteral("Y(止标高)"));
  EXPECT_EQ(plane.rows[0][2], QStringLiteral("4400000.50"));
  EXPECT_EQ(plane.rows[0][3], QStringLiteral("39500000.25"));
  EXPECT_TRUE(readAreaRows("no line feed").rows.isEmpty());
}

// Serial and node id are the same text here, and the mine's name comes from the licence, so a
// label shows which record it was filled from.
HistoryEntry entry(const char* node, const char* licence, int kind, const char* children, const char* area = "") {
  HistoryEntry e;
  e.NodeId = QString::fromUtf8(node);
  e.licence = QString::fromUtf8(licence);
  e.serial = e.NodeId;
  e.Kind = qint16(kind);
  e.ChildIds = QString::fromUtf8(children);
  e.area = QString::fromUtf8(area);
  e.mineName = e.licence + QStringLiteral("矿");
  return e;
}

TEST(DetailWindowTest, CancellationsHaveNoIconAndTheModesChooseTheOutlines) {
  ScriptedMessages::Guard messages;
  VeridaneState state;
  CheckState checks;
  HistoryState history;
  const char* square = "1,4,1,116.3000,39.3000,2,116.3600,39.3000,3,116.3600,39.3600,4,116.3000,39.3600,0,0,,1,";
  const char* beside = "1,4,1,116.4000,39.3000,2,116.4600,39.3000,3,116.4600,39.3600,4,116.4000,39.3600,0,0,,1,";
  // A is the parent of both entries in the second row: B, a change, and A's own cancellation of
  // kind 7. The first two digits of a node id are the row, the last two the place in it.
  history.gProjectHistory.Rows = {HistoryRow{{entry("0000", "A", 1, "0100,0101", square)}},
                                  HistoryRow{{entry("0100", "B", 2, "", beside), entry("0101", "A", 7, "")}}};
  history.gProjectHistory.RowCount = 2;
  history.gProjectHistory.EntryCount = 3;
  history.gDetailLicence = QStringLiteral("B");
  state.gDicCache = {{1, 0, QStringLiteral("经济类型")}, {1, 10, QStringLiteral("国有企业")}};
  history.gProjectHistory.Rows[1].Entries[0].ecoType = 10;
  ZS_SPForm form(state, history, checks.gOverlapList);
  ASSERT_EQ(form.iconCount(), 2);
  EXPECT_EQ(checks.gOverlapList.size(), 2);
  // The cancellation's child id resolves to its parent A itself: no line for it.
  EXPECT_EQ(form.connectorCount(), 1);
  EXPECT_EQ(form.selLicence(), QStringLiteral("B"));
  EXPECT_EQ(form.valueLabel(0)->text(), QStringLiteral("B矿"));
  EXPECT_EQ(form.valueLabel(15)->text(), QStringLiteral("变更"));
  EXPECT_EQ(form.valueLabel(17)->text(), QStringLiteral("国有企业"));
  EXPECT_EQ(form.areaGrid()->rowCount(), 6);
  // Single-record mode: only the picked record is drawn, its box alone can be changed.
  EXPECT_FALSE(form.outlines()[0].InSketch);
  // outlines() counts from 0 but checkBox() and Select_Icon() from 1, so B is outline 1 and box 2.
  EXPECT_TRUE(form.outlines()[1].InSketch);
  EXPECT_FALSE(form.checkBox(1)->isEnabled());
  EXPECT_TRUE(form.checkBox(2)->isEnabled());
  // Renders the sketch anew at each call. White paper and the pale edge pixels of a line fall in
  // neither count, so an empty sketch gives exactly 0 and 0.
  const auto inked = [&form] {
    const QImage page = form.sketch().toImage();
    int dark = 0, red = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80)
          ++red;
        else if (c.red() < 100 && c.green() < 100)
          ++dark;
      }
    return std::make_pair(dark, red);
  };
  EXPECT_GT(inked().first, 0);
  // Red sets the picked record off from the others; drawn alone it stays dark.
  EXPECT_EQ(inked().second, 0);
  // All-records mode: both drawn, the picked one red; 全不选 empties the sketch.
  form.setAllRecords(true);
  EXPECT_GT(inked().first, 0);
  EXPECT_GT(inked().second, 0);
  form.tickAll(false);
  EXPECT_EQ(inked(), std::make_pair(0, 0));
  // Picking another record ticks every box again.
  form.Select_Icon(1);
  EXPECT_EQ(form.selLicence(), QStringLiteral("A"));
  EXPECT_EQ(form.valueLabel(17)->text(), QString());  // no economic type, not the category's heading
  EXPECT_TRUE(form.checkBox(2)->isChecked());
}

}  // namespace
