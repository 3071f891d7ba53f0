// The engine's main cases on both stores, the GeoPackage file and a schema of the server: making and
// opening, layers, simple and compound entities, templates, compound maps, spatial queries, a clerk
// seeing another's commit, and the unit of work writing the register, figures and rows together.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SqlQuote.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "support/Reads.h"

namespace mapengine {
namespace {

using test::Store;
using test::StoreTest;

const QString kLayer = QStringLiteral("采矿申请登记");

TEST_P(StoreTest, EmptyLibraryHoldsTheLayersMapsAndTemplates) {
  EXPECT_EQ(library().layerCount(), 8);
  for (const QString& name : EmptyLibrary::registrationLayers() + EmptyLibrary::districtLayers())
    EXPECT_TRUE(library().layer(name).isValid()) << name.toStdString();
  EXPECT_EQ(library().layer(kLayer).attributeTable(), kLayer);
  EXPECT_EQ(library().layer(EmptyLibrary::planeTemplateLayer()).projType(), ProjType::GaussPlane);
  EXPECT_EQ(library().compoundMapNames(), (QStringList{EmptyLibrary::rightsMap(), EmptyLibrary::projectMap()}));
  EXPECT_EQ(library().templates().size(), 12);
  CompoundMap rights;
  ASSERT_TRUE(rights.attach(library().handle()) && rights.open(EmptyLibrary::rightsMap()));
  EXPECT_EQ(rights.count(), 9);
  EXPECT_EQ(library().isOnServer(), GetParam() == Store::Server);
  EXPECT_EQ(library().attributeDatabasePath().isEmpty(), GetParam() == Store::Server);
  EXPECT_EQ(library().schema().isEmpty(), GetParam() == Store::File);
  EXPECT_TRUE(store->attributeOids(QStringLiteral("重叠信息")).isEmpty());
}

TEST_P(StoreTest, ALibraryIsNotMadeTwiceAndOnlyALibraryOpens) {
  if (GetParam() == Store::File) {
    EXPECT_EQ(MapLibrary::createEmpty(store->location().path), MapError::AlreadyExists);
    return;
  }
  db::Connection& server = *store->server();
  EXPECT_EQ(MapLibrary::createEmptyOnServer(server, store->location().schema), MapError::AlreadyExists);
  MapLibrary other;
  EXPECT_EQ(other.openOnServer(server, QStringLiteral("no_such_schema")), MapError::NotALibrary);
  EXPECT_EQ(other.openOnServer(server, QStringLiteral("bad\"name")), MapError::NotALibrary);
  EXPECT_EQ(other.open(store->location(), nullptr), MapError::NotOpen);
  EXPECT_TRUE(library().isOpen());
}

TEST_P(StoreTest, LayersAndTheirSettingsPersist) {
  ASSERT_EQ(library().createLayer(QStringLiteral("图层甲"), EntityType::Area, 10000), MapError::None);
  EXPECT_EQ(library().createLayer(QStringLiteral("图层甲"), EntityType::Line, 1), MapError::AlreadyExists);
  EXPECT_EQ(library().createLayer(QStringLiteral("mapengine_x"), EntityType::Line, 1), MapError::InvalidName);
  ASSERT_EQ(library().createLayer(QStringLiteral("临时"), EntityType::Area, 1, LayerStorage::Memory), MapError::None);
  ASSERT_EQ(library().layer(QStringLiteral("图层甲")).setTitle(QStringLiteral("标题")), MapError::None);
  ASSERT_EQ(library().createLayer(QStringLiteral("图层乙"), EntityType::Point, 500), MapError::None);
  ASSERT_EQ(library().deleteLayer(QStringLiteral("图层乙")), MapError::None);
  store->reopen();
  const MapLayer layer = library().layer(QStringLiteral("图层甲"));
  ASSERT_TRUE(layer.isValid());
  EXPECT_EQ(layer.title(), QStringLiteral("标题"));
  EXPECT_EQ(layer.mapScale(), 10000);
  EXPECT_FALSE(library().layer(QStringLiteral("图层乙")).isValid());
  EXPECT_FALSE(library().layer(QStringLiteral("临时")).isValid());
  EXPECT_EQ(library().layerCount(), 9);
}

TEST_P(StoreTest, SimpleAndCompoundEntitiesPersist) {
  MapLayer layer = library().layer(kLayer);
  const qint64 a = test::addSquare(layer, 117.0, 39.0, 0.01);
  const qint64 b = test::addSquare(layer, 117.1, 39.0, 0.01);
  const qint64 point = layer.addPoint({117.05, 39.05}, QStringLiteral("井口")).first();
  ASSERT_GT(a, 0);
  ASSERT_GT(point, b);
  const AddResult compound = layer.createCompound(OidList{a, b});
  ASSERT_TRUE(compound.ok()) << describe(compound.error).toStdString();
  const qint64 tpl = library().createLayerTemplate(QStringLiteral("样式"), EntityType::Area);
  ASSERT_GT(tpl, 0);
  ASSERT_EQ(library().setEntityTemplate(point, tpl + 1), MapError::None);
  store->reopen();
  const MapEntity whole = library().entity(compound.first());
  EXPECT_TRUE(whole.isCompound());
  EXPECT_EQ(whole.members(), (OidList{a, b}));
  EXPECT_EQ(whole.figure().polygons.size(), 2u);
  EXPECT_EQ(library().entity(a).figure(), test::squareArea(117.0, 39.0, 0.01));
  EXPECT_EQ(library().entity(point).text(), QStringLiteral("井口"));
  EXPECT_EQ(library().entity(point).templateId(), tpl + 1);
  EXPECT_EQ(library().templateByName(QStringLiteral("样式_Line")).id, tpl + 2);
  ASSERT_EQ(library().deleteEntity(compound.first()), MapError::None);
  store->reopen();
  EXPECT_FALSE(library().entity(a).isValid());
  EXPECT_TRUE(library().entity(point).isValid());
  // OIDs are never given again.
  EXPECT_GT(test::addSquare(library().layer(kLayer), 117.2, 39.0, 0.01), compound.first());
}

TEST_P(StoreTest, CompoundMapsAndTheirConfigurationsPersist) {
  ASSERT_EQ(library().createCompoundMap(QStringLiteral("新图")), MapError::None);
  {
    CompoundMap map;
    ASSERT_TRUE(map.attach(library().handle()) && map.open(QStringLiteral("新图")));
    ASSERT_TRUE(map.create(kLayer));
    ASSERT_TRUE(map.create(QStringLiteral("县行政区")));
    ASSERT_TRUE(map.setVisible(kLayer, false));
  }
  ASSERT_EQ(library().deleteCompoundMap(EmptyLibrary::projectMap()), MapError::None);
  store->reopen();
  EXPECT_EQ(library().compoundMapNames(), (QStringList{EmptyLibrary::rightsMap(), QStringLiteral("新图")}));
  CompoundMap map;
  ASSERT_TRUE(map.attach(library().handle()) && map.open(QStringLiteral("新图")));
  EXPECT_EQ(map.names(), (QStringList{QStringLiteral("县行政区"), kLayer}));  // a new layer goes on top
  EXPECT_FALSE(map.config(kLayer)->visible);
}

TEST_P(StoreTest, SpatialQueriesFindTheFiguresOfARectangle) {
  MapLayer layer = library().layer(kLayer);
  QList<qint64> inside;
  for (int i = 0; i < 20; ++i) {
    const qint64 oid = test::addSquare(layer, 110.0 + i * 0.5, 30.0, 0.1);
    if (i >= 4 && i < 8) inside << oid;
  }
  const std::map<qint64, Figure> found = layer.figuresIn({112.05, 29.0, 113.9, 31.0, false});
  QList<qint64> oids;
  for (const auto& [oid, figure] : found) oids << oid;
  EXPECT_EQ(oids, inside);
  EXPECT_EQ(layer.entityAt({112.55, 30.05}), inside[1]);
  EXPECT_EQ(layer.selectInArea(test::squareArea(111.95, 29.95, 1.1)).count(), 3);
  store->reopen();
  EXPECT_EQ(library().layer(kLayer).figuresIn({112.05, 29.0, 113.9, 31.0, false}).size(), 4u);
}

TEST_P(StoreTest, AClerkSeesWhatAnotherCommittedAtRefresh) {
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None) << other.lastErrorMessage().toStdString();
  const qint64 oid = test::addSquare(other.layer(kLayer), 117.0, 39.0, 0.01);
  ASSERT_GT(oid, 0);
  ASSERT_EQ(other.createLayer(QStringLiteral("新图层"), EntityType::Area, 1), MapError::None);
  EXPECT_FALSE(library().entity(oid).isValid());  // what a clerk reads between refreshes is what it last saw
  library().refresh();
  EXPECT_TRUE(library().entity(oid).isValid());
  EXPECT_TRUE(library().layer(QStringLiteral("新图层")).isValid());
  // Both write on: OIDs stay unique across clerks.
  const qint64 mine = test::addSquare(library().layer(kLayer), 117.1, 39.0, 0.01);
  const qint64 theirs = test::addSquare(other.layer(kLayer), 117.2, 39.0, 0.01);
  EXPECT_GT(mine, oid);
  EXPECT_GT(theirs, mine);
  other.refresh();
  EXPECT_EQ(other.layer(kLayer).entityCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Store::File, Store::Server), test::storeName);

// --- the unit of work ---

class StoreUnitTest : public StoreTest {
 protected:
  qint64 addCase(UnitOfWork& unit, const QString& key) {
    const qint64 oid = test::addSquare(library().layer(kLayer), 117.3, 39.5, 0.01);
    unit.insertRows(kLayer, {{oid, key}});
    return oid;
  }
  QSet<qint64> figures() {
    QSet<qint64> oids;
    for (qint64 oid : library().layer(kLayer).entitiesOfType(EntityType::None)) oids.insert(oid);
    return oids;
  }
  db::DbResult setCaseState(int state) {
    return store->registerDb().execute(
        QStringLiteral("update %1 set 状态 = %2 where 申请序号 = 1").arg(store->caseTable()).arg(state));
  }
};

TEST_P(StoreUnitTest, TheRegisterFiguresAndRowsCommitTogether) {
  qint64 oid = 0;
  {
    UnitOfWork unit(library(), &store->registerDb(), {}, QStringLiteral("案件1"));
    ASSERT_TRUE(unit.started()) << unit.failure().toStdString();
    ASSERT_TRUE(setCaseState(1).ok);
    oid = addCase(unit, QStringLiteral("1"));
    unit.noteCases({{kLayer, QStringLiteral("1")}});
    const std::optional<QList<qint64>> ids = unit.figureIds(kLayer, QStringLiteral("1"));
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, QList<qint64>{oid});
    const WorkOutcome outcome = unit.commit();
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
  }
  EXPECT_FALSE(store->registerDb().inTransaction());
  EXPECT_EQ(store->caseState(), 1);
  EXPECT_EQ(store->attributeOids(kLayer), QSet<qint64>{oid});
  EXPECT_EQ(figures(), QSet<qint64>{oid});
  const std::optional<QList<JournalEntry>> left = UnitOfWork::unfinished(library());
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->isEmpty());
  store->reopen();
  EXPECT_EQ(figures(), QSet<qint64>{oid});
}

// On the server the register and the library are one transaction: a failure at any step leaves
// neither, with no journal entry to settle (the file library's journal has tests of its own).
TEST_P(StoreUnitTest, AFailureAtAnyStepOnTheServerLeavesNeither) {
  if (GetParam() == Store::File) GTEST_SKIP() << "the file library's units keep a journal (UnitOfWorkTest)";
  for (FaultPoint point : {FaultPoint::Begin, FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit,
                           FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    UnitOfWork::setFaultHook([point](FaultPoint asked) { return asked == point; });
    {
      UnitOfWork unit(library(), &store->registerDb(), {}, QStringLiteral("案件1"));
      if (unit.started()) {
        ASSERT_TRUE(setCaseState(1).ok);
        addCase(unit, QStringLiteral("1"));
      }
      EXPECT_EQ(unit.commit().status, WorkStatus::NothingStored);
    }
    EXPECT_FALSE(store->registerDb().inTransaction());
    EXPECT_EQ(store->caseState(), 0);
    EXPECT_TRUE(store->attributeOids(kLayer).isEmpty());
    EXPECT_TRUE(figures().isEmpty());
  }
  UnitOfWork::setFaultHook({});
  // The library goes on working after the failures.
  UnitOfWork unit(library(), &store->registerDb());
  const qint64 oid = addCase(unit, QStringLiteral("2"));
  ASSERT_TRUE(unit.commit().ok());
  EXPECT_EQ(figures(), QSet<qint64>{oid});
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreUnitTest, ::testing::Values(Store::File, Store::Server), test::storeName);

}  // namespace
}  // namespace mapengine
