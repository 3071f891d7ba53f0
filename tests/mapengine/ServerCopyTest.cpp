// The copy of a server library's figures on the clerk's machine: the queries read it and answer as
// the server does, other clerks' commits (rows added, changed, deleted, layers made and deleted) come
// in at refresh, a rolled-back write leaves it as it was, programs of one machine share it, a
// damaged copy or one of another library is made anew, a copy read whole is built at once and one
// whose building did not finish is never used, and a copy behind the pruned list of deleted rows is
// read whole. A machine without the copy reads the server while the copy is built behind it; the
// copy's folder and files are the clerk's alone.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/text/TextFile.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryState.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/StoredFigures.h"
#include "mapengine/serverstore/MirrorBuilder.h"
#include "mapengine/serverstore/PageSums.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"
#include "support/ChildTests.h"
#include "support/DiskFullVfs.h"
#include "support/OfficeServer.h"
#include "support/Reads.h"
#include "support/TempProgramFolder.h"
#include "support/TestServer.h"

#include <sqlite3.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <iostream>
#include <optional>
#include <set>

namespace mapengine {
namespace servercopy {

const QString kOtherLayer = QStringLiteral("划定矿区范围");

QString oidsText(const OidList& oids) {
  QStringList parts;
  for (qint64 oid : oids) parts << QString::number(oid);
  return parts.join(u',');
}

QString figureText(const Figure& figure) {
  const MapRect box = figure.bounds();
  return QStringLiteral("%1 %2 %3 %4 %5")
      .arg(figure.polygons.size())
      .arg(box.minX, 0, 'f', 6)
      .arg(box.minY, 0, 'f', 6)
      .arg(box.maxX, 0, 'f', 6)
      .arg(box.maxY, 0, 'f', 6);
}

/// The figures of a layer whose stored box meets a rectangle, as text (the map window's view of it).
QString figuresInText(MapLayer& layer, const MapRect& rect) {
  QStringList found;
  for (const auto& [oid, figure] : layer.figuresIn(rect)) found << QString::number(oid) + u':' + figureText(figure);
  return found.join(u';');
}

/// What the queries of every persistent layer answer, as lines of text: the whole view and small
/// views through the R-tree among them.
QStringList answers(const MapLibrary& library) {
  QStringList lines;
  for (int i = 0; i < library.layerCount(); ++i) {
    MapLayer layer = library.layerAt(i);
    const QString name = layer.name();
    QStringList figures;
    if (!layer.forEachFigure(
            [&](qint64 oid, const Figure& figure) { figures << QString::number(oid) + u':' + figureText(figure); })) {
      // A pass that failed part way is dropped, and asked for again, as the map window does.
      figures.clear();
      EXPECT_TRUE(layer.forEachFigure(
          [&](qint64 oid, const Figure& figure) { figures << QString::number(oid) + u':' + figureText(figure); }));
    }
    lines << name + QStringLiteral(" figures ") + figures.join(u';');
    lines << name + QStringLiteral(" rectangle ") + figuresInText(layer, {116.0, 38.0, 119.0, 41.0, false});
    for (int tile = 0; tile < 25; ++tile) {
      const double x = 116.0 + (tile % 5) * 0.3, y = 38.0 + (tile / 5) * 0.3;
      lines << name + QStringLiteral(" viewport%1 ").arg(tile) + figuresInText(layer, {x, y, x + 0.3, y + 0.3, false});
    }
    lines << name + QStringLiteral(" area ") + oidsText(layer.selectInArea(test::squareArea(116.95, 38.95, 0.2)));
    lines << name + QStringLiteral(" range ") + oidsText(layer.selectInRange({117.0, 39.0}, 15000));
    QStringList at;
    for (double x : {117.005, 117.105, 117.205, 117.305, 118.005}) at << QString::number(layer.entityAt({x, 39.005}));
    lines << name + QStringLiteral(" at ") + at.join(u',');
  }
  return lines;
}

/// Runs a statement on the copy file in a folder, as the programs open it; the first column of its first
/// row, -1 when there is no row or no copy.
qint64 onCopy(const QString& folder, const QByteArray& sql) {
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.copy")}, QDir::Files);
  if (files.size() != 1) return -1;
  sqlite3* db = nullptr;
  qint64 value = -1;
  if (sqlite3_open_v2(QDir(folder).filePath(files.first()).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                      PageSums::vfs()) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return value;
}

/// The change counter the copy in a folder reflects, read from its file; -1 when there is none.
qint64 copyCounter(const QString& folder) {
  return onCopy(folder, "SELECT value FROM mapengine_mirror WHERE key = 'counter'");
}

constexpr qint64 kKeptStamps = 4;

/// Fewer kept stamps for a library while it is open: its commits prune the lists without thousands of them.
void keepStamps(MapLibrary& library) {
  LibraryAccess::state(library)->keptStamps = kKeptStamps;
}

class ServerCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<test::StoreLibrary>(test::Store::Server);
    if (!store->skipReason().isEmpty()) GTEST_SKIP() << store->skipReason().toStdString();
  }
  MapLibrary& library() { return store->library; }
  db::Connection& server() { return *store->server(); }
  qint64 serverCounter() {
    return readValue(server().scalar(QStringLiteral("select value from %1 where key = 'change_count'")
                                         .arg(ServerNames::qualified(store->location().schema, "mapengine_library"))))
        .toLongLong();
  }
  /// Another clerk's library on another machine: no copy on this one.
  MapError openElsewhere(MapLibrary& other, std::unique_ptr<db::Connection>& connection) {
    const QString folder = MapLibrary::serverCacheFolder();
    MapLibrary::setServerCacheFolder({});
    const MapError opened = store->openAnother(other, connection);
    MapLibrary::setServerCacheFolder(folder);
    return opened;
  }
  /// What the server itself answers: a library opened without a copy.
  QStringList serverAnswers() {
    MapLibrary plain;
    std::unique_ptr<db::Connection> connection;
    EXPECT_EQ(openElsewhere(plain, connection), MapError::None);
    return answers(plain);
  }
  /// The stamps of the deleted rows the server lists.
  std::set<qint64> deletedStamps() {
    std::set<qint64> stamps;
    for (const db::Record& row : readRows(server().query(
             QStringLiteral("select distinct stamp from %1")
                 .arg(ServerNames::qualified(store->location().schema, QStringLiteral("mapengine_deleted"))))))
      stamps.insert(qint64(row.number(0)));
    return stamps;
  }
  /// The lowest stamp whose deletions are all listed, as the library notes it; 0 without the note.
  qint64 deletedFrom() {
    return readValue(server().scalar(QStringLiteral("select value from %1 where key = 'deletions_listed_from'")
                                         .arg(ServerNames::qualified(store->location().schema, "mapengine_library"))))
        .toLongLong();
  }
  /// The copy answers as the server does, and reflects what the server committed.
  void expectInStep() {
    EXPECT_TRUE(test::copyInUse(library()));
    EXPECT_EQ(answers(library()), serverAnswers());
    EXPECT_EQ(copyCounter(store->cacheFolder()), serverCounter());
  }
  /// Four squares committed and the copy in step with them, then the library closed: the copy's folder.
  QString fourSquaresInStepThenClosed() {
    for (int i = 0; i < 4; ++i)
      EXPECT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.0 + i * 0.1, 39.0, 0.01), 0);
    expectInStep();
    library().close();
    return store->cacheFolder();
  }
  /// A new library as one made before the stamps: no stamp triggers, no list of deleted rows.
  void makeLibraryWithoutStamps() {
    store.reset();
    store = std::make_unique<test::StoreLibrary>(test::Store::Server);
    const QString schema = db::quoteName(store->location().schema);
    ASSERT_TRUE(store->admin()->execute(QStringLiteral("drop function %1.mapengine_stamp() cascade").arg(schema)).ok);
    ASSERT_TRUE(
        store->admin()->execute(QStringLiteral("drop function %1.mapengine_stamp_entity() cascade").arg(schema)).ok);
    ASSERT_TRUE(store->admin()
                    ->execute(QStringLiteral("alter table %1.mapengine_entities drop column %2")
                                  .arg(schema, db::quoteName(ServerMirror::stampColumn())))
                    .ok);
    ASSERT_TRUE(store->admin()->execute(QStringLiteral("drop table %1.mapengine_deleted").arg(schema)).ok);
    store->reopen();
  }
  std::unique_ptr<test::StoreLibrary> store;
};

// A write of another program straight to a feature table, with the library's counter raised.
void moveOnServer(db::Connection& server, const QString& schema, qint64 oid, double x) {
  ASSERT_TRUE(server.beginTransaction().ok);
  ASSERT_TRUE(server
                  .execute(QStringLiteral("update %1 set geom = ST_MakeEnvelope(?, 39.0, ?, 39.01) where \"OID\" = ?")
                               .arg(ServerNames::qualified(schema, ServerNames::featureTable(test::kRightsLayer))),
                           {x, x + 0.01, oid})
                  .ok);
  ASSERT_TRUE(server
                  .execute(QStringLiteral("update %1 set value = cast(cast(value as bigint) + 1 as text) "
                                          "where key = 'change_count'")
                               .arg(ServerNames::qualified(schema, "mapengine_library")))
                  .ok);
  ASSERT_TRUE(server.commit().ok);
}

// Another clerk's commits of every kind come into the copy at refresh, on a library with stamps and
// on one made before them (whose copy is read whole when the counter moved).
TEST_F(ServerCopyTest, AnotherClerksCommitsComeInAtRefresh) {
  for (const bool stamped : {true, false}) {
    SCOPED_TRACE(stamped ? "stamped" : "without stamps");
    if (!stamped) makeLibraryWithoutStamps();
    const qint64 a = test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01);
    const qint64 b = test::addSquare(library().layer(test::kRightsLayer), 117.1, 39.0, 0.01);
    const qint64 c = test::addSquare(library().layer(test::kRightsLayer), 117.2, 39.0, 0.01);
    ASSERT_GT(test::addSquare(library().layer(kOtherLayer), 117.0, 39.0, 0.02), 0);
    expectInStep();

    MapLibrary other;
    std::unique_ptr<db::Connection> otherConnection;
    ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
    const qint64 added = test::addSquare(other.layer(test::kRightsLayer), 117.3, 39.0, 0.01);
    ASSERT_EQ(other.deleteEntity(b), MapError::None);
    ASSERT_EQ(other.setEntityText(c, QStringLiteral("改")), MapError::None);
    moveOnServer(*otherConnection, store->location().schema, a, 118.0);
    ASSERT_EQ(other.createLayer(QStringLiteral("新图层"), EntityType::Area, 1), MapError::None);
    const qint64 inNew = test::addSquare(other.layer(QStringLiteral("新图层")), 117.0, 39.0, 0.01);
    ASSERT_EQ(other.deleteLayer(kOtherLayer), MapError::None);

    library().refresh();
    expectInStep();
    MapLayer layer = library().layer(test::kRightsLayer);
    EXPECT_EQ(layer.entityAt({117.305, 39.005}), added);
    EXPECT_EQ(layer.entityAt({117.105, 39.005}), 0);
    EXPECT_EQ(layer.entityAt({117.005, 39.005}), 0);
    EXPECT_EQ(layer.entityAt({118.005, 39.005}), a);
    EXPECT_EQ(library().layer(QStringLiteral("新图层")).entityAt({117.005, 39.005}), inNew);
    EXPECT_FALSE(library().layer(kOtherLayer).isValid());
  }
}

// A write rolled back (this program's batch, another's transaction on the server) leaves the copy
// and the answers as they were.
TEST_F(ServerCopyTest, ARolledBackWriteLeavesTheCopyAsItWas) {
  const qint64 kept = test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01);
  expectInStep();
  const QStringList before = answers(library());
  const qint64 counter = copyCounter(store->cacheFolder());
  {
    MapLibrary::Batch batch(library());
    ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.1, 39.0, 0.01), 0);
    EXPECT_GT(library().layer(test::kRightsLayer).entityAt({117.105, 39.005}), 0);  // inside the write: its own figure
  }
  EXPECT_EQ(answers(library()), before);
  std::unique_ptr<db::Connection> other;
  MapLibrary otherLibrary;
  ASSERT_EQ(store->openAnother(otherLibrary, other), MapError::None);
  ASSERT_TRUE(other->beginTransaction().ok);
  ASSERT_TRUE(other
                  ->execute(QStringLiteral("delete from %1")
                                .arg(ServerNames::qualified(store->location().schema,
                                                            ServerNames::featureTable(test::kRightsLayer))))
                  .ok);
  ASSERT_TRUE(other->rollback().ok);
  library().refresh();
  EXPECT_EQ(answers(library()), before);
  EXPECT_EQ(copyCounter(store->cacheFolder()), counter);
  EXPECT_EQ(library().layer(test::kRightsLayer).entityAt({117.005, 39.005}), kept);
}

const char* const kCopyClerkVariable = "MRR_SERVER_COPY_CHILD";
constexpr int kCopyClerks = 3;
constexpr int kCopyFigures = 8;

// Programs of one machine write and query at once through one copy: each finds its own figures as

// The direct reader is looked at as the copy stands: after this program's own write the copy is
// behind and is not used, and the look sends nothing to the server (a statement would find this
// program's session ended).
TEST_F(ServerCopyTest, ALookAtTheCopyAsItStandsSendsNothing) {
  ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01), 0);
  expectInStep();
  const qint64 added = test::addSquare(library().layer(test::kRightsLayer), 117.1, 39.0, 0.01);
  ASSERT_GT(added, 0);
  const qint64 session = readValue(server().scalar(QStringLiteral("select pg_backend_pid()"))).toLongLong();
  ASSERT_TRUE(store->admin()->execute(QStringLiteral("select pg_terminate_backend(?)"), {session}).ok);

  const LibraryState* state = LibraryAccess::state(library());
  EXPECT_EQ(state->storedFigures(), nullptr);
  EXPECT_FALSE(server().isLost());
}
// it commits them, and the copy ends in step with the server.
TEST_F(ServerCopyTest, ProgramsOfOneMachineShareTheCopy) {
  const std::vector<ChildRun> runs = runChildTests(QStringLiteral("ServerCopyChild.AddAndFind"), kCopyClerkVariable,
                                                   QStringList(kCopyClerks, store->joinText()), 120000);
  for (const ChildRun& run : runs) EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
  library().refresh();
  EXPECT_EQ(library().layer(test::kRightsLayer).entitiesOfType(EntityType::Area).count(), kCopyClerks * kCopyFigures);
  expectInStep();
}

TEST(ServerCopyChild, AddAndFind) {
  const QString join = childValue(kCopyClerkVariable);
  if (join.isEmpty()) GTEST_SKIP() << "run by ServerCopyTest only";
  MapLibrary library;
  std::unique_ptr<db::Connection> server;
  db::Connection registerFile;
  ASSERT_EQ(test::StoreLibrary::openJoined(join, library, server, registerFile), MapError::None);
  const double y = 39.0 + 0.1 * (getpid() % 100);
  for (int i = 0; i < kCopyFigures; ++i) {
    const double x = 117.0 + i * 0.02;
    const AddResult added = library.layer(test::kRightsLayer).addFigure(test::squareArea(x, y, 0.01));
    ASSERT_TRUE(added.ok()) << added.error.message.toStdString();
    const qint64 oid = added.first();
    EXPECT_EQ(library.layer(test::kRightsLayer).entityAt({x + 0.005, y + 0.005}), oid);
  }
}

// A damaged copy file, and a copy of a library since made again under the same schema, are made
// anew: the answers are the server's.
TEST_F(ServerCopyTest, ADamagedOrForeignCopyIsMadeAnew) {
  const QString folder = fourSquaresInStepThenClosed();
  const QString file = QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0));
  QFile damaged(file);
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  damaged.write(QByteArray(4096, 'x'));
  damaged.close();
  store->reopen();
  expectInStep();

  // The library made again: a counter below the copy's, other rows.
  library().close();
  store->makeLibraryAgain();
  store->reopen();
  const qint64 only = test::addSquare(library().layer(test::kRightsLayer), 117.2, 39.0, 0.01);
  expectInStep();
  EXPECT_EQ(library().layer(test::kRightsLayer).entitiesOfType(EntityType::Area), OidList{only});
}

/// 1 when the copy in a folder passes SQLite's checks of the file and of the rights layer's R-tree, keeps
/// SQLite's rollback journal, and is the clerk's alone.
qint64 copyChecked(const QString& folder) {
  const QFileInfo file(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0)));
  const auto privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto privateFolder = privateFile | QFileDevice::ExeOwner;
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_EQ(file.permissions() & (privateFolder | others), privateFile) << file.filePath().toStdString();
  EXPECT_EQ(QFileInfo(folder).permissions() & (privateFolder | others), privateFolder);
  return onCopy(folder, "SELECT rtreecheck('rtree_" + test::kRightsLayer.toUtf8() +
                            "_geom') = 'ok' AND (SELECT journal_mode FROM pragma_journal_mode) = 'delete' AND "
                            "(SELECT integrity_check FROM pragma_integrity_check) = 'ok'");
}

// A new machine reads the copy whole in one pass (its R-tree built at once, deep enough for nodes
// above the leaves); the copy answers as the server does, and later commits of another clerk go
// into that R-tree as into one filled row by row.
TEST_F(ServerCopyTest, ACopyReadWholeIsBuiltAtOnce) {
  std::vector<qint64> oids;
  {
    MapLibrary::Batch batch(library());
    for (int i = 0; i < 3000; ++i)
      oids.push_back(test::addSquare(library().layer(test::kRightsLayer), 116.0 + (i % 60) * 0.05,
                                     38.0 + (i / 60) * 0.05, 0.01 + (i % 7) * 0.002));
    ASSERT_EQ(batch.commit(), MapError::None);
  }
  library().close();
  const QString folder = store->cacheFolder();
  for (const QString& file : QDir(folder).entryList(QDir::Files)) QFile::remove(QDir(folder).filePath(file));
  store->reopen();
  expectInStep();
  EXPECT_EQ(copyChecked(folder), 1);

  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
  moveOnServer(*otherConnection, store->location().schema, oids[10], 118.3);
  ASSERT_EQ(other.deleteEntity(oids[20]), MapError::None);
  ASSERT_GT(test::addSquare(other.layer(test::kRightsLayer), 119.5, 41.5, 0.01), 0);
  library().refresh();
  expectInStep();
  EXPECT_EQ(copyChecked(folder), 1);
}

/// Builds the copy of the library in folder as the builder behind the reads does; its outcome.
MirrorBuilder::Outcome buildCopy(db::Connection& server, const QString& folder, const QString& schema) {
  MirrorBuilder builder(server, folder, schema);
  while (builder.outcome() == MirrorBuilder::Outcome::Building) QThread::msleep(5);
  EXPECT_TRUE(builder.failure().isEmpty()) << builder.failure().toStdString();
  return builder.outcome();
}

// A copy without its counter (one an earlier program left half built) is never used, nor is a work
// file a build left behind: the next opening builds the copy whole. A build that fails (here a
// feature table gone from the server while it runs) puts nothing in place of the copy, which stays
// as it was.
TEST_F(ServerCopyTest, ACopyNotBuiltWholeIsNeverUsed) {
  const QString folder = fourSquaresInStepThenClosed();
  const QByteArray rights = quotedSqliteName(test::kRightsLayer);
  ASSERT_EQ(onCopy(folder, "DELETE FROM mapengine_mirror WHERE key = 'counter' RETURNING 1"), 1);
  ASSERT_EQ(onCopy(folder, "INSERT INTO " + rights + " SELECT 999999, geom FROM " + rights + " LIMIT 1 RETURNING 1"),
            1);
  const QString work =
      QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0)) + QStringLiteral(".new");
  {
    QFile halfBuilt(work);
    ASSERT_TRUE(halfBuilt.open(QIODevice::WriteOnly));
    halfBuilt.write(QByteArray(8192, 'h'));
  }
  store->reopen();
  expectInStep();
  EXPECT_EQ(onCopy(folder, "SELECT count(*) FROM " + rights + " WHERE \"OID\" = 999999"), 0);
  EXPECT_FALSE(QFile::exists(work));
  library().close();

  const QString schema = store->location().schema;
  const QString table = ServerNames::qualified(schema, ServerNames::featureTable(test::kRightsLayer));
  ASSERT_TRUE(store->admin()->execute(QStringLiteral("alter table %1 rename to hidden_rights").arg(table)).ok);
  MirrorBuilder failing(server(), folder, schema);
  while (failing.outcome() == MirrorBuilder::Outcome::Building) QThread::msleep(5);
  EXPECT_EQ(failing.outcome(), MirrorBuilder::Outcome::Failed);
  EXPECT_TRUE(failing.failure().startsWith(QStringLiteral("读取服务器时出错"))) << failing.failure().toStdString();
  ASSERT_TRUE(store->admin()
                  ->execute(QStringLiteral("alter table %1 rename to %2")
                                .arg(ServerNames::qualified(schema, QStringLiteral("hidden_rights")),
                                     db::quoteName(ServerNames::featureTable(test::kRightsLayer))))
                  .ok);
  EXPECT_EQ(copyCounter(folder), serverCounter());
  EXPECT_EQ(onCopy(folder, "SELECT count(*) FROM " + rights), 4);
  EXPECT_FALSE(QFile::exists(work));
}

// A layer read whole comes in whole across the ends of its blocks and pieces, streamed into a fresh
// copy by the builder or read in pieces through the connection by a catch-up in place (the layer new
// to the copy): a last piece full (nothing after it) and one of a single row; each figure as the
// server stores it, each box in the R-tree.
TEST_F(ServerCopyTest, ALayerReadWholeComesInWhole) {
  const QString schema = store->location().schema;
  const QString table = ServerNames::qualified(schema, ServerNames::featureTable(test::kRightsLayer));
  const QByteArray rights = quotedSqliteName(test::kRightsLayer);
  const QString add =
      QStringLiteral(
          "insert into %1 (\"OID\", geom) select g, ST_SetSRID(ST_MakeEnvelope(116 + (g % 200) * 0.01, "
          "38 + (g / 200) * 0.01, 116.005 + (g % 200) * 0.01, 38.005 + (g / 200) * 0.01), "
          "(select Find_SRID(%2, %3, 'geom'))) from generate_series(cast(? as bigint), cast(? as bigint)) as g")
          .arg(table, db::quote(schema), db::quote(ServerNames::featureTable(test::kRightsLayer)));
  library().close();
  qint64 rows = 0;
  for (const qint64 upTo : {16384, 16385}) {
    SCOPED_TRACE(upTo);
    ASSERT_TRUE(store->admin()->execute(add, {rows + 1, upTo}).ok);
    rows = upTo;
    for (const bool inPlace : {false, true}) {
      SCOPED_TRACE(inPlace ? "in place" : "built whole");
      QTemporaryDir folder;
      if (inPlace) {
        // A copy that does not know the layer yet, then a commit: the catch-up reads the layer whole.
        const QByteArray id =
            QByteArray::number(readValue(server().scalar(QStringLiteral("select id from %1 where name = ?")
                                                             .arg(ServerNames::qualified(schema, "mapengine_layers")),
                                                         {test::kRightsLayer}))
                                   .toLongLong());
        ASSERT_EQ(buildCopy(server(), folder.path(), schema), MirrorBuilder::Outcome::Whole);
        ASSERT_EQ(onCopy(folder.path(), "DELETE FROM mapengine_mirror_layers WHERE id = " + id + " RETURNING 1"), 1);
        moveOnServer(*store->admin(), schema, 1, 116.0);
        ServerMirror::Found found;
        QString why;
        std::unique_ptr<ServerMirror> copy = ServerMirror::open(
            readValue(ServerMirror::pathIn(folder.path(), server(), schema)), server(), schema, true, found, why);
        ASSERT_TRUE(copy) << why.toStdString();
        ASSERT_EQ(copy->catchUp(), std::nullopt);
        EXPECT_TRUE(copy->toBuildWhole().isEmpty()) << copy->toBuildWhole().toStdString();
      } else {
        ASSERT_EQ(buildCopy(server(), folder.path(), schema), MirrorBuilder::Outcome::Whole);
      }
      EXPECT_EQ(copyCounter(folder.path()), serverCounter());
      EXPECT_EQ(onCopy(folder.path(), "SELECT count(*) FROM " + rights), rows);
      EXPECT_EQ(onCopy(folder.path(),
                       "SELECT rows FROM mapengine_mirror_layers WHERE name = '" + test::kRightsLayer.toUtf8() + "'"),
                rows);
      EXPECT_EQ(onCopy(folder.path(), "SELECT count(*) FROM rtree_" + test::kRightsLayer.toUtf8() + "_geom"), rows);
      EXPECT_EQ(copyChecked(folder.path()), 1);
      // The figures at the ends of the blocks and pieces byte for byte: their WKB after the blob's header.
      for (const qint64 oid : {qint64(1), qint64(3), qint64(256), qint64(257), qint64(2048), qint64(2049), qint64(8192),
                               qint64(8193), qint64(16383), rows}) {
        const QString wkb =
            readValue(server().scalar(QStringLiteral("select upper(encode(ST_AsBinary(geom), 'hex')) from %1 "
                                                     "where \"OID\" = ?")
                                          .arg(table),
                                      {oid}))
                .toString();
        EXPECT_EQ(onCopy(folder.path(), "SELECT hex(substr(geom, 9)) = '" + wkb.toLatin1() + "' FROM " + rights +
                                            " WHERE \"OID\" = " + QByteArray::number(oid)),
                  1)
            << oid;
      }
    }
  }
}

// The clerk's commits prune the list of deleted rows: after each one the deletions of the last
// stamps are all still listed, none older than the noted lowest stamp is, and the list does not
// grow without end. A library without the list goes on committing as before.
TEST_F(ServerCopyTest, TheClerksCommitsPruneTheDeletedRows) {
  for (const bool stamped : {true, false}) {
    SCOPED_TRACE(stamped ? "stamped" : "without stamps");
    if (!stamped) makeLibraryWithoutStamps();
    keepStamps(library());
    std::vector<qint64> oids;
    for (int i = 0; i < 3 * kKeptStamps; ++i)
      oids.push_back(test::addSquare(library().layer(test::kRightsLayer), 117.0 + i * 0.02, 39.0, 0.01));
    std::set<qint64> deletedAt;  // the stamps of the commits that deleted a figure
    for (const qint64 oid : oids) {
      const MapOutcome deleted = library().deleteEntity(oid);
      ASSERT_EQ(deleted, MapError::None) << deleted.message.toStdString();
      const qint64 counter = serverCounter();
      deletedAt.insert(counter);
      if (!stamped) continue;
      const qint64 from = deletedFrom();
      EXPECT_LE(from, counter - kKeptStamps + 1);
      EXPECT_GT(from, counter - 2 * kKeptStamps);
      EXPECT_EQ(deletedStamps(), std::set<qint64>(deletedAt.lower_bound(from), deletedAt.end()));
    }
    if (!stamped) {
      EXPECT_EQ(deletedFrom(), 0);
    }
    EXPECT_TRUE(library().layer(test::kRightsLayer).entitiesOfType(EntityType::Area).isEmpty());
  }
}

// A note above what a prune would note (an upgrade's, whose library never listed the deletions before
// it) stays until the prunes pass it: a lower one would make a copy take deletions never listed as none.
TEST_F(ServerCopyTest, ThePrunesNeverLowerTheNotedLowestStamp) {
  keepStamps(library());
  const auto add = [&] { ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01), 0); };
  add();
  if (serverCounter() % kKeptStamps == 0) add();
  const qint64 upgradedAt = serverCounter();
  ASSERT_TRUE(server()
                  .execute(QStringLiteral("insert into %1 (id, key, value) select max(id) + 1, "
                                          "'deletions_listed_from', ? from %1")
                               .arg(ServerNames::qualified(store->location().schema, "mapengine_library")),
                           {QString::number(upgradedAt + 1)})
                  .ok);
  while (serverCounter() % kKeptStamps != 0) add();  // the first prune after the note
  EXPECT_EQ(deletedFrom(), upgradedAt + 1);
  do add();
  while (serverCounter() % kKeptStamps != 0);  // the next one passes it
  EXPECT_EQ(deletedFrom(), serverCounter() - kKeptStamps + 1);
}

// A copy whose counter is below the noted lowest stamp was not opened while another clerk deleted a
// figure and many commits passed: it is built whole again behind the reads, which the server answers
// meanwhile (what it held of its own, here a stray row, is gone), and misses no deletion and no
// figure. A copy whose next stamp is still listed catches up from the list (the stray row stays).
TEST_F(ServerCopyTest, ACopyBehindThePrunedDeletionsIsReadWhole) {
  struct Case {
    const char* name;
    qint64 residue;  // of the copy's counter, modulo the kept stamps
    qint64 beyond;   // how far the lowest listed stamp goes past the copy's counter
    bool whole;
  };
  const Case cases[] = {{"far behind", 1, 2 * kKeptStamps, true},
                        {"its next stamp pruned", kKeptStamps - 1, 2, true},
                        {"its next stamp listed", 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) {
      store.reset();
      store = std::make_unique<test::StoreLibrary>(test::Store::Server);
    }
    keepStamps(library());
    const qint64 gone = test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01);
    const qint64 kept = test::addSquare(library().layer(test::kRightsLayer), 117.1, 39.0, 0.01);
    for (int i = 0; i < kKeptStamps && serverCounter() % kKeptStamps != c.residue; ++i)
      ASSERT_GT(test::addSquare(library().layer(kOtherLayer), 118.0, 39.0, 0.01), 0);
    ASSERT_EQ(serverCounter() % kKeptStamps, c.residue);
    expectInStep();
    const qint64 copied = copyCounter(store->cacheFolder());
    library().close();
    const QByteArray stray =
        "INSERT INTO " + quotedSqliteName(kOtherLayer) + " (\"OID\") VALUES (990001) RETURNING \"OID\"";
    ASSERT_EQ(onCopy(store->cacheFolder(), stray), 990001);

    MapLibrary other;
    std::unique_ptr<db::Connection> otherConnection;
    ASSERT_EQ(openElsewhere(other, otherConnection), MapError::None);
    keepStamps(other);
    ASSERT_EQ(other.deleteEntity(gone), MapError::None);
    std::vector<qint64> added;
    for (int i = 1; i <= 4 * kKeptStamps && deletedFrom() < copied + c.beyond; ++i)
      added.push_back(test::addSquare(other.layer(test::kRightsLayer), 117.1 + i * 0.02, 39.0, 0.01));
    ASSERT_EQ(deletedFrom(), copied + c.beyond);
    ASSERT_EQ(deletedStamps().count(copied + 1), c.whole ? 0u : 1u);  // the stamp of the deletion

    store->reopen();
    MapLayer layer = library().layer(test::kRightsLayer);
    EXPECT_EQ(layer.entityAt({117.005, 39.005}), 0);
    // The build behind the reads takes a connection and a stream of its own: longer than that read.
    EXPECT_EQ(library().copyPercent().has_value(), c.whole);
    EXPECT_EQ(layer.entityAt({117.105, 39.005}), kept);
    for (size_t i = 0; i < added.size(); ++i)
      EXPECT_EQ(layer.entityAt({117.105 + double(i + 1) * 0.02, 39.005}), added[i]);
    EXPECT_TRUE(test::copyInUse(library()));
    EXPECT_EQ(copyCounter(store->cacheFolder()), serverCounter());
    const QByteArray strayLeft = "SELECT count(*) FROM " + quotedSqliteName(kOtherLayer) + " WHERE \"OID\" = 990001";
    EXPECT_EQ(onCopy(store->cacheFolder(), strayLeft), c.whole ? 0 : 1);
    if (c.whole) expectInStep();
  }
}

// --- the copy built behind the reads ---

class CopyBehindTest : public ServerCopyTest {
 protected:
  /// Figures in both layers committed, the library closed and its copy removed: a new machine.
  void newMachine() {
    for (int i = 0; i < 4; ++i)
      ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.0 + i * 0.1, 39.0, 0.01), 0);
    ASSERT_GT(test::addSquare(library().layer(kOtherLayer), 117.0, 39.0, 0.02), 0);
    library().close();
    ASSERT_TRUE(QDir(store->cacheFolder()).removeRecursively());
    store->reopen();
  }
  /// Starts the copy's build as the first read does, without reading anything on the server here.
  void startBuild() {
    LibraryState* state = LibraryAccess::state(library());
    state->bringUpFigures();
    EXPECT_EQ(state->storedFigures(), nullptr);
  }
  /// Waits until the builder's statement waits for a lock on the server (taken by the test).
  bool builderWaitsOnTheServer() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000) {
      const db::ScalarResult waiting = server().scalar(QStringLiteral(
          "select count(*) from pg_stat_activity where usename = current_user and wait_event_type = 'Lock'"));
      if (waiting.ok() && waiting.value().toLongLong() > 0) return true;
      QThread::msleep(10);
    }
    return false;
  }
  /// The superuser holds a table of the library in a transaction, so that no other session reads it.
  void holdOnServer(const QString& table) {
    ASSERT_TRUE(store->admin()->beginTransaction().ok);
    ASSERT_TRUE(store->admin()
                    ->execute(QStringLiteral("lock table %1 in access exclusive mode")
                                  .arg(ServerNames::qualified(store->location().schema, table)))
                    .ok);
  }
};

// The first reads answer from the server while another program of the machine builds the copy (it
// holds the build's lock), as the copy answers once that program is done and the copy is whole.
TEST_F(CopyBehindTest, TheServerAnswersUntilTheCopyIsWhole) {
  newMachine();
  const QString folder = store->cacheFolder();
  ASSERT_TRUE(QDir().mkpath(folder));
  auto otherProgram = std::make_unique<QLockFile>(
      readValue(ServerMirror::pathIn(folder, server(), store->location().schema)) + QStringLiteral(".lock"));
  ASSERT_TRUE(otherProgram->tryLock(0));

  const QStringList fromServer = serverAnswers();
  EXPECT_EQ(answers(library()), fromServer);
  EXPECT_TRUE(library().copyPercent().has_value());
  EXPECT_EQ(copyCounter(folder), -1);

  otherProgram.reset();
  ASSERT_TRUE(test::copyInUse(library()));
  EXPECT_FALSE(library().copyPercent().has_value());
  EXPECT_EQ(answers(library()), fromServer);
  EXPECT_EQ(copyCounter(folder), serverCounter());
}

// Closing the library while the builder's statement runs on the server stops the build at once, in
// its first reads through the connection and in the layers' stream; the copy left carries no
// counter, and the next opening builds it whole.
TEST_F(CopyBehindTest, ClosingStopsTheBuild) {
  newMachine();
  for (const QString& table : {QStringLiteral("mapengine_library"), ServerNames::featureTable(test::kRightsLayer)}) {
    SCOPED_TRACE(table.toStdString());
    holdOnServer(table);
    startBuild();
    ASSERT_TRUE(builderWaitsOnTheServer());
    library().close();
    EXPECT_TRUE(store->admin()->rollback().ok);
    EXPECT_EQ(copyCounter(store->cacheFolder()), -1);
    store->reopen();
  }
  expectInStep();
}

// A colleague's commit after the builder read the server's state comes into the copy once the
// library switched to it; this program's own write meanwhile goes to the server as ever.
TEST_F(CopyBehindTest, CommitsDuringTheBuildAreSeenAfterTheSwitch) {
  newMachine();
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
  ASSERT_TRUE(otherConnection->execute(QStringLiteral("set lock_timeout = '60s'")).ok);
  holdOnServer(ServerNames::featureTable(test::kRightsLayer));
  startBuild();
  ASSERT_TRUE(builderWaitsOnTheServer());
  const AddResult theirs = other.layer(kOtherLayer).addFigure(test::squareArea(118.0, 40.0, 0.01));
  EXPECT_TRUE(theirs.ok()) << theirs.error.message.toStdString();
  const qint64 added = theirs.ok() ? theirs.first() : 0;
  ASSERT_TRUE(server().execute(QStringLiteral("set lock_timeout = '60s'")).ok);
  const AddResult ours = library().layer(kOtherLayer).addFigure(test::squareArea(118.2, 40.0, 0.01));
  EXPECT_TRUE(ours.ok()) << ours.error.message.toStdString();
  const qint64 own = ours.ok() ? ours.first() : 0;
  ASSERT_TRUE(server().execute(QStringLiteral("reset lock_timeout")).ok);
  EXPECT_TRUE(store->admin()->rollback().ok);
  library().refresh();
  expectInStep();
  EXPECT_EQ(library().layer(kOtherLayer).entityAt({118.005, 40.005}), added);
  EXPECT_EQ(library().layer(kOtherLayer).entityAt({118.205, 40.005}), own);
}

// Where the server lets no stream in (here the data source's configuration, changed since the
// connection opened, leads to no server), the library reads the server through its dataset, with the
// same answers, and the log says why once.
TEST_F(CopyBehindTest, WithoutAStreamTheDatasetAnswers) {
  const TempProgramFolder program;
  newMachine();
  const QStringList streamed = serverAnswers();
  // Another clerk's connection through a data source whose configuration then leads nowhere.
  const QStringList login = store->joinText().split(u'|');
  const QString port = qEnvironmentVariable("MRR_TEST_PORT");
  const QString database = readValue(server().scalar(QStringLiteral("select current_database()"))).toString();
  db::Connection connection;
  {
    const OwnDataSource first(QStringLiteral("nostream"), port, database);
    ASSERT_TRUE(connection.openOdbc(QStringLiteral("nostream"), login.value(3), login.value(4)));
  }
  MapLibrary plain;
  const QString folder = MapLibrary::serverCacheFolder();
  MapLibrary::setServerCacheFolder({});
  MapOutcome opened;
  {
    const OwnDataSource nowhere(QStringLiteral("nostream"), QStringLiteral("1"), database);
    opened = plain.openOnServer(connection, store->location().schema);
  }
  MapLibrary::setServerCacheFolder(folder);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  EXPECT_EQ(answers(plain), streamed);
  EXPECT_EQ(answers(plain), streamed);
  const QStringList log = TextFile::readLines(files::OperationLog::defaultPath()).lines;
  EXPECT_EQ(log.filter(QStringLiteral("服务器图库的图形改经ODBC读取（无法建立数据流：")).size(), 1)
      << log.join(u'\n').toStdString();
}

// A copy that cannot be made (its folder cannot be made: a file stands in its way) leaves the
// server answering, and the log says why.
TEST_F(CopyBehindTest, ACopyThatCannotBeMadeLeavesTheServerAnswering) {
  const TempProgramFolder program;
  QTemporaryDir elsewhere;
  QFile inTheWay(elsewhere.filePath(QStringLiteral("copies")));
  ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
  inTheWay.close();
  ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01), 0);
  library().close();
  MapLibrary::setServerCacheFolder(elsewhere.filePath(QStringLiteral("copies/here")));
  store->reopen();
  const QStringList fromServer = serverAnswers();
  EXPECT_EQ(answers(library()), fromServer);
  EXPECT_FALSE(test::copyInUse(library()));
  EXPECT_EQ(answers(library()), fromServer);
  const QStringList log = TextFile::readLines(files::OperationLog::defaultPath()).lines;
  EXPECT_TRUE(log.filter(QStringLiteral("改从服务器读取图形")).size() == 1) << log.join(u'\n').toStdString();
}

// --- a copy that cannot be trusted ---

/// The log's lines (the program folder's VOR.LOG).
QStringList logLines() {
  return TextFile::readLines(files::OperationLog::defaultPath()).lines;
}

/// The figures of two sets of answers (answers()) that differ, in the whole view or a small one: those
/// one of them lacks or holds otherwise (in each view they are drawn in).
int figuresWrong(const QStringList& mine, const QStringList& server) {
  static const QRegularExpression drawn(QStringLiteral("^(.* (?:figures|rectangle|viewport\\d+)) (.*)$"));
  const auto figuresOf = [](const QStringList& lines) {
    QSet<QString> figures;
    for (const QString& line : lines)
      if (const QRegularExpressionMatch view = drawn.match(line); view.hasMatch())
        for (const QString& figure : view.captured(2).split(u';', Qt::SkipEmptyParts))
          figures.insert(view.captured(1) + u'/' + figure);
    return figures;
  };
  const QSet<QString> a = figuresOf(mine), b = figuresOf(server);
  return int((a - b).size() + (b - a).size());
}

/// The pages of a table or index of the copy in folder (SQLite's page numbers, from 1) of one kind
/// ("leaf", "internal"; empty: all), and the copy's page size.
std::vector<qint64> pagesOf(const QString& folder, const QByteArray& name, const QByteArray& kind, int& pageSize) {
  const QString file = QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0));
  sqlite3* raw = nullptr;
  std::vector<qint64> pages;
  EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const SqlitePtr db(raw);
  SqliteStatementPtr size = prepareSqlite(db.get(), "PRAGMA page_size");
  pageSize = size && sqlite3_step(size.get()) == SQLITE_ROW ? sqlite3_column_int(size.get(), 0) : 0;
  SqliteStatementPtr each = prepareSqlite(
      db.get(), "SELECT pageno FROM dbstat WHERE name = ?1 AND (?2 = '' OR pagetype = ?2) ORDER BY pageno");
  EXPECT_TRUE(each) << sqlite3_errmsg(db.get());
  if (!each) return pages;
  sqlite3_bind_text(each.get(), 1, name.constData(), int(name.size()), SQLITE_STATIC);
  sqlite3_bind_text(each.get(), 2, kind.constData(), int(kind.size()), SQLITE_STATIC);
  while (sqlite3_step(each.get()) == SQLITE_ROW) pages.push_back(sqlite3_column_int64(each.get(), 0));
  return pages;
}

/// Writes bytes at an offset of the copy file in folder.
void overwrite(const QString& folder, qint64 offset, const QByteArray& bytes) {
  QFile file(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0)));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(offset));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

/// Flips one byte at an offset of the copy file in folder.
void flip(const QString& folder, qint64 offset) {
  QFile file(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0)));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(offset));
  char byte = 0;
  ASSERT_TRUE(file.getChar(&byte));
  ASSERT_TRUE(file.seek(offset));
  ASSERT_TRUE(file.putChar(char(byte ^ 0x5A)));
}

/// The bytes of the copy file in folder.
QByteArray copyBytes(const QString& folder) {
  QFile file(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The blob of the first row a statement gives on the copy in folder.
QByteArray blobOnCopy(const QString& folder, const QByteArray& sql) {
  const QString file = QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0));
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, PageSums::vfs()), SQLITE_OK);
  const SqlitePtr db(raw);
  SqliteStatementPtr s = prepareSqlite(db.get(), sql);
  if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return {};
  return QByteArray(static_cast<const char*>(sqlite3_column_blob(s.get(), 0)), sqlite3_column_bytes(s.get(), 0));
}

// A damaged copy is never used: at the next start the map (the whole view, and small views through the
// R-tree) and the queries answer as the server does, the copy is built again and is whole, and the log
// says why. Each page carries its sum, which the check at the copy's first opening reads: a zeroed page
// of a layer's table, of the copy's own tables or of an R-tree, bytes flipped in figures, in a box of an
// R-tree's leaf (the box made to miss its figure), in an index or in the keys of a layer's table are
// found then, and so are a truncated file and an emptied one.
TEST_F(ServerCopyTest, ADamagedCopyIsNeverUsed) {
  {
    MapLibrary::Batch batch(library());
    for (int i = 0; i < 900; ++i)
      ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 116.0 + (i % 30) * 0.05, 38.0 + (i / 30) * 0.05,
                                0.01 + (i % 7) * 0.002),
                0);
    ASSERT_EQ(batch.commit(), MapError::None);
  }
  expectInStep();
  const QString folder = store->cacheFolder();
  const QByteArray rights = test::kRightsLayer.toUtf8();
  const QByteArray rtree = "rtree_" + rights + "_geom";
  int pageSize = 0;
  ASSERT_GE(pagesOf(folder, rights, "leaf", pageSize).size(), 10u);
  ASSERT_FALSE(pagesOf(folder, rights, "internal", pageSize).empty());
  const auto zeroPageOf = [&](const QByteArray& table, const QByteArray& kind) {
    const std::vector<qint64> pages = pagesOf(folder, table, kind, pageSize);
    ASSERT_FALSE(pages.empty());
    overwrite(folder, (pages[pages.size() / 2] - 1) * pageSize, QByteArray(pageSize, '\0'));
  };
  const QString summed = QStringLiteral("与其校验和不符");
  const struct Damage {
    const char* name;
    std::function<void()> harm;
    QString logged;
  } damages[] = {
      {"a zeroed page of a layer's figures", [&] { zeroPageOf(rights, "leaf"); }, summed},
      {"a zeroed page of the copy's own tables", [&] { zeroPageOf("mapengine_mirror_layers", ""); }, summed},
      {"a zeroed page of an R-tree", [&] { zeroPageOf(rtree + "_node", "leaf"); }, summed},
      {"bytes flipped in figures",
       [&] {
         const std::vector<qint64> pages = pagesOf(folder, rights, "leaf", pageSize);
         for (size_t i = 1; i < pages.size(); i += pages.size() / 4) flip(folder, pages[i] * pageSize - 30);
       },
       summed},
      {"a byte flipped in a box of an R-tree's leaf",
       [&] {
         // The first cell's largest x (big-endian, its sign and exponent first): the box shrinks to
         // nothing, and a read through the R-tree would miss its figure.
         const QByteArray leaf = blobOnCopy(folder, "SELECT data FROM \"" + rtree +
                                                        "_node\" WHERE nodeno = (SELECT "
                                                        "nodeno FROM \"" +
                                                        rtree + "_rowid\" LIMIT 1)");
         const qsizetype at = copyBytes(folder).indexOf(leaf);
         ASSERT_GT(leaf.size(), 28);
         ASSERT_GT(at, 0);
         flip(folder, at + 4 + 8 + 4);
       },
       summed},
      {"a byte flipped in an index",
       [&] {
         const std::vector<qint64> pages = pagesOf(folder, "sqlite_autoindex_mapengine_mirror_1", "", pageSize);
         ASSERT_EQ(pages.size(), 1u);
         const qsizetype at = copyBytes(folder).indexOf("library", (pages.front() - 1) * pageSize);
         ASSERT_GE(at, (pages.front() - 1) * pageSize);
         ASSERT_LT(at, pages.front() * pageSize);
         flip(folder, at + 2);
       },
       summed},
      {"a byte flipped in the keys of a layer's table",
       [&] {
         const std::vector<qint64> pages = pagesOf(folder, rights, "internal", pageSize);
         flip(folder, pages.front() * pageSize - PageSums::kReservedBytes - 3);
       },
       summed},
      {"a truncated file",
       [&] {
         QFile file(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0)));
         ASSERT_TRUE(file.resize(file.size() * 6 / 10));
       },
       QStringLiteral("文件被截短")},
      {"an emptied file",
       [&] {
         QFile file(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0)));
         ASSERT_TRUE(file.resize(0));
       },
       QStringLiteral("文件为空")},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const TempProgramFolder program;
    library().close();
    damage.harm();
    store->reopen();
    const QStringList fromServer = serverAnswers();
    const QStringList mine = answers(library());
    EXPECT_EQ(mine, fromServer);
    const QStringList log = logLines();
    std::cout << "damage case \"" << damage.name << "\": " << figuresWrong(mine, fromServer)
              << " figures wrong at the next start; logged: " << log.join(u' ').toStdString() << "\n";
    EXPECT_EQ(log.filter(damage.logged).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("不能使用")).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("将重新建立")).size(), 1) << log.join(u'\n').toStdString();
    ASSERT_TRUE(test::copyInUse(library()));
    expectInStep();
    EXPECT_EQ(copyChecked(folder), 1);
  }
}

// A page damaged while the copy is open in a session is found by the read that meets it: that read
// answers from the server, the log says which page, and the copy is built again behind the reads.
TEST_F(ServerCopyTest, APageDamagedWhileTheCopyIsOpenIsFoundWhenItIsRead) {
  for (int i = 0; i < 300; ++i)
    ASSERT_GT(
        test::addSquare(library().layer(test::kRightsLayer), 116.0 + (i % 20) * 0.05, 38.0 + (i / 20) * 0.05, 0.01), 0);
  expectInStep();
  const QString folder = store->cacheFolder();
  int pageSize = 0;
  const std::vector<qint64> pages = pagesOf(folder, test::kRightsLayer.toUtf8(), "leaf", pageSize);
  ASSERT_GE(pages.size(), 3u);
  const TempProgramFolder program;
  StoredFigures* stored = LibraryAccess::state(library())->storedFigures();
  ASSERT_TRUE(stored);
  sqlite3_db_release_memory(stored->db());  // the pages SQLite holds let go: read from the file again
  flip(folder, pages[pages.size() / 2] * pageSize - 30);
  EXPECT_EQ(answers(library()), serverAnswers());
  const QStringList log = logLines();
  EXPECT_EQ(log.filter(QStringLiteral("读取时发现已损坏")).size(), 1) << log.join(u'\n').toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("与其校验和不符")).size(), 1) << log.join(u'\n').toStdString();
  ASSERT_TRUE(test::copyInUse(library()));
  expectInStep();
}

// A copy an earlier version made (its pages without sums, as SQLite lays a file out by default) is
// built again once, the log saying why, and the copy built so is used from then on.
TEST_F(ServerCopyTest, ACopyOfAnEarlierVersionIsBuiltAgainOnce) {
  const QString folder = fourSquaresInStepThenClosed();
  const QString file = QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.copy")}).value(0));
  const QString plainFile = file + QStringLiteral(".plain");
  {
    // The same tables and rows in a file of SQLite's default layout.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(plainFile.toUtf8().constData(), &raw), SQLITE_OK);
    const SqlitePtr plain(raw);
    ASSERT_EQ(sqlite3_exec(plain.get(), ("ATTACH " + db::quote(file).toUtf8() + " AS summed").constData(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    SqliteStatementPtr schema =
        prepareSqlite(plain.get(), "SELECT name, sql FROM summed.sqlite_schema WHERE type = 'table'");
    while (sqlite3_step(schema.get()) == SQLITE_ROW)
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 1)));
    schema.reset();
    for (const auto& [name, sql] : tables) {
      if (sql.startsWith("CREATE TABLE \"rtree_")) continue;  // an R-tree's own tables come with it
      EXPECT_EQ(sqlite3_exec(plain.get(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.constData();
    }
    for (const auto& [name, sql] : tables) {
      if (sql.startsWith("CREATE VIRTUAL")) continue;
      const QByteArray quoted = quotedSqliteName(QString::fromUtf8(name));
      const QByteArray copy = "INSERT OR REPLACE INTO main." + quoted + " SELECT * FROM summed." + quoted;
      EXPECT_EQ(sqlite3_exec(plain.get(), copy.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << copy.constData();
    }
  }
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QFile::rename(plainFile, file));
  const QString rtree = QStringLiteral("rtree_%1_geom").arg(test::kRightsLayer);
  ASSERT_EQ(onCopy(folder, "SELECT count(*) FROM " + quotedSqliteName(rtree)), 4);

  {
    const TempProgramFolder program;
    store->reopen();
    expectInStep();
    const QStringList log = logLines();
    EXPECT_EQ(log.filter(QStringLiteral("由旧版程序建立")).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("将重新建立")).size(), 1) << log.join(u'\n').toStdString();
  }
  const TempProgramFolder program;
  store->reopen();
  expectInStep();
  EXPECT_EQ(logLines(), QStringList()) << logLines().join(u'\n').toStdString();
  EXPECT_EQ(copyChecked(folder), 1);
}

const char* const kRefusalChildVariable = "MRR_COPY_REFUSAL_CHILD";
const QString kFullDisk = QStringLiteral("full disk");
const QString kRefusedFolder = QStringLiteral("refused folder");

// A build that cannot write the copy (a full disk, a folder the clerk may not write in) says so in
// the log, in those words and not a later step's, and leaves the server answering; once the disk has
// room again (or the folder is the clerk's) the next opening builds the copy. Each in a program of
// its own, whose files all meet the refusing disk.
TEST_F(CopyBehindTest, ABuildThatCannotWriteSaysWhy) {
  newMachine();
  library().close();
  const QString fromServer = serverAnswers().join(u'|');
  const struct Refusal {
    QString kind;
    QString logged;
  } refusals[] = {{kFullDisk, QStringLiteral("磁盘已满")}, {kRefusedFolder, QStringLiteral("没有写入该文件夹的权限")}};
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.kind.toStdString());
    QDir(store->cacheFolder()).removeRecursively();
    const std::vector<ChildRun> runs =
        runChildTests(QStringLiteral("CopyRefusalChild.BuildsTheCopy"), kRefusalChildVariable,
                      {refusal.kind + u'\n' + store->joinText()}, 180000);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].finished && runs[0].exitCode == 0) << runs[0].output.toStdString();
    const QStringList output = QString::fromUtf8(runs[0].output).split(u'\n');
    EXPECT_EQ(output.filter(QStringLiteral("answers ")).value(0), QStringLiteral("answers ") + fromServer);
    const QStringList log = output.filter(QStringLiteral("log "));
    std::cout << "refused by " << refusal.kind.toStdString() << ": " << log.join(u' ').toStdString() << "\n";
    EXPECT_EQ(log.filter(refusal.logged).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("rollback")).isEmpty()) << log.join(u'\n').toStdString();
  }
  store->reopen();
  ASSERT_TRUE(test::copyInUse(library()));
  expectInStep();
}

// The child of the test above: its disk full, or its copies' folder refused, before anything is
// opened; the library opened, its answers and log printed. Skipped unless started by it.
TEST(CopyRefusalChild, BuildsTheCopy) {
  const QStringList args = childValue(kRefusalChildVariable).split(u'\n');
  if (args.size() < 2) GTEST_SKIP() << "run by CopyBehindTest only";
  ASSERT_TRUE(diskfull::install());  // before any file is opened
  const TempProgramFolder program;
  const QByteArray folder = QDir(args[1].split(u'|').value(2) + QStringLiteral("/copies")).absolutePath().toUtf8();
  if (args[0] == kFullDisk)
    diskfull::arm(2);
  else
    diskfull::refuseFolder(folder.constData());
  MapLibrary library;
  std::unique_ptr<db::Connection> server;
  db::Connection registerFile;
  ASSERT_EQ(test::StoreLibrary::openJoined(args[1], library, server, registerFile), MapError::None);
  const QStringList first = answers(library);
  EXPECT_FALSE(test::copyInUse(library));
  diskfull::disarm();
  diskfull::refuseFolder("");
  EXPECT_EQ(answers(library), first);
  std::cout << "answers " << first.join(u'|').toStdString() << "\n";
  for (const QString& line : logLines()) std::cout << "log " << line.toStdString() << "\n";
}

/// The tests that stop the server or put it back to an earlier state (run alone).
class CopyServerRestart : public CopyBehindTest {
 protected:
  void SetUp() override {
    if (const QString reason = serverRestartSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    CopyBehindTest::SetUp();
  }
  /// After the server's restart: each connection of the test meets the loss once and opens again.
  void afterRestart() {
    (void)server().scalar(QStringLiteral("select 1"));
    (void)store->admin()->scalar(QStringLiteral("select 1"));
  }
};

// A copy sees two commits; the server is put back to a backup taken before them, and another clerk
// commits twice (the server's counter is the copy's again, its history another): the next start
// builds the copy whole again and draws exactly the server's figures, and the log says why.
TEST_F(CopyServerRestart, ACopyOfAnotherHistoryOfTheServerIsBuiltAgain) {
  const TempProgramFolder program;
  std::vector<qint64> oids;
  for (int i = 0; i < 4; ++i)
    oids.push_back(test::addSquare(library().layer(test::kRightsLayer), 117.0 + i * 0.1, 39.0, 0.01));
  expectInStep();
  ServerBackup backup;
  ASSERT_TRUE(backup.taken());
  afterRestart();
  ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.5, 39.0, 0.01), 0);
  ASSERT_EQ(library().deleteEntity(oids[0]), MapError::None);
  expectInStep();
  const qint64 seen = copyCounter(store->cacheFolder());
  library().close();

  ASSERT_TRUE(backup.restore());
  afterRestart();
  {
    MapLibrary other;
    std::unique_ptr<db::Connection> connection;
    ASSERT_EQ(openElsewhere(other, connection), MapError::None);
    ASSERT_GT(test::addSquare(other.layer(test::kRightsLayer), 118.0, 40.0, 0.02), 0);
    ASSERT_EQ(other.deleteEntity(oids[1]), MapError::None);
  }
  ASSERT_EQ(serverCounter(), seen);

  store->reopen();
  const QStringList fromServer = serverAnswers();
  const QStringList mine = answers(library());
  EXPECT_EQ(mine, fromServer);
  const QStringList log = logLines();
  std::cout << "restore: the server's counter " << serverCounter() << " (the copy's " << seen << "), "
            << figuresWrong(mine, fromServer)
            << " figures wrong at the next start; logged: " << log.join(u' ').toStdString() << "\n";
  EXPECT_EQ(log.filter(QStringLiteral("与服务器的不同")).size(), 1) << log.join(u'\n').toStdString();
  ASSERT_TRUE(test::copyInUse(library()));
  expectInStep();
  EXPECT_EQ(library().layer(test::kRightsLayer).entityAt({118.005, 40.005}) > 0, true);
  EXPECT_EQ(library().layer(test::kRightsLayer).entityAt({117.505, 39.005}), 0);
}

// The server stops while the copy is built: the log says the connection was lost (not that the
// folder cannot hold the copy), the server answers again once it is back, and the next opening
// builds the copy.
TEST_F(CopyServerRestart, AServerStopDuringTheBuildLeavesTheFolderUsable) {
  const TempProgramFolder program;
  newMachine();
  holdOnServer(ServerNames::featureTable(test::kRightsLayer));
  startBuild();
  ASSERT_TRUE(builderWaitsOnTheServer());
  {
    ServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    QElapsedTimer waited;
    waited.start();
    while (library().copyPercent() && waited.elapsed() < 60000) QThread::msleep(20);
  }
  afterRestart();
  EXPECT_EQ(answers(library()), serverAnswers());
  const QStringList log = logLines();
  std::cout << "the server stopped during the build: logged: " << log.join(u' ').toStdString() << "\n";
  EXPECT_EQ(log.filter(QStringLiteral("连接已断开")).size(), 1) << log.join(u'\n').toStdString();
  EXPECT_TRUE(log.filter(QStringLiteral("无法在")).isEmpty()) << log.join(u'\n').toStdString();
  store->reopen();
  ASSERT_TRUE(test::copyInUse(library()));
  expectInStep();
}

}  // namespace servercopy
}  // namespace mapengine
