// Compound maps and their layer configurations, stored in the library (on each store where the test
// needs no file of its own).
#include "tests/mapengine/StoreFixture.h"

#include "mapengine/CompoundMap.h"
#include "mapengine/GdalHandles.h"
#include "mapengine/RasterImage.h"
#include "support/Reads.h"

#include "common/core/db/SqlQuote.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <cmath>

using namespace mapengine;
using namespace mapengine::test;

namespace {

CompoundMap openMap(const MapLibrary& library, const QString& name) {
  CompoundMap map;
  EXPECT_TRUE(map.attach(library.handle()));
  EXPECT_TRUE(map.open(name));
  return map;
}

class CompoundMapTest : public StoreTest {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Stores, CompoundMapTest, test::everyStore(), storeName);

TEST_P(CompoundMapTest, AttachAndOpen) {
  StoreLibrary& temp = *store;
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

TEST_P(CompoundMapTest, CreateDeleteMoveAndCount) {
  StoreLibrary& temp = *store;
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

TEST_P(CompoundMapTest, RenewedLayerGoesBackToItsPlaceAndStyle) {
  // The layer maintenance re-creates a layer empty and puts its configuration back where it was.
  StoreLibrary& temp = *store;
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

TEST_P(CompoundMapTest, SettingsAreStoredAndSharedByEveryControl) {
  StoreLibrary& temp = *store;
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

/// The rows of the library's table of compound maps' layers, as another connection reads them: map,
/// position, layer name and configuration, in order.
QStringList mapLayerRows(StoreLibrary& store) {
  MapLibrary other;
  std::unique_ptr<db::Connection> connection;
  EXPECT_EQ(store.openAnother(other, connection), MapError::None);
  const QString table = store.server() ? db::quoteName(store.schema()) + QStringLiteral(".mapengine_map_layers")
                                       : QStringLiteral("mapengine_map_layers");
  db::Connection file;
  db::Connection* reader = connection.get();
  if (!reader) {
    EXPECT_TRUE(file.openFile(store.path()).ok);
    reader = &file;
  }
  QStringList rows;
  for (const db::Record& row : readRows(reader->query(
           QStringLiteral("select map_id, \"position\", layer_name, config from %1 order by map_id, \"position\", id")
               .arg(table))))
    rows << QStringList{row.text(0), row.text(1), row.text(2), row.text(3)}.join(u'|');
  return rows;
}

// Two programs change one map's list, each from what it read when it opened the library: each
// change is made on the list as the library holds it when the write begins, and written by key, so
// that both changes stand and the list keeps one row per layer. A change that finds the list as it
// wants it writes nothing (the library's counter stays); a list that grew (rows twice at a position,
// as programs left it that rewrote it from row ids they remembered) is read one row per position and
// mended by the next change.
TEST_P(CompoundMapTest, TwoProgramsChangeOneListByKey) {
  StoreLibrary& temp = *store;
  MapLibrary other;
  std::unique_ptr<db::Connection> connection;
  ASSERT_EQ(temp.openAnother(other, connection), MapError::None);
  CompoundMap mine = openMap(temp.library, "矿业权图");
  CompoundMap theirs = openMap(other, "矿业权图");
  const QStringList before = mine.names();
  ASSERT_TRUE(theirs.move(theirs.position("省行政区"), 0));
  DrawingStyle style;
  style.lineColour = QColor(1, 2, 3);
  ASSERT_TRUE(mine.setStyle("县行政区", style));  // its list still the one it opened
  QStringList expected = before;
  expected.move(expected.indexOf("省行政区"), 0);
  EXPECT_EQ(mine.names(), expected);
  EXPECT_EQ(mine.config("县行政区")->style, style);
  EXPECT_EQ(mapLayerRows(temp).filter(QRegularExpression(QStringLiteral("^1\\|"))).size(), before.size());
  const QStringList rows = mapLayerRows(temp);

  EXPECT_TRUE(temp.library.refresh().ok());
  EXPECT_TRUE(other.refresh().ok());
  ASSERT_TRUE(mine.setStyle("县行政区", style));
  ASSERT_TRUE(mine.move(0, 0));
  EXPECT_FALSE(other.refresh().changed);  // nothing committed
  EXPECT_EQ(mapLayerRows(temp), rows);

  // The list grown: every row of the map once more.
  db::Connection file;
  db::Connection* writer = temp.server() ? temp.admin() : &file;
  if (!temp.server()) {
    ASSERT_TRUE(file.openFile(temp.path()).ok);
  }
  const QString table = temp.server() ? db::quoteName(temp.schema()) + QStringLiteral(".mapengine_map_layers")
                                      : QStringLiteral("mapengine_map_layers");
  ASSERT_TRUE(writer
                  ->execute(QStringLiteral("insert into %1 (id, map_id, \"position\", layer_name, config) select id + "
                                           "1000, map_id, \"position\", layer_name, config from %1")
                                .arg(table))
                  .ok);
  file.close();
  temp.reopen();
  CompoundMap reopened = openMap(temp.library, "矿业权图");
  EXPECT_EQ(reopened.names(), expected);
  ASSERT_TRUE(reopened.setVisible("县行政区", false));
  const QRegularExpression rightsMap(QStringLiteral("^1\\|"));
  EXPECT_EQ(mapLayerRows(temp).filter(rightsMap).size(), rows.filter(rightsMap).size());
}

TEST_P(CompoundMapTest, MapsOfTheLibrary) {
  StoreLibrary& temp = *store;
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

TEST_P(CompoundMapTest, MemoryMapsLiveForTheSessionOnly) {
  StoreLibrary& temp = *store;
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

TEST_P(CompoundMapTest, SelectionSetsBelongToTheControl) {
  StoreLibrary& temp = *store;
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

namespace {

/// A 100 × 100 grey image, white with a black row through its middle (row 50).
QString stripedImage(const QString& folder) {
  const QString path = folder + "/scan.tif";
  registerGdalDrivers();
  GdalDatasetPtr raster(GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.toUtf8().constData(), 100, 100, 1,
                                                                                 GDT_Byte, nullptr));
  EXPECT_TRUE(raster);
  std::vector<GByte> row(100, 255);
  for (int r = 0; r < 100; ++r) {
    std::fill(row.begin(), row.end(), r == 50 ? 0 : 255);
    EXPECT_EQ(raster->GetRasterBand(1)->RasterIO(GF_Write, 0, r, 100, 1, row.data(), 100, 1, GDT_Byte, 0, 0), CE_None);
  }
  return path;
}

// The image's corners at (110, 60), (120, 60) and (110, 20): under a cylindrical projection its
// edges follow meridians and parallels, so the fourth corner lands at (120, 20).
const std::array<MapPoint, 3> kPixels = {MapPoint{0, 0}, {100, 0}, {0, 100}};
const std::array<MapPoint, 3> kCorners = {MapPoint{110, 60}, {120, 60}, {110, 20}};

/// The latitude at which the warped image shows the black row in its middle column.
double latitudeOfTheBlackRow(const LayerConfig& config) {
  const QImage warped(config.imagePath);
  const auto& t = config.geoTransform;
  double sum = 0;
  int rows = 0;
  for (int r = 0; r < warped.height(); ++r) {
    const QColor colour = warped.pixelColor(warped.width() / 2, r);
    if (colour.alpha() == 255 && colour.lightness() < 128) {
      sum += t[3] + (r + 0.5) * t[5];
      ++rows;
    }
  }
  return rows ? sum / rows : std::nan("");
}

}  // namespace

TEST(CompoundMap, ImageWarpedFromTheProjectionsPlane) {
  // The middle row of the image lies halfway between the corners' parallels on the projection's
  // plane: at 40° on the equidistant cylinder, higher on Mercator's, lower on the equal-area one.
  struct Case {
    int code;
    double middleLatitude;
  } const cases[] = {{1001, 40.0}, {1000, 43.17}, {1002, 37.16}};
  TempLibrary temp;
  const QString image = stripedImage(temp.folder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CompoundMap map = openMap(temp.library, "矿业权图");
    const QString layer = QStringLiteral("scan%1_Image").arg(c.code);
    ASSERT_TRUE(map.addImageLayer(layer, image));
    ImageProjection projection;
    ASSERT_TRUE(projection.setup(c.code, kCorners, 10000));
    ASSERT_TRUE(map.georeference(layer, kPixels, kCorners, projection));
    const LayerConfig config = *map.config(layer);
    EXPECT_EQ(config.sourcePath, image);
    EXPECT_EQ(config.projection, projection);
    EXPECT_TRUE(config.imagePath.startsWith(temp.folder() + "/map_images/")) << config.imagePath.toStdString();
    const QImage warped(config.imagePath);
    ASSERT_FALSE(warped.isNull());
    const auto& t = config.geoTransform;
    EXPECT_NEAR(t[0], 110, 1e-6);
    EXPECT_NEAR(t[3], 60, 1e-6);
    EXPECT_NEAR(t[0] + warped.width() * t[1], 120, 1e-6);
    EXPECT_NEAR(t[3] + warped.height() * t[5], 20, 1e-6);
    for (const QPoint corner : {QPoint(0, 0), QPoint(warped.width() - 1, 0), QPoint(0, warped.height() - 1),
                                QPoint(warped.width() - 1, warped.height() - 1)})
      EXPECT_EQ(warped.pixelColor(corner), QColor(Qt::white)) << corner.x() << "," << corner.y();
    EXPECT_NEAR(latitudeOfTheBlackRow(config), c.middleLatitude, 0.4);
  }
}

TEST(CompoundMap, RefusedGeoreferencingLeavesTheLayerAsItWas) {
  TempLibrary temp;
  const QString image = stripedImage(temp.folder());
  CompoundMap map = openMap(temp.library, "矿业权图");
  ASSERT_TRUE(map.addImageLayer("scan_Image", image));
  ImageProjection projection;
  ASSERT_TRUE(projection.setup(4000, kCorners, 10000));  // Gauss-Krüger, zone 19
  ASSERT_TRUE(map.georeference("scan_Image", kPixels, kCorners, projection));
  const LayerConfig placed = *map.config("scan_Image");
  const QDir images(temp.folder() + "/map_images");
  ASSERT_EQ(images.entryList(QDir::Files).size(), 1);

  ImageProjection zeroScale, outOfRange;
  EXPECT_FALSE(zeroScale.setup(1002, kCorners, 0));
  EXPECT_FALSE(outOfRange.setup(1002, {MapPoint{110, 60}, {120, 95}, {110, 20}}, 10000));
  ImageProjection onALine;
  ASSERT_TRUE(onALine.setup(1002, {MapPoint{110, 60}, {110, 40}, {110, 20}}, 10000));
  EXPECT_FALSE(map.georeference("scan_Image", kPixels, kCorners, zeroScale));
  EXPECT_FALSE(map.georeference("scan_Image", kPixels, kCorners, outOfRange));
  EXPECT_FALSE(map.georeference("scan_Image", kPixels, onALine.points(), onALine));
  EXPECT_FALSE(map.georeference("scan_Image", {MapPoint{0, 0}, {50, 50}, {100, 100}}, kCorners, projection));
  EXPECT_EQ(*map.config("scan_Image"), placed);
  EXPECT_EQ(images.entryList(QDir::Files).size(), 1);
  EXPECT_TRUE(QFile::exists(placed.imagePath));

  // Placed again as it stands: the image is drawn from its own file, the warped copy goes.
  ASSERT_TRUE(map.georeference("scan_Image", kPixels, kCorners));
  EXPECT_EQ(map.config("scan_Image")->imagePath, image);
  EXPECT_TRUE(map.config("scan_Image")->projection.isPlane());
  EXPECT_FALSE(QFile::exists(placed.imagePath));
}

TEST(RasterImage, ReadsTheFormatsQtDoesNot) {
  TempLibrary temp;
  const QImage image = readRasterImage(stripedImage(temp.folder()));  // a TIFF
  ASSERT_EQ(image.size(), QSize(100, 100));
  EXPECT_EQ(image.pixelColor(3, 0), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(3, 50), QColor(Qt::black));
  EXPECT_TRUE(readRasterImage(temp.path()).isNull());  // a vector file
}
