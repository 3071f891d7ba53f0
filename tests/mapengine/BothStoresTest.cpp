// The engine's main cases on both stores, the GeoPackage file and a schema of the server: making and
// opening, layers, simple and compound entities, templates, compound maps, spatial queries, a clerk
// seeing another's commit, and the unit of work writing the register, figures and rows together.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SqlQuote.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/serverstore/ServerLibrary.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "mapengine/serverstore/ServerNames.h"
#include "support/ChildTests.h"
#include "support/Reads.h"
#include "support/TestServer.h"

#include <unistd.h>
#include <QFileInfo>
#include <algorithm>
#include <csignal>

namespace mapengine {
namespace {

using test::Store;
using test::StoreTest;

// GoogleTest runs this body once for each store named at the instantiation further down, and
// GetParam() tells which. Where the two stores differ on purpose, the expected value is chosen by
// GetParam(), so a new difference has to be written into the expectation rather than left to one
// store.
TEST_P(StoreTest, EmptyLibraryHoldsTheLayersMapsAndTemplates) {
  // Other tests lean on this number: the layer test expects 9 after adding one lasting layer, and
  // the creation script is expected to hold 8 spatial indexes. A layer added to the empty library
  // changes all three.
  EXPECT_EQ(library().layerCount(), 8);
  for (const QString& name : EmptyLibrary::registrationLayers() + EmptyLibrary::districtLayers())
    EXPECT_TRUE(library().layer(name).isValid()) << name.toStdString();
  EXPECT_EQ(library().layer(test::kRightsLayer).attributeTable(), test::kRightsLayer);
  EXPECT_EQ(library().layer(EmptyLibrary::planeTemplateLayer()).projType(), ProjType::GaussPlane);
  EXPECT_EQ(library().compoundMapNames(), (QStringList{EmptyLibrary::rightsMap(), EmptyLibrary::projectMap()}));
  EXPECT_EQ(library().templates().size(), 12);
  CompoundMap rights;
  ASSERT_TRUE(rights.attach(library().handle()) && rights.open(EmptyLibrary::rightsMap()));
  EXPECT_EQ(rights.count(), 9);
  EXPECT_EQ(library().path(), GetParam() == Store::File ? QFileInfo(store->path()).absoluteFilePath()
                                                        : ServerLocation::of(store->schema()));
  // Both sides are booleans: the path has to be empty on the server and filled for the file
  // library, so a wrong value on either store fails.
  EXPECT_EQ(library().attributeDatabasePath().isEmpty(), GetParam() == Store::Server);
  EXPECT_EQ(library().name(), GetParam() == Store::File ? QStringLiteral("map") : store->schema());
  EXPECT_TRUE(store->attributeOids(QStringLiteral("重叠信息")).isEmpty());
}

TEST_P(StoreTest, ALibraryIsNotMadeTwiceAndOnlyALibraryOpens) {
  // The rest of the test dereferences store->server() and works with schemas, so the file store
  // stops after the one check that applies to it.
  if (GetParam() == Store::File) {
    EXPECT_EQ(MapLibrary::createEmpty(store->path()), MapError::AlreadyExists);
    return;
  }
  db::Connection& server = *store->server();
  // There are two levels of result here: ok() says whether the server could be asked at all, and
  // the value inside is the engine's answer. The ASSERT keeps the dereference below from touching
  // a result that holds only an error.
  const db::ReadResult<MapError> again = MapLibrary::createEmpty(ServerLocation::at(store->schema(), server));
  ASSERT_TRUE(again.ok()) << again.error().message.toStdString();
  EXPECT_EQ(*again, MapError::AlreadyExists);
  MapLibrary other;
  const MapOutcome missing = other.open(ServerLocation::at(QStringLiteral("no_such_schema"), server));
  EXPECT_EQ(missing, MapError::NotALibrary);
  EXPECT_EQ(missing.message, QStringLiteral("模式 no_such_schema 中没有图库"));
  // A name that could break out of its quotes has to give the same plain answer as a schema that
  // holds no library, not an SQL error. The same object is used for each failed opening and then
  // opened for real below, so a failure must leave it reusable.
  EXPECT_EQ(other.open(ServerLocation::at(QStringLiteral("bad\"name"), server)), MapError::NotALibrary);
  // This location has the right text but was not built with a connection as ServerLocation::at
  // does, so the answer is NotOpen: the library may well exist, but it cannot be reached.
  EXPECT_EQ(other.open(LibraryLocation{store->location().text}), MapError::NotOpen);
  EXPECT_EQ(other.open(ServerLocation::at(QStringLiteral("x; drop schema public"), server)), MapError::NotALibrary);
  EXPECT_TRUE(library().isOpen());
  // A connection of the program's own reads the attribute tables by their plain names.
  std::unique_ptr<db::Connection> readerLibrary;
  ASSERT_EQ(store->openAnother(other, readerLibrary), MapError::None);
  db::Connection reader;
  ASSERT_TRUE(other.openAttributeDatabase(reader).ok);
  EXPECT_EQ(readValue(reader.scalar(QStringLiteral("select count(*) from 重叠信息"))).toInt(), 0);
  // ASCII names are lower case on the server, as the program's unquoted OID reaches them.
  EXPECT_EQ(reader.columns(test::kRightsLayer), (QStringList{"oid", "申请序号"}));
  // A layer whose feature table is gone leaves the library unopened, and says which layer.
  ASSERT_EQ(library().createLayer(QStringLiteral("图层乙"), EntityType::Area, 1), MapError::None);
  // The admin connection drops the table directly, without going through deleteLayer, so the
  // library's own record of the layer stays behind. That mismatch is what opening has to notice.
  ASSERT_TRUE(store->admin()
                  ->execute(QStringLiteral("drop table %1")
                                .arg(ServerNames::qualified(store->schema(),
                                                            ServerNames::featureTable(QStringLiteral("图层乙")))))
                  .ok);
  MapLibrary damaged;
  const MapOutcome opened = damaged.open(ServerLocation::at(store->schema(), server));
  // NotOpen and not NotALibrary: the schema does hold a library, only a damaged one, and a caller
  // who mixed up the two might offer to make a new library there.
  EXPECT_EQ(opened, MapError::NotOpen);
  EXPECT_EQ(opened.message, QStringLiteral("图层 图层乙 的图形表缺失"));
}

TEST_P(StoreTest, LayersAndTheirSettingsPersist) {
  ASSERT_EQ(library().createLayer(QStringLiteral("图层甲"), EntityType::Area, 10000), MapError::None);
  // The type and scale differ from the first call, so the name alone decides that the layer
  // exists.
  EXPECT_EQ(library().createLayer(QStringLiteral("图层甲"), EntityType::Line, 1), MapError::AlreadyExists);
  EXPECT_EQ(library().createLayer(QStringLiteral("mapengine_x"), EntityType::Line, 1), MapError::InvalidName);
  // A layer kept in memory is made without error but is not stored; after the reopen below it must
  // be gone and must not be counted.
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
  // The 8 layers of the empty library plus 图层甲. 图层乙 was deleted and 临时 lived only in memory, so
  // neither adds to the count.
  EXPECT_EQ(library().layerCount(), 9);
}

TEST_P(StoreTest, SimpleAndCompoundEntitiesPersist) {
  MapLayer layer = library().layer(test::kRightsLayer);
  const qint64 a = test::addSquare(layer, 117.0, 39.0, 0.01);
  const qint64 b = test::addSquare(layer, 117.1, 39.0, 0.01);
  const qint64 point = layer.addPoint({117.05, 39.05}, QStringLiteral("井口")).first();
  ASSERT_GT(a, 0);
  // OIDs grow in the order of adding, across figures of different types; the last check of this
  // test and the rectangle test both build on that.
  ASSERT_GT(point, b);
  const AddResult compound = layer.createCompound(OidList{a, b});
  ASSERT_TRUE(compound.ok()) << describe(compound.error).toStdString();
  // One call makes several templates with consecutive ids and returns the first. The test uses tpl
  // + 1 for the point and finds tpl + 2 under the name with the suffix _Line, so the order in
  // which the templates are made is part of the contract.
  const qint64 tpl = library().createLayerTemplate(QStringLiteral("样式"), EntityType::Area);
  ASSERT_GT(tpl, 0);
  ASSERT_EQ(library().setEntityTemplate(point, tpl + 1), MapError::None);
  store->reopen();
  const MapEntity whole = library().entity(compound.first());
  EXPECT_TRUE(whole.isCompound());
  EXPECT_EQ(whole.members(), (OidList{a, b}));
  // The compound's figure is put together from its members: two squares give two polygons.
  EXPECT_EQ(whole.figure().polygons.size(), 2u);
  EXPECT_EQ(library().entity(a).figure(), test::squareArea(117.0, 39.0, 0.01));
  EXPECT_EQ(library().entity(point).text(), QStringLiteral("井口"));
  EXPECT_EQ(library().entity(point).templateId(), tpl + 1);
  EXPECT_EQ(library().templateByName(QStringLiteral("样式_Line")).id, tpl + 2);
  // Deleting a compound takes its members with it, which is why entity a is expected to be gone
  // after the reopen, while the point, never a member, stays.
  ASSERT_EQ(library().deleteEntity(compound.first()), MapError::None);
  store->reopen();
  EXPECT_FALSE(library().entity(a).isValid());
  EXPECT_TRUE(library().entity(point).isValid());
  // OIDs are never given again.
  EXPECT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.2, 39.0, 0.01), compound.first());
}

TEST_P(StoreTest, CompoundMapsAndTheirConfigurationsPersist) {
  ASSERT_EQ(library().createCompoundMap(QStringLiteral("新图")), MapError::None);
  {
    // The map lives in a block of its own so that it is destroyed before the library is reopened.
    // No save is called: the two layers and the visibility must reach the store through these
    // calls and the end of the block alone.
    CompoundMap map;
    ASSERT_TRUE(map.attach(library().handle()) && map.open(QStringLiteral("新图")));
    ASSERT_TRUE(map.create(test::kRightsLayer));
    ASSERT_TRUE(map.create(QStringLiteral("县行政区")));
    ASSERT_TRUE(map.setVisible(test::kRightsLayer, false));
  }
  ASSERT_EQ(library().deleteCompoundMap(EmptyLibrary::projectMap()), MapError::None);
  store->reopen();
  EXPECT_EQ(library().compoundMapNames(), (QStringList{EmptyLibrary::rightsMap(), QStringLiteral("新图")}));
  CompoundMap map;
  ASSERT_TRUE(map.attach(library().handle()) && map.open(QStringLiteral("新图")));
  EXPECT_EQ(map.names(), (QStringList{QStringLiteral("县行政区"), test::kRightsLayer}));  // a new layer goes on top
  EXPECT_FALSE(map.config(test::kRightsLayer)->visible);
}

TEST_P(StoreTest, SpatialQueriesFindTheFiguresOfARectangle) {
  // Square i has its lower left corner at longitude 110 + 0.5 i and sides of 0.1. The rectangle
  // from 112.05 to 113.9 therefore meets i = 4 (112.0 to 112.1, cut by the edge) up to i = 7
  // (113.5 to 113.6), and misses i = 3, which ends at 111.6, and i = 8, which starts at 114.0.
  MapLayer layer = library().layer(test::kRightsLayer);
  QList<qint64> inside;
  for (int i = 0; i < 20; ++i) {
    const qint64 oid = test::addSquare(layer, 110.0 + i * 0.5, 30.0, 0.1);
    if (i >= 4 && i < 8) inside << oid;
  }
  const std::map<qint64, Figure> found = layer.figuresIn({112.05, 29.0, 113.9, 31.0, false});
  QList<qint64> oids;
  // The std::map walks its keys in ascending order and the OIDs were given in ascending order, so
  // the list can be compared with inside without sorting.
  for (const auto& [oid, figure] : found) oids << oid;
  EXPECT_EQ(oids, inside);
  // The point lies in the middle of square i = 5, which runs from 112.5 to 112.6 and is the second
  // entry of inside.
  EXPECT_EQ(layer.entityAt({112.55, 30.05}), inside[1]);
  // The area reaches from 111.95 to 113.05, so it holds squares 4 and 5 whole and cuts square 6,
  // which runs from 113.0 to 113.1. The count of 3 means that a figure partly inside is selected
  // too.
  EXPECT_EQ(layer.selectInArea(test::squareArea(111.95, 29.95, 1.1)).count(), 3);
  store->reopen();
  EXPECT_EQ(library().layer(test::kRightsLayer).figuresIn({112.05, 29.0, 113.9, 31.0, false}).size(), 4u);
  if (!store->server()) return;
  // The server answers a rectangle through the layer's GiST index (the planner told to avoid a
  // sequential scan, which it would choose for a table this small).
  db::Connection& server = *store->server();
  // PostgreSQL keeps a set local only until the transaction ends, so the setting needs this
  // transaction, and the rollback takes it away again before the connection is used for anything
  // else.
  ASSERT_TRUE(server.beginTransaction().ok);
  ASSERT_TRUE(server.execute(QStringLiteral("set local enable_seqscan = off")).ok);
  const QString table = db::quoteName(store->schema()) + u'.' + ServerNames::featureTable(test::kRightsLayer);
  const db::Recordset plan = readRows(server.query(
      QStringLiteral("explain select \"OID\" from %1 where geom && ST_MakeEnvelope(?, ?, ?, ?)").arg(table),
      {112.05, 29.0, 113.9, 31.0}));
  server.rollback();
  QString planText;
  for (const db::Record& row : plan) planText += row.text(0) + u'\n';
  // The plan names the index it scans, so finding the feature table's name followed by _geom shows
  // that the index can serve this condition. Renaming the index in the creation script breaks this
  // check.
  EXPECT_TRUE(planText.contains(ServerNames::featureTable(test::kRightsLayer) + QStringLiteral("_geom")))
      << planText.toStdString();
}

// Copies between stores (a file library's layer into a server library, and back) keep the figures,
// texts and compound entities.
TEST_P(StoreTest, LayersCopyBetweenAFileLibraryAndThisOne) {
  test::TempLibrary file;
  MapLayer from = file.library.layer(test::kRightsLayer);
  const qint64 a = test::addSquare(from, 117.0, 39.0, 0.01);
  const qint64 b = test::addSquare(from, 117.1, 39.0, 0.01);
  const qint64 single = from.addFigure(test::squareArea(117.2, 39.0, 0.01), QStringLiteral("单个")).first();
  const qint64 compound = from.createCompound(OidList{a, b}).first();
  ASSERT_GT(compound, 0);
  OidMapping mapping;
  // The mapping receives, for each source OID, the OID the copy was given in the target library.
  // It is the only way for the test to find the copies, since the target gives OIDs of its own.
  ASSERT_GT(library().copyLayerFrom(file.library, from.id(), QStringLiteral("副本层"), &mapping).value(), 0);
  store->reopen();
  // The single figure and the compound make 2: the compound's two members are not counted as
  // entities of their own, though they were copied as well.
  EXPECT_EQ(library().layer(QStringLiteral("副本层")).entityCount(), 2);
  EXPECT_EQ(library().entity(mapping.find(single)).figure(), test::squareArea(117.2, 39.0, 0.01));
  EXPECT_EQ(library().entity(mapping.find(single)).text(), QStringLiteral("单个"));
  EXPECT_EQ(library().entity(mapping.find(compound)).members(), (OidList{mapping.find(a), mapping.find(b)}));
  OidMapping back;
  ASSERT_GT(
      file.library.copyLayerFrom(library(), library().layer(QStringLiteral("副本层")).id(), QStringLiteral("回"), &back)
          .value(),
      0);
  file.reopen();
  // The compound went through two copies, so its OID is translated twice: first from the file
  // library to this one, then through back to the new layer of the file library.
  EXPECT_EQ(file.library.entity(back.find(mapping.find(compound))).figure().polygons.size(), 2u);
}

TEST_P(StoreTest, AClerkSeesWhatAnotherCommittedAtRefresh) {
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  const MapOutcome opened = store->openAnother(other, otherConnection);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  const qint64 oid = test::addSquare(other.layer(test::kRightsLayer), 117.0, 39.0, 0.01);
  ASSERT_GT(oid, 0);
  ASSERT_EQ(other.createLayer(QStringLiteral("新图层"), EntityType::Area, 1), MapError::None);
  // The other clerk's figure is already stored at this point; only the view held by this library
  // is old. The refresh is what brings it in, so code that needs current data has to call it
  // first.
  EXPECT_FALSE(library().entity(oid).isValid());  // what a clerk reads between refreshes is what it last saw
  library().refresh();
  EXPECT_TRUE(library().entity(oid).isValid());
  EXPECT_TRUE(library().layer(QStringLiteral("新图层")).isValid());
  // Both write on: OIDs stay unique across clerks.
  const qint64 mine = test::addSquare(library().layer(test::kRightsLayer), 117.1, 39.0, 0.01);
  // The other clerk has not refreshed since the figure mine was added and still must not be given
  // its OID, so new OIDs cannot be derived from what a clerk last read.
  const qint64 theirs = test::addSquare(other.layer(test::kRightsLayer), 117.2, 39.0, 0.01);
  EXPECT_GT(mine, oid);
  EXPECT_GT(theirs, mine);
  other.refresh();
  // The figures oid, mine and theirs, one of them added by the first clerk.
  EXPECT_EQ(other.layer(test::kRightsLayer).entityCount(), 3);
}

TEST(LibraryLocation, GdsnTextsNameAFileOrASchemaOfTheServer) {
  struct Case {
    const char* gdsn;
    bool valid;
    bool server;
    const char* value;  // the file's path, or the schema
  };
  // The prefix is accepted in either case while the schema keeps its spelling, as in ODBC:Map_2.
  // After the prefix, a name that starts with a digit, is empty, or contains quotes, spaces or
  // Chinese characters is no location at all; it does not fall back to being a file path. The
  // server field of the invalid cases is never read, because the loop continues before it.
  for (const Case& c :
       {Case{"D:/图库/map.gpkg", true, false, "D:/图库/map.gpkg"}, Case{"odbc:maplib", true, true, "maplib"},
        Case{"ODBC:Map_2", true, true, "Map_2"}, Case{"odbc:2map", false, {}, ""}, Case{"odbc:", false, {}, ""},
        Case{"odbc:map\"; drop table x", false, {}, ""}, Case{"odbc:图库", false, {}, ""}}) {
    SCOPED_TRACE(c.gdsn);
    const std::optional<LibraryLocation> where = LibraryLocation::parse(QString::fromUtf8(c.gdsn));
    ASSERT_EQ(where.has_value(), c.valid);
    if (!where) continue;
    const std::optional<QString> schema = ServerLocation::schemaOf(where->text);
    EXPECT_EQ(schema.has_value(), c.server);
    EXPECT_EQ(schema ? *schema : where->text, QString::fromUtf8(c.value));
    // Parsing the stored text gives the same text again, so a location can be saved and parsed any
    // number of times without changing.
    EXPECT_EQ(LibraryLocation::parse(where->text)->text, where->text);
  }
  const QStringList script = ServerLibrary::creationSql(QStringLiteral("maplib"));
  ASSERT_FALSE(script.isEmpty());
  // The extension has to come first, since the geometry columns and GiST indexes of the later
  // statements need its types.
  EXPECT_EQ(script.first(), QStringLiteral("create extension if not exists postgis"));
  // One spatial index per layer of the empty library (the layer-making function holds one more in its body).
  EXPECT_EQ(std::count_if(script.begin(), script.end(),
                          [](const QString& sql) {
                            return sql.startsWith(QLatin1String("create index")) &&
                                   sql.contains(QLatin1String("using gist"));
                          }),
            8);
  // A name that is no valid schema gives an empty script rather than one with the name quoted, so
  // a caller has to check for emptiness before running it.
  EXPECT_TRUE(ServerLibrary::creationSql(QStringLiteral("bad name")).isEmpty());
}

// The parent passes each child its join text under this name and the child reads it under the same
// name. If the two ever differed, the children would skip themselves.
const char* const kClerkVariable = "MRR_STORE_CLERK_CHILD";
constexpr int kClerks = 3;
constexpr int kFiguresPerClerk = 15;

// Clerks on several machines writing to one library at once: every figure is kept, each under an OID
// of its own, and each clerk then sees all of them.
TEST_P(StoreTest, ClerksWritingAtOnceKeepEveryFigure) {
  // The list holds the same join text kClerks times, and each entry becomes one child run, so all
  // of them write to one library. The filter names the test below literally; renaming that test
  // means changing this text too.
  const std::vector<ChildRun> runs = runChildTests(QStringLiteral("StoreClerkChild.AddFigures"), kClerkVariable,
                                                   QStringList(kClerks, store->joinText()), 120000);
  for (const ChildRun& run : runs) EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
  library().refresh();
  // 3 clerks with 15 figures each give 45. A lost write or two figures under one OID would make it
  // less. The count is taken once after a refresh and once more after a reopen.
  EXPECT_EQ(library().layer(test::kRightsLayer).entityCount(), kClerks * kFiguresPerClerk);
  store->reopen();
  const OidList oids = library().layer(test::kRightsLayer).entitiesOfType(EntityType::Area);
  EXPECT_EQ(oids.count(), kClerks * kFiguresPerClerk);
}

TEST(StoreClerkChild, AddFigures) {
  const QString join = childValue(kClerkVariable);
  // This test is part of the ordinary test program, so a normal run reaches it as well; without a
  // join text from the parent it has no library to write to and skips.
  if (join.isEmpty()) GTEST_SKIP() << "run by StoreTest only";
  MapLibrary library;
  std::unique_ptr<db::Connection> server;
  db::Connection registerFile;
  ASSERT_EQ(test::StoreLibrary::openJoined(join, library, server, registerFile), MapError::None);
  for (int i = 0; i < kFiguresPerClerk; ++i) {
    const AddResult added =
        library.layer(test::kRightsLayer).addFigure(test::squareArea(117.0 + i * 0.01, 39.0, 0.005));
    ASSERT_TRUE(added.ok()) << added.error.message.toStdString();
  }
}

// GoogleTest applies this to the whole suite whether a TEST_P stands before or after it, so the
// StoreTest case below runs on both stores too. Suites derived from StoreTest need an
// instantiation of their own.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, test::everyStore(), test::storeName);
// A layer one clerk made with its attribute table, another clerk deletes with the table, makes again
// with a changed table, and the first clerk drops: on the server the library's functions make and
// drop the tables with the owner's rights, which no clerk has.
TEST_P(StoreTest, AnotherClerkDeletesAndRemakesALayerAClerkMade) {
  const QString name = QStringLiteral("图层丙");
  const std::vector<AttributeField> fields{{QStringLiteral("OID"), AttributeType::Integer},
                                           {QStringLiteral("申请序号"), AttributeType::VarChar, 50}};
  // The unit is opened before the layer is made, so layer, table, figure and row are stored by one
  // commit or not at all. The attribute table carries the layer's name, and the row is tied to the
  // figure by the OID, which is returned for the later checks.
  const auto make = [&](MapLibrary& clerk) {
    UnitOfWork unit(clerk);
    const MapOutcome made = clerk.createLayer(name, EntityType::Area, 1);
    EXPECT_EQ(made, MapError::None) << made.message.toStdString();
    EXPECT_TRUE(unit.makeTable(name, fields)) << unit.failure().toStdString();
    const qint64 oid = test::addSquare(clerk.layer(name), 117.0, 39.0, 0.01);
    EXPECT_TRUE(unit.insertRows(name, {{oid, QStringLiteral("1")}})) << unit.failure().toStdString();
    const WorkOutcome outcome = unit.commit();
    EXPECT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    return oid;
  };
  // Layer and table are two separate deletions; the unit keeps a clerk from ever seeing one
  // without the other.
  const auto remove = [&](MapLibrary& clerk) {
    UnitOfWork unit(clerk);
    const MapOutcome deleted = clerk.deleteLayer(name);
    EXPECT_EQ(deleted, MapError::None) << deleted.message.toStdString();
    EXPECT_TRUE(unit.dropTable(name)) << unit.failure().toStdString();
    const WorkOutcome outcome = unit.commit();
    EXPECT_TRUE(outcome.ok()) << outcome.failure.toStdString();
  };
  const qint64 first = make(library());
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  const MapOutcome opened = store->openAnother(other, otherConnection);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  // The other library was opened after the commit, so it sees the layer without a refresh.
  ASSERT_TRUE(other.layer(name).isValid());
  remove(other);
  const qint64 second = make(other);
  {
    UnitOfWork unit(other);
    EXPECT_TRUE(unit.addColumn(name, {QStringLiteral("备注"), AttributeType::VarChar, 50}))
        << unit.failure().toStdString();
    EXPECT_TRUE(unit.commit().ok());
  }
  // Only the second row may be there: the first went with the dropped table, and adding a column
  // kept the row already stored.
  EXPECT_EQ(store->attributeOids(name), QSet<qint64>{second});
  library().refresh();
  // The remade layer has the same name, but its figure has a new OID, so an OID held from before
  // the deletion does not lead to the new figure.
  EXPECT_FALSE(library().entity(first).isValid());
  EXPECT_TRUE(library().entity(second).isValid());
  remove(library());
  other.refresh();
  EXPECT_FALSE(other.layer(name).isValid());
}

// --- the unit of work ---

class StoreUnitTest : public StoreTest {
 protected:
  // The figure joins the unit because the unit is open on library(); only the row goes through the
  // unit itself. The result of insertRows is not looked at here, since the fault tests make that
  // write fail and expect commit() to report it.
  qint64 addCase(UnitOfWork& unit, const QString& key) {
    const qint64 oid = test::addSquare(library().layer(test::kRightsLayer), 117.3, 39.5, 0.01);
    unit.insertRows(test::kRightsLayer, {{oid, key}});
    return oid;
  }
  // The squares are areas and still come back under EntityType::None, which here stands for no
  // filter by type.
  QSet<qint64> figures() {
    QSet<qint64> oids;
    for (qint64 oid : library().layer(test::kRightsLayer).entitiesOfType(EntityType::None)) oids.insert(oid);
    return oids;
  }
  // This writes through the register's connection and not through the unit. It is undone with the
  // unit only because the unit was given that same connection and was started first.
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
    unit.noteCases({{test::kRightsLayer, QStringLiteral("1")}});
    // The unit reads its own rows before they are committed. An empty optional means the read
    // failed, which is different from a list without entries, so it is checked before it is
    // dereferenced.
    const std::optional<QList<qint64>> ids = unit.figureIds(test::kRightsLayer, QStringLiteral("1"));
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, QList<qint64>{oid});
    const WorkOutcome outcome = unit.commit();
    ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
  }
  EXPECT_FALSE(store->registerDb().inTransaction());
  EXPECT_EQ(store->caseState(), 1);
  EXPECT_EQ(store->attributeOids(test::kRightsLayer), QSet<qint64>{oid});
  EXPECT_EQ(figures(), QSet<qint64>{oid});
  // A stored unit leaves nothing to settle: the read must succeed and its list must be empty.
  const auto left = UnitOfWork::unfinished(library());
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
    // The hook is asked at each fault point, and returning true makes that step fail.
    UnitOfWork::setFaultHook(library(), [point](FaultPoint asked) { return asked == point; });
    {
      UnitOfWork unit(library(), &store->registerDb(), {}, QStringLiteral("案件1"));
      // With FaultPoint::Begin the unit never starts, so nothing may be written: the register
      // update would run outside a transaction and stay. The commit below is still called and must
      // answer NothingStored for a unit that never began.
      if (unit.started()) {
        ASSERT_TRUE(setCaseState(1).ok);
        addCase(unit, QStringLiteral("1"));
      }
      EXPECT_EQ(unit.commit().status, WorkStatus::NothingStored);
    }
    // A transaction left open on the register's connection would take in whatever the clerk does
    // next, so the failed unit has to have ended it.
    EXPECT_FALSE(store->registerDb().inTransaction());
    EXPECT_EQ(store->caseState(), 0);
    EXPECT_TRUE(store->attributeOids(test::kRightsLayer).isEmpty());
    EXPECT_TRUE(figures().isEmpty());
  }
  UnitOfWork::setFaultHook(library(), {});
  // The library goes on working after the failures.
  UnitOfWork unit(library(), &store->registerDb());
  const qint64 oid = addCase(unit, QStringLiteral("2"));
  ASSERT_TRUE(unit.commit().ok());
  // Exactly one figure: the squares of the failed rounds must not come to light with the next
  // successful commit.
  EXPECT_EQ(figures(), QSet<qint64>{oid});
}

// The attribute operations on both stores: a table with a unique index, rows in any column order,
// reads by key, in order and each once; a unit that failed leaves no table behind.
TEST_P(StoreUnitTest, TheAttributeOperationsWorkOnBothStores) {
  const QString table = QStringLiteral("副本");
  const std::vector<AttributeField> fields{{QStringLiteral("OID"), AttributeType::Integer},
                                           {QStringLiteral("申请序号"), AttributeType::VarChar, 50}};
  {
    UnitOfWork unit(library());
    ASSERT_TRUE(unit.started()) << unit.failure().toStdString();
    ASSERT_TRUE(unit.makeTable(table, fields)) << unit.failure().toStdString();
    ASSERT_TRUE(unit.makeIndex(QStringLiteral("SYS_OID_副本"), table, QStringLiteral("OID"), true))
        << unit.failure().toStdString();
    // The columns are named in the reverse of the table's order, so the values have to be matched
    // by name and not by position.
    ASSERT_TRUE(unit.insertRow(table, {QStringLiteral("申请序号"), QStringLiteral("OID")}, {QStringLiteral("12"), 7}))
        << unit.failure().toStdString();
    ASSERT_TRUE(unit.insertRows(table, {{8, QStringLiteral("3")}}));
    EXPECT_FALSE(unit.insertRows(table, {{8, QStringLiteral("4")}}));  // the unique index
    // One refused row condemns the whole unit: the rows with OID 7 and 8 were accepted earlier,
    // yet the commit stores nothing, not even the table.
    ASSERT_EQ(unit.commit().status, WorkStatus::NothingStored);
  }
  UnitOfWork second(library());
  // This succeeds only because the failed unit left no table of this name behind.
  ASSERT_TRUE(second.makeTable(table, fields)) << second.failure().toStdString();
  ASSERT_TRUE(
      second.insertRows(table, {{9, QStringLiteral("12")}, {7, QStringLiteral("12")}, {8, QStringLiteral("3")}}));
  AttributeQuery keys{table, {QStringLiteral("申请序号")}};
  keys.distinct = true;
  keys.orderBy = QStringLiteral("申请序号");
  // Two rows share the key 12, and distinct makes them one. The column holds text, so 12 sorts
  // before 3; sorted as numbers they would come the other way round.
  EXPECT_EQ(second.rows(keys).value_or(QList<QStringList>()),
            (QList<QStringList>{{QStringLiteral("12")}, {QStringLiteral("3")}}));
  // The last three values are the column to filter by, the value it must have and the column to
  // order by. The rows were inserted as 9, 7, 8, so getting 7 before 9 shows the ordering at work.
  EXPECT_EQ(
      second
          .rows(
              {table, {QStringLiteral("OID")}, QStringLiteral("申请序号"), QStringLiteral("12"), QStringLiteral("OID")})
          .value_or(QList<QStringList>()),
      (QList<QStringList>{{QStringLiteral("7")}, {QStringLiteral("9")}}));
  EXPECT_EQ(second.figureIds(table, QStringLiteral("3")).value_or(QList<qint64>()), QList<qint64>{8});
  const std::optional<QStringList> tables = second.tables();
  ASSERT_TRUE(tables) << second.failure().toStdString();
  EXPECT_EQ(tables->count(table), 1);
  ASSERT_TRUE(second.commit().ok());
  EXPECT_EQ(store->attributeOids(table), (QSet<qint64>{7, 8, 9}));
}

// Names come from layer names a clerk types: quotes and Chinese characters stay names, never SQL,
// and a table reads back with the columns it was made with, on both stores.
TEST_P(StoreUnitTest, NamesWithQuotesAndChineseMakeAndReadBackTheSameTable) {
  // The quotes would end a name or a literal if they were pasted into SQL unescaped, and the rest
  // would then run as a statement. The names of a column and of the index carry quotes as well,
  // because each is put into different statements.
  const QString table = QStringLiteral("矿区\"甲'); drop table 副本; --");
  const std::vector<AttributeField> fields{{QStringLiteral("OID"), AttributeType::Integer},
                                           {QStringLiteral("名\"称'"), AttributeType::Text},
                                           {QStringLiteral("面积"), AttributeType::Real},
                                           {QStringLiteral("价款"), AttributeType::Numeric}};
  UnitOfWork unit(library());
  ASSERT_TRUE(unit.makeTable(table, fields)) << unit.failure().toStdString();
  ASSERT_TRUE(unit.addColumn(table, {QStringLiteral("备'注"), AttributeType::VarChar, 20}))
      << unit.failure().toStdString();
  ASSERT_TRUE(unit.makeIndex(QStringLiteral("索引\"甲'"), table, QStringLiteral("名\"称'"), false))
      << unit.failure().toStdString();
  // The last value is a null string, not an empty one; the read below expects it to come back as
  // null. The columns left out of the list are not set at all.
  ASSERT_TRUE(unit.insertRow(table, {QStringLiteral("OID"), QStringLiteral("名\"称'"), QStringLiteral("备'注")},
                             {5, QStringLiteral("金'山\""), QVariant(QMetaType(QMetaType::QString))}))
      << unit.failure().toStdString();
  const std::optional<QStringList> columns = unit.columns(table);
  ASSERT_TRUE(columns) << unit.failure().toStdString();
  QStringList expected{QStringLiteral("OID"), QStringLiteral("名\"称'"), QStringLiteral("面积"), QStringLiteral("价款"),
                       QStringLiteral("备'注")};
  if (GetParam() == Store::Server) expected[0] = QStringLiteral("oid");  // the server holds plain names in lower case
  EXPECT_EQ(*columns, expected);
  // A missing table gives an empty list, not a failed read. The fallback holds a question mark so
  // that a failure cannot pass for the empty list.
  EXPECT_EQ(unit.columns(QStringLiteral("没有的表")).value_or(QStringList{QStringLiteral("?")}), QStringList());
  const auto rows = unit.rows(
      {table, {QStringLiteral("OID"), QStringLiteral("备'注")}, QStringLiteral("名\"称'"), QStringLiteral("金'山\"")});
  ASSERT_TRUE(rows) << unit.failure().toStdString();
  ASSERT_EQ(rows->size(), 1);
  EXPECT_EQ(rows->at(0).value(0), QStringLiteral("5"));
  EXPECT_TRUE(rows->at(0).value(1).isNull());
  ASSERT_TRUE(unit.dropTable(table)) << unit.failure().toStdString();
  EXPECT_TRUE(unit.dropTable(table));  // an absent table is no failure
  ASSERT_TRUE(unit.commit().ok());
}

const char* const kKilledUnitVariable = "MRR_KILLED_UNIT_CHILD";

// A clerk's program killed (kill -9) at a step of a unit on the server leaves neither the register's
// change nor the figure and its row; the library then takes the next unit.
TEST_P(StoreUnitTest, AProgramKilledAtAnyStepOnTheServerLeavesNeither) {
  if (GetParam() == Store::File) GTEST_SKIP() << "the file library's units keep a journal (UnitOfWorkTest)";
  // FaultPoint is passed to the child as a plain number, which works because parent and child are
  // the same program with the same enum.
  for (FaultPoint point :
       {FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit, FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    const ChildRun run = runChildTests(QStringLiteral("StoreUnitChild.KilledAtAStep"), kKilledUnitVariable,
                                       {store->joinText() + u'|' + QString::number(int(point))}, 60000)
                             .front();
    // The child has to end by itself and with a failure. Exit code 0 would mean that it skipped or
    // passed without being killed.
    EXPECT_TRUE(run.finished && run.exitCode != 0) << run.output.toStdString();
    // Without this text the child may have died earlier, for example while opening the library,
    // and the empty stores below would prove nothing about the step.
    EXPECT_TRUE(run.output.contains("killing")) << run.output.toStdString();
    EXPECT_EQ(store->caseState(), 0);
    EXPECT_TRUE(store->attributeOids(test::kRightsLayer).isEmpty());
    library().refresh();
    EXPECT_TRUE(figures().isEmpty());
  }
  // The new unit writes state 2 where the killed ones wrote 1, so the value read back can only
  // come from this unit.
  UnitOfWork unit(library(), &store->registerDb());
  ASSERT_TRUE(unit.started()) << unit.failure().toStdString();
  ASSERT_TRUE(setCaseState(2).ok);
  const qint64 oid = addCase(unit, QStringLiteral("1"));
  ASSERT_TRUE(unit.commit().ok());
  EXPECT_EQ(store->caseState(), 2);
  EXPECT_EQ(store->attributeOids(test::kRightsLayer), QSet<qint64>{oid});
}

// The derived suite gets its own parameters here; it runs only the tests written for
// StoreUnitTest, not those of StoreTest again.
INSTANTIATE_TEST_SUITE_P(Stores, StoreUnitTest, test::everyStore(), test::storeName);

TEST(StoreUnitChild, KilledAtAStep) {
  const QStringList args = childValue(kKilledUnitVariable).split(u'|');
  // The join text is itself five parts divided by a bar, and the fault point is the sixth. In an
  // ordinary run the value is empty, splits into a single part and the test skips. A change in the
  // form of the join text has to be followed here and in the indexes below.
  if (args.size() < 6) GTEST_SKIP() << "run by StoreUnitTest only";
  MapLibrary library;
  std::unique_ptr<db::Connection> server;
  db::Connection registerFile;
  ASSERT_EQ(test::StoreLibrary::openJoined(args.mid(0, 5).join(u'|'), library, server, registerFile), MapError::None);
  const FaultPoint killAt = FaultPoint(args[5].toInt());
  UnitOfWork::setFaultHook(library, [killAt](FaultPoint point) {
    if (point != killAt) return false;
    fputs("killing\n", stderr);
    // SIGKILL gives the program no chance to flush its buffers, so the text the parent looks for
    // has to be written out before the signal.
    fflush(stderr);
    ::kill(::getpid(), SIGKILL);
    return true;
  });
  // The register is reached over the library's own server connection, which is what lets one
  // transaction cover both.
  UnitOfWork unit(library, server.get());
  ASSERT_TRUE(unit.started()) << unit.failure().toStdString();
  ASSERT_TRUE(server->execute(QStringLiteral("update %1.案件 set 状态 = 1").arg(db::quoteName(args[1]))).ok);
  const qint64 oid = test::addSquare(library.layer(test::kRightsLayer), 117.3, 39.5, 0.01);
  unit.insertRows(test::kRightsLayer, {{oid, QStringLiteral("1")}});
  unit.commit();
  // Reached only if the hook never met its point, for instance because the unit no longer passes
  // through that step.
  ADD_FAILURE() << "the unit went past its fault point";
}

// The server stopped at a step of a unit (as an office's server restarts): the unit fails with
// neither store holding its work, and once the server is back the clerk's library and register go on.
class StoreServerRestartTest : public StoreUnitTest {};

TEST_P(StoreServerRestartTest, AServerStopAtAnyStepLeavesNeither) {
  if (const QString why = serverRestartSkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  for (FaultPoint point :
       {FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit, FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    // Declared outside the hook, so the server stays down while the unit fails and cleans up, and
    // is started again only by the explicit call below.
    std::unique_ptr<ServerOutage> outage;
    UnitOfWork::setFaultHook(library(), [&](FaultPoint asked) {
      if (asked == point) outage = std::make_unique<ServerOutage>();
      // The hook reports no fault of its own: the step goes on and has to fail by itself, on the
      // connection it has just lost.
      return false;
    });
    {
      UnitOfWork unit(library(), &store->registerDb());
      ASSERT_TRUE(unit.started()) << unit.failure().toStdString();
      ASSERT_TRUE(setCaseState(1).ok);
      addCase(unit, QStringLiteral("1"));
      EXPECT_EQ(unit.commit().status, WorkStatus::NothingStored);
    }
    UnitOfWork::setFaultHook(library(), {});
    // Shows that the unit did reach the step and the server really stopped; otherwise the outage
    // pointer is still null and the checks below would mean nothing.
    ASSERT_TRUE(outage && outage->stopped());
    ASSERT_TRUE(outage->start());
    EXPECT_EQ(store->caseState(), 0);
    EXPECT_TRUE(store->attributeOids(test::kRightsLayer).isEmpty());
    // The library is not opened again: after the outage a refresh has to be enough to leave it
    // open and readable.
    const MapLibrary::CatchUp caughtUp = library().refresh();
    EXPECT_TRUE(library().isOpen()) << caughtUp.error.message.toStdString();
    EXPECT_TRUE(figures().isEmpty());
  }
  UnitOfWork unit(library(), &store->registerDb());
  ASSERT_TRUE(unit.started()) << unit.failure().toStdString();
  const qint64 oid = addCase(unit, QStringLiteral("1"));
  const WorkOutcome outcome = unit.commit();
  ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
  EXPECT_EQ(store->attributeOids(test::kRightsLayer), QSet<qint64>{oid});
}

// Only the server store is listed, as a file library has no server to stop.
INSTANTIATE_TEST_SUITE_P(Server, StoreServerRestartTest, ::testing::Values(Store::Server), test::storeName);

}  // namespace
}  // namespace mapengine
