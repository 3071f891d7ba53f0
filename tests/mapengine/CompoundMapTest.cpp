// Compound maps and their layer configurations, stored in the library.
#include "tests/mapengine/MapTestSupport.h"

#include "mapengine/CompoundMap.h"
#include "mapengine/GdalHandles.h"

using namespace mapengine;
using namespace mapengine::test;

namespace {

CompoundMap openMap(const MapLibrary& library, const QString& name) {
  CompoundMap map;
  EXPECT_TRUE(map.attach(library.handle()));
  EXPECT_TRUE(map.open(name));
  return map;
}

}  // namespace

TEST(CompoundMap, AttachAndOpen) {
  TempLibrary temp;
  CompoundMap map;
  EXPECT_FALSE(map.attach(987654));
  EXPECT_FALSE(map.open("矿业权图"));
  ASSERT_TRUE(map.attach(temp.library.handle()));
  EXPECT_FALSE(map.open("没有的图"));
  ASSERT_TRUE(map.open("矿业权图"));
  EXPECT_EQ(map.name(), QStringLiteral("矿业权图"));
  EXPECT_EQ(map.names(), QStringList({"勘探申请", "临时项目", "采矿申请受理", "采矿申请登记", "划定矿区范围",
                                      "国家规划区域", "县行政区", "地区级行政区", "省行政区"}));
  EXPECT_EQ(map.position("省行政区"), 8);
  EXPECT_EQ(map.position("没有"), -1);
  EXPECT_FALSE(map.at(9));
  ASSERT_TRUE(map.open("项目范围"));
  EXPECT_EQ(map.count(), 2);
  temp.library.close();
  EXPECT_FALSE(map.isOpen());
  EXPECT_EQ(map.count(), 0);
}

TEST(CompoundMap, CreateDeleteMoveAndCount) {
  TempLibrary temp;
  CompoundMap map = openMap(temp.library, "项目范围");
  EXPECT_FALSE(map.create("没有的图层"));  // no library layer of that name
  EXPECT_FALSE(map.create("申请"));        // already in the map
  ASSERT_EQ(temp.library.createLayer("1", EntityType::Area, 1, LayerStorage::Memory), MapError::None);
  ASSERT_TRUE(map.create("1"));
  EXPECT_EQ(map.names(), QStringList({"1", "采矿申请登记", "申请"}));
  ASSERT_TRUE(map.move(0, 2));
  EXPECT_EQ(map.names(), QStringList({"采矿申请登记", "申请", "1"}));
  ASSERT_TRUE(map.move(2, 1));
  EXPECT_EQ(map.names(), QStringList({"采矿申请登记", "1", "申请"}));
  EXPECT_FALSE(map.move(0, 3));
  EXPECT_FALSE(map.move(-1, 0));
  ASSERT_TRUE(map.remove("1"));
  EXPECT_FALSE(map.remove("1"));
  EXPECT_EQ(map.count(), 2);
}

TEST(CompoundMap, RenewedLayerGoesBackToItsPlaceAndStyle) {
  // The layer maintenance re-creates a layer empty and puts its configuration back where it was.
  TempLibrary temp;
  MapLibrary& library = temp.library;
  CompoundMap map = openMap(library, "矿业权图");
  DrawingStyle style;
  style.lineColour = QColor(1, 2, 3);
  style.fillStyle = 5;
  ASSERT_TRUE(map.setStyle("采矿申请受理", style));
  addSquare(library.layer("采矿申请受理"), 117, 39, 0.01);

  const int kept = map.position("采矿申请受理");
  const DrawingStyle keptStyle = map.config("采矿申请受理")->style;
  ASSERT_TRUE(map.remove("采矿申请受理"));
  ASSERT_EQ(library.deleteLayer("采矿申请受理"), MapError::None);
  ASSERT_EQ(library.createLayer("采矿申请受理", EntityType::Area, 50000), MapError::None);
  ASSERT_TRUE(map.create("采矿申请受理"));
  ASSERT_TRUE(map.move(map.position("采矿申请受理"), kept));
  ASSERT_TRUE(map.setStyle("采矿申请受理", keptStyle));

  temp.reopen();
  map = openMap(library, "矿业权图");
  EXPECT_EQ(map.position("采矿申请受理"), kept);
  EXPECT_EQ(map.config("采矿申请受理")->style, style);
  EXPECT_EQ(map.count(), 9);
  EXPECT_EQ(library.layer("采矿申请受理").entityCount(), 0);
}

TEST(CompoundMap, SettingsAreStoredAndSharedByEveryControl) {
  TempLibrary temp;
  CompoundMap window = openMap(temp.library, "矿业权图");
  CompoundMap sheet = openMap(temp.library, "矿业权图");
  ASSERT_TRUE(window.setVisible("县行政区", false));
  ASSERT_TRUE(window.setScaleRange("县行政区", 1000, 500000));
  LayerConfig config = *window.config("采矿申请登记");
  AnnotationStyle title;
  title.fontName = "宋体";
  title.size1 = 5;
  title.size2 = 2;
  title.placement = 1;
  title.texts.insert(42, "矿区范围图");
  config.annotations.insert("标注1", title);
  ASSERT_TRUE(window.update(config));
  EXPECT_FALSE(sheet.config("县行政区")->visible);
  EXPECT_FALSE(window.setVisible("没有", true));

  temp.reopen();
  CompoundMap again = openMap(temp.library, "矿业权图");
  const LayerConfig county = *again.config("县行政区");
  EXPECT_FALSE(county.visible);
  EXPECT_EQ(county.minScale, 1000);
  EXPECT_EQ(county.maxScale, 500000);
  EXPECT_EQ(again.config("采矿申请登记")->annotations.value("标注1"), title);
  EXPECT_TRUE(again.commit());
}

TEST(CompoundMap, MapsOfTheLibrary) {
  TempLibrary temp;
  MapLibrary& library = temp.library;
  EXPECT_EQ(library.createCompoundMap("矿业权图"), MapError::AlreadyExists);
  EXPECT_EQ(library.createCompoundMap(" "), MapError::InvalidName);
  ASSERT_EQ(library.createCompoundMap("打印图"), MapError::None);
  CompoundMap map = openMap(library, "打印图");
  EXPECT_EQ(map.count(), 0);
  ASSERT_TRUE(map.create("省行政区"));
  temp.reopen();
  EXPECT_EQ(openMap(library, "打印图").names(), QStringList({"省行政区"}));
  ASSERT_EQ(library.deleteCompoundMap("打印图"), MapError::None);
  EXPECT_EQ(library.deleteCompoundMap("打印图"), MapError::None);
  EXPECT_FALSE(library.compoundMapNames().contains("打印图"));
  temp.reopen();
  EXPECT_FALSE(library.compoundMapNames().contains("打印图"));
}

TEST(CompoundMap, MemoryMapsLiveForTheSessionOnly) {
  TempLibrary temp;
  MapLibrary& library = temp.library;
  ASSERT_EQ(library.createCompoundMap("打印图"), MapError::None);
  ASSERT_EQ(library.createCompoundMap("样图", LayerStorage::Memory), MapError::None);
  EXPECT_EQ(library.createCompoundMap("样图", LayerStorage::Memory), MapError::AlreadyExists);
  CompoundMap sample = openMap(library, "样图");
  ASSERT_TRUE(sample.create("省行政区"));
  ASSERT_TRUE(sample.setVisible("省行政区", false));
  // A stored map written after the memory one keeps its own configurations.
  CompoundMap stored = openMap(library, "打印图");
  ASSERT_TRUE(stored.create("县行政区"));
  EXPECT_FALSE(openMap(library, "样图").config("省行政区")->visible);
  EXPECT_EQ(stored.names(), QStringList({"县行政区"}));
  temp.reopen();
  EXPECT_FALSE(library.compoundMapNames().contains("样图"));
  EXPECT_EQ(openMap(library, "打印图").names(), QStringList({"县行政区"}));
  ASSERT_EQ(library.createCompoundMap("样图", LayerStorage::Memory), MapError::None);
  ASSERT_EQ(library.deleteCompoundMap("样图"), MapError::None);
  EXPECT_FALSE(library.compoundMapNames().contains("样图"));
}

TEST(CompoundMap, SelectionSetsBelongToTheControl) {
  TempLibrary temp;
  CompoundMap map = openMap(temp.library, "矿业权图");
  EXPECT_TRUE(map.selectionSet("HoleSelection").isEmpty());
  map.setSelectionSet("HoleSelection", {3, 4});
  EXPECT_EQ(map.selectionSet("HoleSelection"), OidList({3, 4}));
  EXPECT_TRUE(openMap(temp.library, "矿业权图").selectionSet("HoleSelection").isEmpty());
}

TEST(CompoundMap, ImageLayerAndItsGeoreferencing) {
  TempLibrary temp;
  const QString image = temp.folder() + "/sheet1.tif";
  {
    registerGdalDrivers();
    GdalDatasetPtr raster(GetGDALDriverManager()->GetDriverByName("GTiff")->Create(image.toUtf8().constData(), 20, 10,
                                                                                   1, GDT_Byte, nullptr));
    ASSERT_TRUE(raster);
  }
  CompoundMap map = openMap(temp.library, "矿业权图");
  EXPECT_FALSE(map.addImageLayer("x_Image", temp.folder() + "/none.tif"));
  EXPECT_FALSE(map.addImageLayer("x_Image", temp.path()));  // a vector file is no image
  ASSERT_TRUE(map.addImageLayer("sheet1_Image", image));
  EXPECT_FALSE(map.addImageLayer("sheet1_Image", image));
  EXPECT_EQ(map.position("sheet1_Image"), 0);
  EXPECT_TRUE(map.config("sheet1_Image")->image);
  EXPECT_FALSE(map.config("采矿申请登记")->image);

  // Pixel (0, 0) at (117.0, 39.1), (20, 0) at (117.2, 39.1), (0, 10) at (117.0, 39.0).
  ASSERT_TRUE(map.georeference("sheet1_Image", {MapPoint{0, 0}, {20, 0}, {0, 10}},
                               {MapPoint{117.0, 39.1}, {117.2, 39.1}, {117.0, 39.0}}));
  const auto t = map.config("sheet1_Image")->geoTransform;
  const double column = 10, row = 5;
  EXPECT_NEAR(t[0] + column * t[1] + row * t[2], 117.1, 1e-12);
  EXPECT_NEAR(t[3] + column * t[4] + row * t[5], 39.05, 1e-12);
  EXPECT_FALSE(map.georeference("sheet1_Image", {MapPoint{0, 0}, {1, 1}, {2, 2}},
                                {MapPoint{0, 0}, {1, 1}, {2, 2}}));  // points on a line
  EXPECT_FALSE(map.georeference("采矿申请登记", {MapPoint{0, 0}, {20, 0}, {0, 10}},
                                {MapPoint{117.0, 39.1}, {117.2, 39.1}, {117.0, 39.0}}));
}
