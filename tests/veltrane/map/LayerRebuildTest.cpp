// The rebuild of registration layers from the register through its window: the layers offered, a
// layer chosen once however often it is double-clicked, only completed cases drawn, a blank area
// named, each layer's message in the order chosen, and a layer whose rows cannot be read keeping its
// figures and attribute rows.
#include "MapWindowFixture.h"

#include "mapengine/MapLibrary.h"
#include "support/Reads.h"
#include "veltrane/map/frmDisLayer.h"

#include <QListWidget>
#include <QPushButton>

namespace {

class LayerRebuildTest : public MapWindowFixture {
 protected:
  int attributeRows(const QString& layer) {
    return readValue(maps.mapDb.scalar("select count(*) from " + layer)).toInt();
  }
};

TEST_P(LayerRebuildTest, ChosenLayersAreDrawnAgainInOrderWithTheirMessages) {
  data.insert("采矿申请登记", {{"申请序号", 8},
                               {"项目类型", 10},
                               {"区域坐标",
                                "1,4,1,117.3,39.3,2,117.31,39.3,3,"
                                "117.31,39.31,4,117.3,39.31,,,1号矿体,1,"}});
  data.insert("采矿申请登记", {{"申请序号", 9}, {"项目类型", 1010}, {"区域坐标", "  "}});
  mapwindow::frmDisLayer window(state->mapContext);
  ASSERT_EQ(window.List1()->count(), 3);
  EXPECT_EQ(window.List1()->item(0)->text(), "采矿申请登记");
  window.chooseLayer("国家规划区域");
  window.chooseLayer("采矿申请登记");
  window.chooseLayer("国家规划区域");
  ASSERT_EQ(window.List2()->count(), 2);
  window.cmdOK()->click();

  // Each layer's message in the order chosen; the right without an area is named on the way.
  const QStringList texts = messages.texts();
  const qsizetype planning = texts.indexOf("图层国家规划区域导入完成！");
  const qsizetype rights = texts.indexOf("图层采矿申请登记导入完成！");
  ASSERT_GE(planning, 0);
  EXPECT_GT(rights, planning);
  EXPECT_EQ(texts.filter("申请序号: 9,无坐标数据！").size(), 1) << texts.join(" | ").toStdString();
  // The three registered rights, not the pending application nor the one without an area.
  EXPECT_EQ(state->oSpaDB.layer("采矿申请登记").entityCount(), 3);
  EXPECT_EQ(attributeRows("采矿申请登记"), 3);
  EXPECT_EQ(maps.rows("采矿申请登记", 8), 0);
}

TEST_P(LayerRebuildTest, ALayerWhoseRowsCannotBeReadKeepsItsFigures) {
  const int figures = state->oSpaDB.layer("采矿申请登记").entityCount();
  ASSERT_GT(figures, 0);
  ASSERT_TRUE(data.conn().execute("alter table 采矿申请登记 rename column 矿区面积 to 面积"));
  mapwindow::frmDisLayer window(state->mapContext);
  window.chooseLayer("采矿申请登记");
  window.cmdOK()->click();
  EXPECT_EQ(messages.texts().last(), "图层采矿申请登记对应表中无坐标数据");
  EXPECT_EQ(state->oSpaDB.layer("采矿申请登记").entityCount(), figures);
  EXPECT_EQ(attributeRows("采矿申请登记"), figures);
}

INSTANTIATE_TEST_SUITE_P(Engines, LayerRebuildTest, bothEngines(), engineParamName);

}  // namespace
