// Layer maintenance on a real temporary library: creation from templates, renewal at the old
// drawing position and style, and the clearing of the temporary layers.
#include "tests/veltrane/coords/MapFixture.h"

#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"

namespace {

using mapengine::EntityType;
using mapengine::LayerStorage;
using mapengine::ProjType;

// configCount() counts a name in the main window's list, so a layer entered twice shows as 2 and a
// removed one as 0.
class MapLayers : public MapFixture {
 protected:
  mapengine::CompoundMap& configs() { return mapWindow->layerConfigs(); }
  int configCount(const QString& name) { return int(configs().names().count(name)); }
};

TEST_F(MapLayers, CreatingAnExistingNameReplacesTheLayer) {
  ASSERT_TRUE(casecoords::Create_Maplayer(context, "Celiang", EntityType::Line, mapWindow.get()).isValid());
  // A figure is drawn so that the count of 0 further down proves the old content is gone.
  ASSERT_TRUE(casecoords::Draw_CoodEntity(library, geographicBlockString(), "Celiang").isDrawn());
  // Taken after the first creation: the same number later means that the second layer took the
  // place of the first.
  const int layers = library.layerCount();

  const mapengine::MapLayer layer = casecoords::Create_Maplayer(context, "Celiang", EntityType::Line, mapWindow.get());
  ASSERT_TRUE(layer.isValid());
  EXPECT_EQ(library.layerCount(), layers);
  EXPECT_EQ(configCount("Celiang"), 1);
  EXPECT_EQ(layer.entityCount(), 0);
  EXPECT_EQ(layer.kind(), EntityType::Line);
  EXPECT_EQ(layer.title(), "Celiang");
  EXPECT_EQ(layer.storage(), LayerStorage::Memory);  // a working layer never touches the file
}

TEST_F(MapLayers, TemplateOfTheNewLayer) {
  // Three different scales, so the scale of a new layer tells which template it was made from.
  library.layer("申请").setMapScale(10000);
  library.layer("省行政区").setMapScale(250000);
  library.layer("采矿申请登记").setMapScale(50000);

  // The map window shows 省行政区: its settings are taken.
  mapengine::MapLayer onWindow = casecoords::Create_Maplayer(context, "BB1", EntityType::Line, mapWindow.get());
  EXPECT_EQ(onWindow.mapScale(), 250000);
  EXPECT_EQ(onWindow.projType(), ProjType::Geographic);
  // Without it, 采矿申请登记's.
  ASSERT_TRUE(configs().remove("省行政区"));
  onWindow = casecoords::Create_Maplayer(context, "BB1", EntityType::Line, mapWindow.get());
  EXPECT_EQ(onWindow.mapScale(), 50000);

  // Other maps follow the template kind: 申请 (plane) or 采矿申请登记 (geographic).
  forms::EngineMapView hidden(library.handle(), "项目范围", false);
  // On this second map only the template kind changes between the two calls: Plane gives the scale
  // 10000 of 申请, Geographic the 50000 of 采矿申请登记.
  context.layerTplKind = forms::LayerTplKind::Plane;
  mapengine::MapLayer onSheet = casecoords::Create_Maplayer(context, "Note", EntityType::Line, &hidden);
  EXPECT_EQ(onSheet.projType(), ProjType::GaussPlane);
  EXPECT_EQ(onSheet.mapScale(), 10000);
  // The new layer is entered in the map it was created for; the main window's list does not get
  // it.
  EXPECT_TRUE(hidden.layerConfigs().config("Note").has_value());
  EXPECT_FALSE(configs().config("Note").has_value());
  context.layerTplKind = forms::LayerTplKind::Geographic;
  onSheet = casecoords::Create_Maplayer(context, "Note", EntityType::Line, &hidden);
  EXPECT_EQ(onSheet.projType(), ProjType::Geographic);
  EXPECT_EQ(onSheet.mapScale(), 50000);
}

TEST_F(MapLayers, RenewKeepsPositionAndStyle) {
  const QString name = "采矿申请受理";
  ASSERT_TRUE(casecoords::Draw_CoodEntity(library, geographicBlockString(), name).isDrawn());
  // The style is changed before the renewal, so a layer put back with the settings it had at first
  // would not match.
  mapengine::DrawingStyle style = configs().config(name)->style;
  style.fillColour = QColor(1, 2, 3);
  style.lineWidth = 3;
  ASSERT_TRUE(configs().setStyle(name, style));
  const int position = configs().position(name);
  // Demanded to be above 0, so that a layer put back at position 0 would be noticed.
  ASSERT_GT(position, 0);
  const qint64 id = library.layer(name).id();

  const mapengine::MapLayer renewed = casecoords::Renew_Maplayer(context, name);
  ASSERT_TRUE(renewed.isValid());
  EXPECT_EQ(renewed.entityCount(), 0);
  EXPECT_EQ(renewed.storage(), LayerStorage::Persistent);
  EXPECT_EQ(renewed.id(), id);  // the layer kept in the library is emptied, not dropped and made again
  EXPECT_EQ(renewed.title(), name);
  EXPECT_EQ(configs().position(name), position);
  EXPECT_EQ(configs().config(name)->style, style);
  EXPECT_EQ(configCount(name), 1);
}

TEST_F(MapLayers, ResetClearsTheTemporaryLayers) {
  for (const char* name : {"Celiang", "查重临时层", "ReadFileToSeek"})
    ASSERT_TRUE(casecoords::Create_Maplayer(context, name, EntityType::Area, mapWindow.get()).isValid());
  // Unlike the three working layers above, which are dropped from library and window, this one
  // must outlive the reset: emptied, but still listed once.
  ASSERT_TRUE(casecoords::Create_Maplayer(context, "勘探申请", EntityType::Area, mapWindow.get()).isValid());
  ASSERT_TRUE(casecoords::Draw_CoodEntity(library, geographicBlockString(), "勘探申请").isDrawn());

  casecoords::Reset_TempMaplayers(context);
  // BB1 and Note are not created in this test, so the reset also has to get by when a layer on its
  // way is absent.
  for (const char* name : {"Celiang", "查重临时层", "ReadFileToSeek", "BB1", "Note"}) {
    EXPECT_FALSE(library.layer(name).isValid()) << name;
    EXPECT_EQ(configCount(name), 0) << name;
  }
  // entityCount() gives -1 for a missing layer, so 0 shows that the layer is there and empty.
  EXPECT_EQ(entityCount("勘探申请"), 0);
  EXPECT_EQ(entityCount("临时项目"), 0);
  EXPECT_EQ(configCount("勘探申请"), 1);
  EXPECT_EQ(configCount("临时项目"), 1);
  // The test does not create 临时项目 itself, yet it has to be there after the reset, held in memory
  // and not in the file.
  EXPECT_EQ(library.layer("临时项目").storage(), LayerStorage::Memory);
}

}  // namespace
