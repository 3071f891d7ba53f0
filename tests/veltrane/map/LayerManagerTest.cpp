// The layer manager on the map window's map of a small library: the two lists, moving layers in and
// out of the map, deleting a library layer with its attribute table, importing a raster image, and
// the visibility while an image is placed and after 确定.
#include "MapWindowFixture.h"

#include "mapengine/AttributeDatabase.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/map/ImgTransForm.h"
#include "veltrane/map/frmMapLayerManage.h"
#include "veltrane/map/frmMapfig.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Each test drives the manager's or a placing window's widgets as a user would and then checks the
// map window's CompoundMap and the library behind it. The two hooks stand in for the file dialog
// and the placing window: one answers with chosenFile, the other records the layer it is given and
// which layers are visible at that moment. A test therefore sets chosenFile before the click and
// reads the records after it. The plain TEST cases at the end check input parsing and file names
// without a window.
class LayerManagerTest : public MapWindowFixture {
 protected:
  void SetUp() override {
    MapWindowFixture::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so without this
    // check the lines below would run on a state that was never made.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(openWindow(), nullptr);
    // The hook captures this and reads chosenFile when it is called, so a test can change the
    // answer between two clicks on the same manager.
    hooks.chooseFile = [this](QWidget*, const QString& title, const QString&) {
      titles << title;
      return chosenFile;
    };
    // Visibility has to be recorded during the call, because the manager shows the layers again
    // once the placing is done.
    hooks.georeference = [this](QWidget*, const QString& layer) {
      placed = layer;
      for (const QString& name : window->oCompoundMap().names())
        if (window->oCompoundMap().config(name)->visible) visibleWhilePlacing << name;
    };
  }
  static QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // The last name ends up as the current item, which the tests hand to itemClicked. A failed
  // ASSERT leaves only this helper, not the test that called it.
  static void select(QListWidget* list, const QStringList& names) {
    list->clearSelection();
    for (const QString& name : names) {
      const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
      ASSERT_FALSE(found.isEmpty()) << name.toStdString();
      found.first()->setSelected(true);
      list->setCurrentItem(found.first());
    }
  }
  /// A small BMP image in the test's folder.
  QString image(const QString& name) {
    const QString path = dir.filePath(name);
    // The control points of the placing tests rely on this size, 20 pixels across and 10 down. The
    // single colour lets a warped copy be checked at one pixel.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(picture.save(path, "BMP"));
    return path;
  }

  mapwindow::frmMapLayerManage::Hooks hooks;
  QString chosenFile;
  QStringList titles;
  QString placed;
  QStringList visibleWhilePlacing;
  QTemporaryDir dir;
};

TEST_P(LayerManagerTest, LayersMoveBetweenTheListsAndTheReservedOnesNeverShow) {
  // The reserved layer is really created in the library, so its absence from the list shows that
  // it is filtered out and not merely missing.
  ASSERT_EQ(state->oSpaDB.createLayer("当前项目", mapengine::EntityType::Area, 1), mapengine::MapError::None);
  ASSERT_EQ(state->oSpaDB.createLayer("新图层", mapengine::EntityType::Area, 1), mapengine::MapError::None);
  mapwindow::frmMapLayerManage manager(state->mapContext, hooks);
  const QStringList left = texts(manager.addMaplayers());
  EXPECT_TRUE(left.contains("新图层"));
  EXPECT_FALSE(left.contains("当前项目"));
  EXPECT_FALSE(left.contains("申请"));
  // The two lists must not overlap: a layer already in the map is not offered for adding.
  for (const QString& shown : texts(manager.oldMaplayers())) EXPECT_FALSE(left.contains(shown));
  EXPECT_FALSE(manager.Command2(1)->isEnabled());
  EXPECT_FALSE(manager.Command3(1)->isEnabled());

  select(manager.addMaplayers(), {"新图层"});
  manager.Command1(0)->click();
  EXPECT_TRUE(texts(manager.oldMaplayers()).contains("新图层"));
  EXPECT_FALSE(texts(manager.addMaplayers()).contains("新图层"));
  // The list alone could change without the map, so the map is asked too: position() is 0 or more
  // for a layer it holds and negative for one it does not.
  EXPECT_GE(window->oCompoundMap().position("新图层"), 0);
  select(manager.oldMaplayers(), {"新图层"});
  manager.Command1(1)->click();
  EXPECT_TRUE(texts(manager.addMaplayers()).contains("新图层"));
  EXPECT_LT(window->oCompoundMap().position("新图层"), 0);
}

TEST_P(LayerManagerTest, DeletingALayerTakesItsTableAlong) {
  // One layer gets an attribute table and the other none, so a single click covers the deletion
  // with and without a table to drop.
  ASSERT_EQ(state->oSpaDB.createLayer("删除层", mapengine::EntityType::Area, 1), mapengine::MapError::None);
  ASSERT_EQ(state->oSpaDB.createLayer("无表层", mapengine::EntityType::Area, 1), mapengine::MapError::None);
  mapengine::AttributeDatabase attributes;
  ASSERT_EQ(attributes.open(state->oSpaDB.attributeDatabasePath()), mapengine::MapError::None);
  ASSERT_EQ(attributes.createLayerTable("删除层表"), mapengine::MapError::None);
  // The test's own handle is closed while the manager works and opened again afterwards, so the
  // later hasTable checks read the state after the deletion.
  attributes.close();
  ASSERT_EQ(state->oSpaDB.layer("删除层").bindAttributeTable({}, "删除层表"), mapengine::MapError::None);
  mapwindow::frmMapLayerManage manager(state->mapContext, hooks);
  EXPECT_EQ(manager.manager().layerTable("删除层"), "删除层表");
  select(manager.addMaplayers(), {"删除层", "无表层"});
  // Selecting from code does not raise itemClicked, which only a mouse click does, so the signal
  // is emitted by hand before the button's state is checked.
  emit manager.addMaplayers()->itemClicked(manager.addMaplayers()->currentItem());
  ASSERT_TRUE(manager.Command2(1)->isEnabled());
  manager.Command2(1)->click();
  EXPECT_FALSE(state->oSpaDB.layer("删除层").isValid());
  EXPECT_FALSE(state->oSpaDB.layer("无表层").isValid());
  ASSERT_EQ(attributes.open(state->oSpaDB.attributeDatabasePath()), mapengine::MapError::None);
  EXPECT_FALSE(attributes.hasTable("删除层表"));
  // Only the bound table may go; a table that belongs to neither deleted layer has to survive.
  EXPECT_TRUE(attributes.hasTable("采矿申请登记"));
  EXPECT_FALSE(texts(manager.addMaplayers()).contains("删除层"));
  EXPECT_TRUE(messages.texts().isEmpty());  // nothing is asked or said
}

TEST_P(LayerManagerTest, AnImportedImageIsPlacedWithOnlyImagesShowing) {
  mapwindow::frmMapLayerManage manager(state->mapContext, hooks);
  manager.Command3(0)->click();  // the dialog cancelled
  EXPECT_EQ(messages.texts().last(), "没有此文件！");
  // No file of this name is written, so a path is chosen but the import itself fails, with a
  // different message from that of a cancelled dialog.
  chosenFile = dir.filePath("broken.tif");
  manager.Command3(0)->click();
  EXPECT_EQ(messages.texts().last(), "图象转入失败！");

  chosenFile = image("sheet1.bmp");
  manager.Command3(0)->click();
  EXPECT_EQ(titles.last(), "选择位图");
  // The layer is named after the file without folder and extension, plus _Image: sheet1.bmp
  // becomes sheet1_Image.
  ASSERT_TRUE(texts(manager.oldMaplayers()).contains("sheet1_Image"));
  EXPECT_TRUE(window->oCompoundMap().config("sheet1_Image")->image);

  // The entry at position 1 is not the image just imported; the refusal further down depends on
  // that.
  const QString vector = window->oCompoundMap().at(1)->name;
  ASSERT_TRUE(window->oCompoundMap().setVisible(vector, false));
  select(manager.oldMaplayers(), {"sheet1_Image"});
  emit manager.oldMaplayers()->itemClicked(manager.oldMaplayers()->currentItem());
  EXPECT_TRUE(manager.Command3(1)->isEnabled());
  manager.Command3(1)->click();
  EXPECT_EQ(placed, "sheet1_Image");
  // The hook ran inside the click on Command3(1), so this is the state during the placing: every
  // other layer of the map was hidden.
  EXPECT_EQ(visibleWhilePlacing, QStringList{"sheet1_Image"});
  EXPECT_TRUE(window->oCompoundMap().config(vector)->visible);  // shown again, also when hidden before

  // A vector layer clicked next: the button stays enabled and refuses.
  select(manager.oldMaplayers(), {vector});
  emit manager.oldMaplayers()->itemClicked(manager.oldMaplayers()->currentItem());
  EXPECT_TRUE(manager.Command3(1)->isEnabled());
  manager.Command3(1)->click();
  EXPECT_EQ(messages.texts().last(), "该图层不是图象！");

  // With the image hidden first, the check after the confirm button cannot pass just because
  // everything was visible already.
  ASSERT_TRUE(window->oCompoundMap().setVisible("sheet1_Image", false));
  manager.oCmdOver(0)->click();
  for (const QString& name : window->oCompoundMap().names())
    EXPECT_TRUE(window->oCompoundMap().config(name)->visible) << name.toStdString();
}

TEST_P(LayerManagerTest, DisplaySettingsChangeAtOnceAndTheOrderOnConfirm) {
  mapengine::CompoundMap& map = window->oCompoundMap();
  // A copy of the names, since map refers to the live map, whose order changes on confirm.
  const QStringList before = map.names();
  // The first layer is later moved down two places, to index 2, which needs at least three layers.
  ASSERT_GE(before.size(), 3);
  mapwindow::frmMapfig settings(state->mapContext);
  // isHidden() is used because the window is never shown: isVisible() would be false for its
  // widgets whatever the code had set.
  EXPECT_TRUE(settings.Check1()->isHidden());
  EXPECT_FALSE(settings.oCmdup()->isEnabled());
  settings.clickLayer(0);
  EXPECT_FALSE(settings.Check1()->isHidden());
  settings.oCmdup()->click();  // the top entry stays
  EXPECT_EQ(settings.oldMaplayers()->currentRow(), 0);
  settings.Check1()->setChecked(!settings.Check1()->isChecked());
  // The map follows the check box at once, without the confirm button.
  EXPECT_EQ(map.config(before[0])->visible, settings.Check1()->isChecked());
  settings.Text1()->setText("abc");
  settings.Text2()->setText(" 500");
  // Text that is no number counts as 0, and a leading blank is tolerated: "abc" gives a maxScale
  // of 0 and " 500" a minScale of 500.
  settings.storeScales();
  EXPECT_EQ(map.config(before[0])->maxScale, 0);
  EXPECT_EQ(map.config(before[0])->minScale, 500);
  settings.oCmdDown()->click();
  settings.oCmdDown()->click();
  EXPECT_EQ(map.names(), before);  // only the list has changed so far
  settings.oCmdOK()->click();
  QStringList expected = before;
  // Two steps down take the first entry to index 2, so a, b, c becomes b, c, a.
  expected.move(0, 2);
  QStringList after;  // the temporary layers renewed on confirm aside
  for (const QString& name : map.names())
    if (before.contains(name)) after << name;
  EXPECT_EQ(after, expected);
}

TEST_P(LayerManagerTest, ThreeControlPointsPlaceTheImageExactly) {
  mapengine::CompoundMap& map = window->oCompoundMap();
  ASSERT_TRUE(map.addImageLayer("sheet1_Image", image("sheet1.bmp")));
  int wholeMap = 0;
  // Stands in for picking a point on the map and always answers (5, 7); the last lines of the test
  // look for these two numbers in the boxes.
  const auto captured = [](QWidget*) { return std::optional<mapengine::MapPoint>({5, 7}); };
  mapwindow::ImgTransForm form(*window->canvas(), {captured, [&] { ++wholeMap; }, {}});
  form.SetThisLayer("sheet1_Image");
  EXPECT_EQ(form.ProjectionMethod()->currentData().toInt(), 1002);
  // Each row is one control point: image x, image y, then map x and map y. Twenty pixels span
  // 117.0 to 117.2 and ten rows run from 39.1 down to 39.0, so a pixel is 0.01 wide and -0.01
  // high.
  const double values[3][4] = {{0, 0, 117.0, 39.1}, {20, 0, 117.2, 39.1}, {0, 10, 117.0, 39.0}};
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 4; ++f) form.box(k, f)->setText(QString::number(values[k][f]));
  // One empty box out of twelve is enough for a refusal, and its message differs from that of
  // points which can be read but not used.
  form.box(2, 3)->clear();
  form.cmdOK()->click();
  EXPECT_EQ(messages.texts().last(), "MSG_Transform_InputValidValue");
  form.ProjectionMethod()->setCurrentText("无投影");  // the map coordinates as they stand
  // Three points on a line are refused; the window keeps the values for a correction.
  form.box(2, 0)->setText("40");
  form.box(2, 1)->setText("0");
  form.box(2, 3)->setText("39.1");
  form.cmdOK()->click();
  EXPECT_EQ(messages.texts().last(), "MSG_Transform_Fail");
  form.box(2, 0)->setText("0");
  form.box(2, 1)->setText("10");
  form.box(2, 3)->setText("39.0");
  // Hidden beforehand so that the later check shows that placing makes the layer visible again.
  ASSERT_TRUE(map.setVisible(map.at(1)->name, false));
  form.cmdOK()->click();
  const std::array<double, 6> t = map.config("sheet1_Image")->geoTransform;
  // t[0] and t[3] are the map position of the image's top left corner, t[1] and t[5] the pixel
  // size, and t[2] and t[4] the rotation terms, which are zero for this upright image.
  EXPECT_NEAR(t[0], 117.0, 1e-9);
  EXPECT_NEAR(t[1], 0.01, 1e-9);
  EXPECT_NEAR(t[3], 39.1, 1e-9);
  EXPECT_NEAR(t[5], -0.01, 1e-9);
  EXPECT_NEAR(t[2], 0, 1e-9);
  EXPECT_NEAR(t[4], 0, 1e-9);
  EXPECT_TRUE(map.config(map.at(1)->name)->visible);
  // The two refused attempts must not have called the callback; only the successful placing did.
  EXPECT_EQ(wholeMap, 1);

  form.cmdSelect(1)->click();  // a captured point fills the image position of its control point
  EXPECT_EQ(form.box(1, 0)->text(), "5");
  EXPECT_EQ(form.box(1, 1)->text(), "7");
}

TEST_P(LayerManagerTest, TheProjectionAndTheScaleTakePartInThePlacing) {
  mapengine::CompoundMap& map = window->oCompoundMap();
  ASSERT_TRUE(map.addImageLayer("sheet1_Image", image("sheet1.bmp")));
  // A copy by value, so that after each refused scale the whole configuration can be compared with
  // it.
  const mapengine::LayerConfig before = *map.config("sheet1_Image");
  std::vector<std::pair<int, int>> projections;  // mode and code, in the order set
  int wholeMap = 0;
  mapwindow::ImgTransForm form(
      *window->canvas(), {{}, [&] { ++wholeMap; }, [&](int mode, int code) { projections.emplace_back(mode, code); }});
  form.SetThisLayer("sheet1_Image");
  const double values[3][4] = {{0, 0, 117.0, 39.1}, {20, 0, 117.2, 39.1}, {0, 10, 117.0, 39.0}};
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 4; ++f) form.box(k, f)->setText(QString::number(values[k][f]));
  form.ProjectionMethod()->setCurrentText("等角圆柱");
  for (const char* scale : {"0", "-5"}) {  // a scale that sets up no projection places nothing
    form.txtScale()->setText(scale);
    form.cmdOK()->click();
    EXPECT_EQ(messages.texts().last(), "MSG_Transform_Fail") << scale;
    EXPECT_EQ(*map.config("sheet1_Image"), before) << scale;
  }
  // A refusal leaves the map alone as well: neither its projection nor its extent has been
  // touched.
  EXPECT_TRUE(projections.empty());
  EXPECT_EQ(wholeMap, 0);

  form.txtScale()->setText("50000");
  form.cmdOK()->click();
  const mapengine::LayerConfig placed = *map.config("sheet1_Image");
  EXPECT_EQ(placed.projection.code(), 1000);
  EXPECT_EQ(placed.projection.scale(), 50000);
  // The layer now shows the warped file, while sourcePath keeps the image it was made from.
  EXPECT_EQ(placed.sourcePath, before.imagePath);
  const QImage warped(placed.imagePath);  // the Mercator plane warped to longitude and latitude
  ASSERT_FALSE(warped.isNull());
  const auto& t = placed.geoTransform;
  EXPECT_NEAR(t[0], 117.0, 1e-6);
  EXPECT_NEAR(t[3], 39.1, 1e-6);
  // The far edges are worked out from the warped image's own width and height, because warping
  // need not keep the 20 by 10 pixels.
  EXPECT_NEAR(t[0] + warped.width() * t[1], 117.2, 1e-6);
  EXPECT_NEAR(t[3] + warped.height() * t[5], 39.0, 1e-6);
  EXPECT_EQ(warped.pixelColor(warped.width() / 2, warped.height() / 2), QColor(Qt::red));
  // The map takes the image's projection, then shows the whole map in the equal-area cylindrical one.
  EXPECT_EQ(projections, (std::vector<std::pair<int, int>>{{2, 1000}, {1, 1002}}));
  EXPECT_EQ(wholeMap, 1);
}

TEST(ImageTransformInput, EveryProjectionOfTheListSetsUp) {
  // Four values for each control point: (0,0) lies at 116, 40, (20,0) at 117, 40 and (0,10) at
  // 116, 39. The points are not on one line, so only the projection is under test.
  QStringList boxes = {"0", "0", "116", "40", "20", "0", "117", "40", "0", "10", "116", "39"};
  for (const mapwindow::ProjectionChoice& choice : mapwindow::ImageTransform::projections()) {
    const std::optional<mapwindow::ImageTransformInput> input =
        mapwindow::ImageTransform::read(boxes, choice.text, "10000");
    ASSERT_TRUE(input);
    mapengine::ImageProjection projection;
    EXPECT_TRUE(mapwindow::ImageTransform::setUp(projection, *input)) << choice.code;
    EXPECT_EQ(projection.code(), choice.code);
  }
}

TEST(ImageTransformInput, ScaleAndProjection) {
  QStringList boxes;
  // The image points (0,1), (4,5) and (8,9) lie on one line, yet read() takes them: it parses the
  // boxes and leaves the geometry to the later steps.
  for (int i = 0; i < 12; ++i) boxes << QString::number(i);
  // Halves go to the even neighbour: 2500.5 becomes 2500 and, on the next line, 2501.5 becomes
  // 2502.
  EXPECT_EQ(mapwindow::ImageTransform::read(boxes, "等面积圆柱", "2500.5")->scale, 2500);
  EXPECT_EQ(mapwindow::ImageTransform::read(boxes, "等面积圆柱", "2501.5")->scale, 2502);
  EXPECT_EQ(mapwindow::ImageTransform::read(boxes, "高斯-克吕格", "1")->projection, 4000);
  // 3000000000 is above 2147483647, the largest 32-bit integer, and is refused rather than
  // wrapped.
  EXPECT_FALSE(mapwindow::ImageTransform::read(boxes, "等面积圆柱", "3000000000"));
  EXPECT_FALSE(mapwindow::ImageTransform::read(boxes, "", "1"));
  boxes[5] = "x";
  EXPECT_FALSE(mapwindow::ImageTransform::read(boxes, "等面积圆柱", "1"));
}

TEST(LayerManagerNames, FileBaseNames) {
  EXPECT_EQ(mapwindow::LayerManager::GetFileBaseName("D:\\图件\\sheet1.tif"), "sheet1");
  // Outer blanks are dropped, and the dot in the folder a.b is not taken for the start of the
  // extension.
  EXPECT_EQ(mapwindow::LayerManager::GetFileBaseName(" /tmp/a.b/map.bmp "), "map");
  EXPECT_EQ(mapwindow::LayerManager::GetFileBaseName("x.jpg"), "x");
}

// TEST_P cases run only for the parameters given here, so each fixture test runs once for every
// engine that bothEngines() yields.
INSTANTIATE_TEST_SUITE_P(Engines, LayerManagerTest, bothEngines(), engineParamName);

}  // namespace
