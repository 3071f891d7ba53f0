/*
 * Checks how a printout's legend is planned from the preview's layers and then drawn into a second
 * map. The plan tests pass hand-made layer lists to the planning step alone and compare positions,
 * texts and extents, so they need no library. The library tests run once for each kind of store,
 * on a fixture whose memory map holds two layers. There the legend map is first opened by
 * openSampleMap, and Make_Legend then fills it from the preview. Make_SubjectAnno works on the
 * preview itself and needs no legend map.
 */
#include "veltrane/mapprint/SheetLegend.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "tests/mapengine/StoreFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace mapprint {
namespace {

using mapengine::EntityType;

// Builds a source that qualifies for the legend, in the library and not kept out of legends, so
// that a case changes just the flag it is about. The title differs from the name by 层, which lets
// the test tell an entry's text from its layer.
LegendSource layer(const QString& name, EntityType kind, bool shown = true) {
  return {name, shown, true, false, kind, name + QStringLiteral("层"), {}};
}

// Entries stand 1000 apart from y = 1000, the title comes 1500 above the topmost and the view ends
// 1500 above the title: three entries give 3000, 4500 and 6000. The left edge agrees with 4000 -
// 32 × (31 - entries), so three entries give 4000 - 32 × 28 = 3104 and none gives 3008. Entries
// set the edge, not sample layers: two samples with one entry still give 3040.
TEST(SheetLegend, EntriesRunFromTheLastShownLayerUpAndTheViewWidensWithThem) {
  struct Case {
    const char* what;
    std::vector<LegendSource> preview;
    std::vector<QString> entries;  // bottom up
    size_t samples;
    mapengine::MapPoint title;
    mapengine::MapRect view;
  };
  LegendSource image = layer(QStringLiteral("影像"), EntityType::None);
  image.inLibrary = false;
  LegendSource kept = layer(QStringLiteral("注记"), EntityType::Point);
  // This flag is stronger than switching a layer off: a layer switched off keeps its sample layer,
  // while this one gets neither sample nor entry. The last case therefore counts one sample for
  // three sources.
  kept.hidden = true;
  const Case cases[] = {
      {"point, line, area",
       {layer("点", EntityType::Point), layer("线", EntityType::Line), layer("面", EntityType::Area)},
       {"面", "线", "点"},
       3,
       {1500, 4500},
       {3104, 0, 5000, 6000, false}},
      {"nothing shown", {layer("点", EntityType::Point, false)}, {}, 1, {1500, 1500}, {3008, 0, 5000, 3000, false}},
      {"a hidden layer keeps its sample layer but gets no entry",
       {layer("点", EntityType::Point), layer("线", EntityType::Line, false)},
       {"点"},
       2,
       {1500, 2500},
       {3040, 0, 5000, 4000, false}},
      {"no library layer, kept out of legends",
       {image, kept, layer("面", EntityType::Area)},
       {"面"},
       1,
       {1500, 2500},
       {3040, 0, 5000, 4000, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LegendPlan plan = SheetLegend::plan(c.preview);
    // Stops on a mismatch, because the loop below indexes the plan's entries by the expected
    // count.
    ASSERT_EQ(plan.entries.size(), c.entries.size());
    for (size_t k = 0; k < c.entries.size(); ++k) {
      EXPECT_EQ(plan.entries[k].layer, c.entries[k]);
      EXPECT_EQ(plan.entries[k].y, 1000.0 * double(k + 1));
      EXPECT_EQ(plan.entries[k].text, c.entries[k] + QStringLiteral("层"));
    }
    EXPECT_EQ(plan.sampleLayers.size(), c.samples);
    EXPECT_EQ(plan.titleAt.x, c.title.x);
    EXPECT_EQ(plan.titleAt.y, c.title.y);
    EXPECT_EQ(plan.view.minX, c.view.minX);
    EXPECT_EQ(plan.view.minY, c.view.minY);
    EXPECT_EQ(plan.view.maxX, c.view.maxX);
    EXPECT_EQ(plan.view.maxY, c.view.maxY);
  }
}

// Layers 0 to 30 stay and 31 to 39 are dropped, so the bottom entry is 30 and the top one 0. With
// 31 entries the left edge reaches 4000 - 32 × 0 = 4000.
TEST(SheetLegend, OnlyTheFirstThirtyOneLayersCount) {
  std::vector<LegendSource> preview;
  for (int i = 0; i < 40; ++i) preview.push_back(layer(QString::number(i), EntityType::Area));
  const LegendPlan plan = SheetLegend::plan(preview);
  ASSERT_EQ(plan.entries.size(), 31u);
  EXPECT_EQ(plan.entries.front().layer, QStringLiteral("30"));
  EXPECT_EQ(plan.entries.back().layer, QStringLiteral("0"));
  EXPECT_EQ(plan.view.minX, 4000);
}

// The legend of a printout, on a library file or on a server library opened by a clerk of an office.
class SheetLegendLibrary : public ::testing::TestWithParam<mapengine::test::Store> {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests can rely on
  // an open preview holding both layers.
  void SetUp() override {
    store = std::make_unique<mapengine::test::StoreLibrary>(GetParam());
    if (!store->skipReason().isEmpty()) GTEST_SKIP() << store->skipReason().toStdString();
    ASSERT_EQ(library().createCompoundMap(QStringLiteral("打印"), mapengine::LayerStorage::Memory),
              mapengine::MapError::None);
    // The map is opened by the name it was just created under, and only once attaching to the
    // library has succeeded.
    ASSERT_TRUE(preview.attach(library().handle()) && preview.open(QStringLiteral("打印")));
    for (const char* name : {"采矿申请登记", "县行政区"}) ASSERT_TRUE(preview.create(QString::fromUtf8(name)));
  }

  // Declared before the maps and so destroyed after them: the preview is attached to this
  // library's handle.
  std::unique_ptr<mapengine::test::StoreLibrary> store;
  mapengine::MapLibrary& library() { return store->library; }

  mapengine::CompoundMap preview;
  mapengine::CompoundMap legend;
};

TEST_P(SheetLegendLibrary, TheLegendIsDrawnInMemoryLayersOfTheSampleMap) {
  ASSERT_TRUE(preview.setVisible(QStringLiteral("县行政区"), false));
  ASSERT_TRUE(SheetLegend::openSampleMap(library(), legend));
  const std::optional<mapengine::MapRect> view = SheetLegend::Make_Legend(library(), preview, legend);
  ASSERT_TRUE(view);
  // One shown layer leaves 31 - 1 = 30 steps of 32, which puts the left edge at 3040.
  EXPECT_EQ(view->minX, 4000 - 32 * 30);
  EXPECT_EQ(view->maxX, 5000);
  EXPECT_EQ(view->maxY, 4000);  // one entry at 1000: the title 1500 above it, the view 1500 above that
  // The switched-off layer is missing from the legend map, and its sample in the library has no
  // entity.
  EXPECT_EQ(legend.names(), QStringList({"AnnoPointLayer", "Leg采矿申请登记"}));
  const mapengine::MapLayer sample = library().layer(QStringLiteral("Leg采矿申请登记"));
  ASSERT_TRUE(sample.isValid());
  EXPECT_EQ(sample.storage(), mapengine::LayerStorage::Memory);
  EXPECT_EQ(sample.entityCount(), 1);
  EXPECT_EQ(library().layer(QStringLiteral("Leg县行政区")).entityCount(), 0);
  const mapengine::AnnotationStyle texts =
      legend.config(QStringLiteral("AnnoPointLayer"))->annotations.value("LegendAnno");
  EXPECT_EQ(texts.fontName, QStringLiteral("Times New Roman"));
  // Both lists are sorted, since the order of the labels depends on entity numbers that the test
  // does not fix.
  QStringList labels = texts.texts.values();
  labels.sort();
  QStringList expected{library().layer(schema::kRegisterTable).title(), SheetLegend::kTitle};
  expected.sort();
  EXPECT_EQ(labels, expected);
  // A second build starts from scratch.
  ASSERT_TRUE(SheetLegend::Make_Legend(library(), preview, legend));
  // A build that added to the first one would give 2 and 4. The two annotation points carry the
  // title and the single entry.
  EXPECT_EQ(library().layer(QStringLiteral("Leg采矿申请登记")).entityCount(), 1);
  EXPECT_EQ(library().layer(QStringLiteral("AnnoPointLayer")).entityCount(), 2);
}

TEST_P(SheetLegendLibrary, EveryPickRelabelsAllListedFiguresOfTheLayer) {
  // Each row pairs a label with the number of the figure it belongs to, so figure 41 is labelled
  // 1. An empty number is filed under 0, which rows 4 and 5 share; the test asks only that this
  // key exists.
  const QList<QPair<QString, QString>> rows{{"1", "41"}, {"2", "42"}, {"3", "43"}, {"4", ""}, {"5", ""}};
  ASSERT_TRUE(SheetLegend::Make_SubjectAnno(preview, schema::kRegisterTable, rows));
  const mapengine::AnnotationStyle numbers =
      preview.config(schema::kRegisterTable)->annotations.value(QStringLiteral("SubjectAnno"));
  EXPECT_EQ(numbers.colour, QColor(255, 0, 0));
  EXPECT_EQ(numbers.size1, 3.6);
  EXPECT_EQ(numbers.texts.value(41), QStringLiteral("1"));
  EXPECT_EQ(numbers.texts.value(43), QStringLiteral("3"));
  EXPECT_TRUE(numbers.texts.contains(0));
  EXPECT_FALSE(SheetLegend::Make_SubjectAnno(preview, QStringLiteral("没有"), rows));
}

INSTANTIATE_TEST_SUITE_P(Stores, SheetLegendLibrary,
                         ::testing::Values(mapengine::test::Store::File, mapengine::test::Store::Server),
                         mapengine::test::storeName);

}  // namespace
}  // namespace mapprint
