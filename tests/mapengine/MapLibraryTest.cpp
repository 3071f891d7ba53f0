// The map library file: the empty library, what other readers see of it, opening bad files, layers,
// persistence and atomic writes.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/GdalHandles.h"
#include "mapengine/LibraryAccess.h"

#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

using namespace mapengine;
using namespace mapengine::test;

namespace {

/// Layer name → feature count, as ogrinfo reports them.
QMap<QString, int> ogrinfoCounts(const QString& summary) {
  QMap<QString, int> counts;
  QString layer;
  for (const QString& line : summary.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("Layer name: "))) layer = line.mid(12).trimmed();
    if (line.startsWith(QLatin1String("Feature Count: "))) counts.insert(layer, line.mid(15).trimmed().toInt());
  }
  return counts;
}

/// Makes GDAL give up on a locked file after a short wait (its default is five seconds).
class ShortBusyTimeout {
 public:
  ShortBusyTimeout() { CPLSetConfigOption("SQLITE_BUSY_TIMEOUT", "100"); }
  ~ShortBusyTimeout() { CPLSetConfigOption("SQLITE_BUSY_TIMEOUT", nullptr); }
};

/// Holds an exclusive lock on an SQLite file while it lives.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const QString& path) {
    sqlite3_open(path.toUtf8().constData(), &mDb);
    mLocked = sqlite3_exec(mDb, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~ExclusiveLock() {
    sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(mDb);
  }
  bool locked() const { return mLocked; }

 private:
  sqlite3* mDb = nullptr;
  bool mLocked = false;
};

// The library's own behaviour, on each store.
class LibraryTest : public StoreTest {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Stores, LibraryTest, ::testing::Values(Store::File, Store::Server), storeName);

TEST(MapLibrary, EmptyLibraryHoldsTheLayersMapsAndTablesTheProgramsExpect) {
  TempLibrary temp;
  MapLibrary& library = temp.library;
  QStringList expected = EmptyLibrary::registrationLayers() + EmptyLibrary::districtLayers();
  expected << QStringLiteral("申请");
  for (const QString& name : expected) {
    SCOPED_TRACE(name.toStdString());
    MapLayer layer = library.layer(name);
    ASSERT_TRUE(layer.isValid());
    EXPECT_EQ(layer.kind(), EntityType::Area);
    EXPECT_EQ(layer.storage(), LayerStorage::Persistent);
    EXPECT_EQ(layer.entityCount(), 0);
  }
  EXPECT_EQ(library.layer("申请").projType(), ProjType::GaussPlane);
  EXPECT_EQ(library.layer("采矿申请登记").projType(), ProjType::Geographic);
  EXPECT_EQ(library.layer("采矿申请受理").attributeTable(), QStringLiteral("采矿申请受理"));
  for (const char* name : {"Tp_Polymap", "Tp_Linemap", "Tp_Nodemap"}) {
    const MapTemplate tpl = library.templateByName(name);
    ASSERT_TRUE(tpl.isValid()) << name;
    EXPECT_TRUE(library.templateById(tpl.entityTemplate(EntityType::Area)).isValid());
  }
  EXPECT_TRUE(library.compoundMapNames().contains("项目范围"));
  EXPECT_TRUE(library.compoundMapNames().contains("矿业权图"));

  AttributeDatabase attributes;
  ASSERT_EQ(attributes.open(library.attributeDatabasePath()), MapError::None);
  for (const QString& name : EmptyLibrary::registrationLayers())
    EXPECT_EQ(attributes.columns(name), QStringList({"OID", "申请序号"})) << name.toStdString();
  for (const QString& name : EmptyLibrary::districtLayers())
    EXPECT_EQ(attributes.columns(name), QStringList({"OID", "geo_code", "NAME"})) << name.toStdString();
  EXPECT_EQ(attributes.columns("重叠信息"), QStringList({"OID", "区域坐标", "类别", "数据来源"}));
  EXPECT_EQ(library.attributeDatabasePath(), temp.folder() + "/map.MDB");
}

TEST(MapLibrary, EmptyLibraryIsNotMadeOverAnExistingFile) {
  TempLibrary temp;
  const QString attributePath = MapLibrary::attributeDatabasePathFor(temp.path());
  EXPECT_EQ(MapLibrary::createEmpty(temp.path()), MapError::AlreadyExists);
  QFile::remove(temp.path());
  EXPECT_EQ(MapLibrary::createEmpty(temp.path()), MapError::AlreadyExists);  // its attribute database is still there
  EXPECT_TRUE(QFile::exists(attributePath));
}

TEST(MapLibrary, WrittenFileOpensInOgrinfoWithItsLayersAndFeatureCounts) {
  TempLibrary temp;
  MapLibrary& library = temp.library;
  MapLayer registered = library.layer("采矿申请登记");
  const qint64 a = addSquare(registered, 117.0, 39.0, 0.01);
  const qint64 b = addSquare(registered, 117.1, 39.0, 0.01);
  ASSERT_TRUE(registered.createCompound({a, b}).ok());
  addSquare(registered, 117.2, 39.0, 0.01);
  addSquare(library.layer("国家规划区域"), 117.0, 39.0, 0.5);
  ASSERT_EQ(library.createLayer("临时项目", EntityType::Area, 50000, LayerStorage::Memory), MapError::None);
  addSquare(library.layer("临时项目"), 117.0, 39.0, 0.01);
  ASSERT_EQ(library.commit(), MapError::None);
  library.close();

  const QString summary = ogrinfoSummary(temp.path());
  if (summary.isEmpty()) GTEST_SKIP() << "ogrinfo is not on PATH";
  const QMap<QString, int> counts = ogrinfoCounts(summary);
  EXPECT_EQ(counts.value("采矿申请登记", -1), 3);  // the compound entity is no feature of its own
  EXPECT_EQ(counts.value("国家规划区域", -1), 1);
  EXPECT_EQ(counts.value("采矿申请受理", -1), 0);
  EXPECT_EQ(counts.value("申请", -1), 0);
  EXPECT_FALSE(counts.contains("临时项目"));
  EXPECT_EQ(counts.value("mapengine_entities", -1), 5);  // memory entities are not written
}

TEST(MapLibrary, BadFilesGiveAFailureFlag) {
  QTemporaryDir dir;
  TempLibrary good;
  good.library.close();

  auto writeFile = [&](const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
  };
  const QString text = writeFile("text.gpkg", "这不是图库\r\n");
  const QString empty = writeFile("empty.gpkg", {});
  const QString sqlite = dir.filePath("plain.gpkg");
  {
    sqlite3* db = nullptr;
    sqlite3_open(sqlite.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE t (a INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const QString foreign = dir.filePath("foreign.gpkg");
  {
    registerGdalDrivers();
    GdalDatasetPtr file(GetGDALDriverManager()->GetDriverByName("GPKG")->Create(foreign.toUtf8().constData(), 0, 0, 0,
                                                                                GDT_Unknown, nullptr));
    file->CreateLayer("roads", nullptr, wkbLineString, nullptr);
  }
  QFile original(good.path());
  original.open(QIODevice::ReadOnly);
  QByteArray bytes = original.readAll();
  for (qsizetype i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5);
  const QString damaged = writeFile("damaged.gpkg", bytes);

  const struct {
    const char* what;
    QString path;
    MapError expected;
  } cases[] = {
      {"missing", dir.filePath("none.gpkg"), MapError::FileMissing},
      {"folder", dir.path(), MapError::FileMissing},
      {"text file", text, MapError::NotALibrary},
      {"empty file", empty, MapError::NotALibrary},
      {"plain SQLite file", sqlite, MapError::NotALibrary},
      {"GeoPackage of another program", foreign, MapError::NotALibrary},
      {"damaged library", damaged, MapError::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapLibrary library;
    EXPECT_EQ(library.open(c.path), c.expected);
    EXPECT_FALSE(library.isOpen());
    EXPECT_EQ(library.handle(), 0);
    EXPECT_FALSE(library.layer("采矿申请登记").isValid());
    EXPECT_EQ(library.createLayer("x", EntityType::Area, 1), MapError::NotOpen);
  }
}

TEST(MapLibrary, LockedOrReadOnlyFileIsRefused) {
  ShortBusyTimeout shortWait;
  TempLibrary temp;
  temp.library.close();
  {
    ExclusiveLock lock(temp.path());
    ASSERT_TRUE(lock.locked());
    MapLibrary library;
    EXPECT_EQ(library.open(temp.path()), MapError::FileLocked);
  }
  if (geteuid() != 0) {  // permissions do not stop root
    QFile::setPermissions(temp.path(), QFile::ReadOwner);
    MapLibrary library;
    EXPECT_EQ(library.open(temp.path()), MapError::ReadOnly);
    EXPECT_EQ(library.open(temp.path(), MapLibrary::OpenMode::ReadOnly), MapError::None);
    QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner);
  }
  MapLibrary reader;
  ASSERT_EQ(reader.open(temp.path(), MapLibrary::OpenMode::ReadOnly), MapError::None);
  EXPECT_EQ(reader.createLayer("新图层", EntityType::Area, 1), MapError::ReadOnly);
  EXPECT_FALSE(reader.layer("采矿申请登记").addFigure(squareArea(117, 39, 0.1)).ok());
}

TEST_P(LibraryTest, CreatingAnExistingLayerFailsAndLeavesItAlone) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  MapLayer layer = library.layer("采矿申请登记");
  addSquare(layer, 117, 39, 0.01);
  EXPECT_EQ(library.createLayer("采矿申请登记", EntityType::Area, 1000), MapError::AlreadyExists);
  EXPECT_EQ(library.createLayer("采矿申请登记", EntityType::Area, 1000, LayerStorage::Memory), MapError::AlreadyExists);
  EXPECT_EQ(layer.entityCount(), 1);
  EXPECT_EQ(layer.mapScale(), 50000);

  for (const char* name : {"", "  ", "gpkg_contents", "rtree_x", "mapengine_layers", "SQLITE_x"})
    EXPECT_EQ(library.createLayer(name, EntityType::Area, 1), MapError::InvalidName) << name;
  EXPECT_EQ(library.deleteLayer("没有这个图层"), MapError::None);
}

TEST_P(LibraryTest, LayersByNamePositionAndCount) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  const int before = library.layerCount();
  ASSERT_EQ(library.createLayer("Celiang", EntityType::Line, 10000, LayerStorage::Memory), MapError::None);
  ASSERT_EQ(library.createLayer("远程甲", EntityType::Area, 10000), MapError::None);
  EXPECT_EQ(library.layerCount(), before + 2);
  EXPECT_EQ(library.layerAt(before).name(), QStringLiteral("Celiang"));
  EXPECT_EQ(library.layerAt(before + 1).name(), QStringLiteral("远程甲"));
  EXPECT_FALSE(library.layerAt(before + 2).isValid());
  EXPECT_FALSE(library.layerAt(-1).isValid());
  // Names compare without regard to case, as the file's tables do.
  EXPECT_EQ(library.layer("celiang").id(), library.layer("Celiang").id());
  EXPECT_EQ(library.createLayer("CELIANG", EntityType::Line, 1), MapError::AlreadyExists);
  EXPECT_EQ(library.deleteLayer("celiang"), MapError::None);
  EXPECT_FALSE(library.layer("Celiang").isValid());
  EXPECT_EQ(library.layerCount(), before + 1);
}

// A memory layer is the session's alone: made, changed and dropped while another program holds the
// library's write lock, without the library's sequence of layer ids, and nothing of it reaches the
// store (the other program finds nothing committed).
TEST_P(LibraryTest, MemoryLayersWaitForNoLockAndLeaveTheStoreAsItWas) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  ASSERT_EQ(library.createLayer("远程甲", EntityType::Area, 10000), MapError::None);
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConn;
  ASSERT_EQ(temp.openAnother(other, otherConn), MapError::None);
  {
    MapLibrary::Batch held(other);  // the other program's write holds the lock meanwhile
    ASSERT_EQ(library.createLayer("勘探申请", EntityType::Area, 50000, LayerStorage::Memory), MapError::None);
    ASSERT_EQ(library.layer("勘探申请").setTitle("勘探申请"), MapError::None);
    ASSERT_EQ(library.layer("勘探申请").setProjType(ProjType::GaussPlane), MapError::None);
    MapLibrary::Batch memory(library, LayerStorage::Memory);
    ASSERT_EQ(library.deleteLayer("勘探申请"), MapError::None);
    ASSERT_EQ(library.createLayer("勘探申请", EntityType::Area, 50000, LayerStorage::Memory), MapError::None);
    ASSERT_EQ(library.createLayer("临时项目", EntityType::Area, 50000, LayerStorage::Memory), MapError::None);
    ASSERT_EQ(memory.commit(), MapError::None);
  }
  EXPECT_FALSE(other.refresh().changed);
  EXPECT_EQ(library.layer("勘探申请").projType(), ProjType::Geographic);  // the layer made anew
  // The sequence gave the memory layers nothing, and each layer stands where it was made.
  ASSERT_EQ(library.createLayer("远程乙", EntityType::Area, 10000), MapError::None);
  EXPECT_EQ(library.layer("远程乙").id(), library.layer("远程甲").id() + 1);
  QStringList order;
  for (int i = 0; i < library.layerCount(); ++i) order << library.layerAt(i).name();
  EXPECT_EQ(order.mid(order.indexOf("远程甲")), (QStringList{"远程甲", "勘探申请", "临时项目", "远程乙"}));
  EXPECT_TRUE(other.refresh().changed);
}

TEST_P(LibraryTest, PersistentLayersSurviveAndMemoryLayersVanish) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  ASSERT_EQ(library.createLayer("远程甲", EntityType::Area, 10000), MapError::None);
  MapLayer remote = library.layer("远程甲");
  ASSERT_EQ(remote.setProjType(ProjType::GaussPlane), MapError::None);
  ASSERT_EQ(remote.setTitle("远程甲"), MapError::None);
  const qint64 kept = addSquare(remote, 500000, 4000000, 1000);
  ASSERT_EQ(library.createLayer("勘探申请", EntityType::Area, 50000, LayerStorage::Memory), MapError::None);
  const qint64 scratch = addSquare(library.layer("勘探申请"), 117, 39, 0.01);
  ASSERT_GT(scratch, kept);

  temp.reopen();
  remote = library.layer("远程甲");
  ASSERT_TRUE(remote.isValid());
  EXPECT_EQ(remote.projType(), ProjType::GaussPlane);
  EXPECT_EQ(remote.mapScale(), 10000);
  EXPECT_EQ(remote.title(), QStringLiteral("远程甲"));
  EXPECT_EQ(remote.entitiesOfType(EntityType::Area), OidList({kept}));
  EXPECT_NEAR(library.entity(kept).area(), 1e6, 1e-6);
  EXPECT_FALSE(library.layer("勘探申请").isValid());
  EXPECT_FALSE(library.entity(scratch).isValid());
}

TEST_P(LibraryTest, OidsAreUniqueAcrossLayersAndNeverReused) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  ASSERT_EQ(library.createLayer("临时项目", EntityType::Area, 1, LayerStorage::Memory), MapError::None);
  QSet<qint64> seen;
  for (const QString& name : {schema::kRegisterTable, QStringLiteral("临时项目"), schema::kPlanningAreaTable})
    for (int i = 0; i < 3; ++i) {
      const qint64 oid = addSquare(library.layer(name), 117 + i * 0.1, 39, 0.01);
      EXPECT_GT(oid, 0);
      EXPECT_FALSE(seen.contains(oid));
      seen.insert(oid);
    }
  const qint64 last = addSquare(library.layer("采矿申请登记"), 118, 39, 0.01);
  ASSERT_EQ(library.deleteEntity(last), MapError::None);
  temp.reopen();
  const qint64 next = addSquare(library.layer("采矿申请登记"), 118, 39, 0.01);
  EXPECT_GT(next, last);
}

TEST_P(LibraryTest, HandlesFindOpenLibrariesOnly) {
  StoreLibrary& temp = *store;
  const int handle = temp.library.handle();
  ASSERT_GT(handle, 0);
  EXPECT_EQ(MapLibrary::fromHandle(handle), &temp.library);
  MapLayer layer = temp.library.layer("采矿申请登记");
  temp.library.close();
  EXPECT_EQ(MapLibrary::fromHandle(handle), nullptr);
  EXPECT_FALSE(layer.isValid());
  EXPECT_EQ(layer.addFigure(squareArea(117, 39, 0.1)).error, MapError::NoSuchLayer);
  EXPECT_EQ(layer.setMapScale(5), MapError::NoSuchLayer);
  temp.reopen();
  EXPECT_NE(temp.library.handle(), handle);
  EXPECT_FALSE(layer.isValid());  // a handle of the closed library stays stale
}

TEST(MapLibrary, AFailedWriteLeavesNothingBehind) {
  ShortBusyTimeout shortWait;
  TempLibrary temp;
  MapLibrary& library = temp.library;
  MapLayer layer = library.layer("采矿申请登记");
  const qint64 first = addSquare(layer, 117, 39, 0.01);
  {
    // Another program holds the file while we write: every write fails, and none leaves a trace.
    ExclusiveLock lock(temp.path());
    ASSERT_TRUE(lock.locked());
    PointList points;
    for (const Ring& ring : {square(117.1, 39, 0.01), square(117.2, 39, 0.01)})
      for (const MapPoint& p : ring) points.add(p);
    EXPECT_EQ(layer.addPolygons(points, {5, 5}).error, MapError::StorageFailed);
    EXPECT_EQ(layer.entitiesOfType(EntityType::None), OidList({first}));
    EXPECT_EQ(library.createLayer("新图层", EntityType::Area, 1), MapError::StorageFailed);
    // The file cannot be read again while it is held; the library reports that instead of stale layers.
    EXPECT_NE(library.deleteLayer("国家规划区域"), MapError::None);
    EXPECT_NE(library.deleteEntity(first), MapError::None);
  }
  EXPECT_EQ(layer.entitiesOfType(EntityType::None), OidList({first}));
  EXPECT_FALSE(library.layer("新图层").isValid());
  EXPECT_TRUE(library.layer("国家规划区域").isValid());
  EXPECT_TRUE(library.entity(first).isValid());
  // The library works on once the other program lets go.
  EXPECT_GT(addSquare(layer, 117.3, 39, 0.01), first);
  EXPECT_EQ(library.createLayer("新图层", EntityType::Area, 1), MapError::None);
  temp.reopen();
  EXPECT_EQ(library.layer("采矿申请登记").entityCount(), 2);
  EXPECT_TRUE(library.layer("新图层").isValid());
  EXPECT_TRUE(library.layer("国家规划区域").isValid());
}

TEST(MapLibrary, ABatchWhoseTransactionEndedUnderItKeepsNoneOfItsWrites) {
  // A write refused for a full disk can make SQLite end the file's transaction by itself. The writes
  // the batch goes on with must not then be committed one by one: the batch fails, the file is as
  // it was before it.
  TempLibrary temp;
  MapLibrary& library = temp.library;
  const qint64 first = addSquare(library.layer("采矿申请登记"), 117, 39, 0.01);
  {
    MapLibrary::Batch batch(library);
    addSquare(library.layer("采矿申请登记"), 117.1, 39, 0.01);
    sqlite3_exec(LibraryAccess::state(library)->sqlite(), "ROLLBACK", nullptr, nullptr, nullptr);
    library.deleteLayer("国家规划区域");
    library.createLayer("新图层", EntityType::Area, 1);
    addSquare(library.layer("采矿申请登记"), 117.2, 39, 0.01);
    EXPECT_EQ(batch.commit(), MapError::StorageFailed);
  }
  temp.reopen();
  EXPECT_EQ(library.layer("采矿申请登记").entitiesOfType(EntityType::None), OidList({first}));
  EXPECT_TRUE(library.layer("国家规划区域").isValid());
  EXPECT_FALSE(library.layer("新图层").isValid());
  // The library writes on as before.
  EXPECT_GT(addSquare(library.layer("采矿申请登记"), 117.3, 39, 0.01), first);
}

TEST_P(LibraryTest, BatchKeepsAllOrNothing) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  {
    MapLibrary::Batch batch(library);
    ASSERT_EQ(library.createLayer("远程甲", EntityType::Area, 1), MapError::None);
    addSquare(library.layer("远程甲"), 117, 39, 0.01);
    addSquare(library.layer("采矿申请登记"), 117, 39, 0.01);
  }  // ended without commit
  EXPECT_FALSE(library.layer("远程甲").isValid());
  EXPECT_EQ(library.layer("采矿申请登记").entityCount(), 0);
  {
    MapLibrary::Batch batch(library);
    ASSERT_EQ(library.createLayer("远程甲", EntityType::Area, 1), MapError::None);
    addSquare(library.layer("远程甲"), 117, 39, 0.01);
    EXPECT_EQ(batch.commit(), MapError::None);
  }
  temp.reopen();
  EXPECT_EQ(library.layer("远程甲").entityCount(), 1);
}

TEST(MapLibrary, DeletedLayerLeavesNoRowsForOtherReaders) {
  TempLibrary temp;
  MapLibrary& library = temp.library;
  ASSERT_EQ(library.createLayer("远程甲", EntityType::Area, 1), MapError::None);
  for (int i = 0; i < 3; ++i) addSquare(library.layer("远程甲"), 117 + i * 0.1, 39, 0.01);
  addSquare(library.layer("采矿申请登记"), 117, 39, 0.01);
  ASSERT_EQ(library.deleteLayer("远程甲"), MapError::None);
  library.close();
  const QString summary = ogrinfoSummary(temp.path());
  if (summary.isEmpty()) GTEST_SKIP() << "ogrinfo is not on PATH";
  const QMap<QString, int> counts = ogrinfoCounts(summary);
  EXPECT_FALSE(counts.contains("远程甲"));
  EXPECT_EQ(counts.value("mapengine_entities", -1), 1);
  EXPECT_EQ(counts.value("采矿申请登记", -1), 1);
}
