// The copy of a server library's figures on the clerk's machine: the queries read it and answer as
// the server does, other clerks' commits (rows added, changed, deleted, layers made and deleted) come
// in at refresh, a rolled-back write leaves it as it was, programs of one machine share it, a
// damaged copy or one of another library is made anew, a copy read whole is built at once and one
// whose building did not finish is built again, and a copy behind the pruned list of deleted rows is
// read whole. A machine without the copy reads the server while the copy is built behind it.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/ServerStream.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/text/TextFile.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryState.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"
#include "support/ChildTests.h"
#include "support/OfficeServer.h"
#include "support/Reads.h"
#include "support/TempProgramFolder.h"

#include <sqlite3.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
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

/// What the queries of every persistent layer answer, as lines of text.
QStringList answers(const MapLibrary& library) {
  QStringList lines;
  for (int i = 0; i < library.layerCount(); ++i) {
    MapLayer layer = library.layerAt(i);
    const QString name = layer.name();
    QStringList figures;
    layer.forEachFigure(
        [&](qint64 oid, const Figure& figure) { figures << QString::number(oid) + u':' + figureText(figure); });
    lines << name + QStringLiteral(" figures ") + figures.join(u';');
    QStringList inRect;
    for (const auto& [oid, figure] : layer.figuresIn({116.0, 38.0, 119.0, 41.0, false}))
      inRect << QString::number(oid) + u':' + figureText(figure);
    lines << name + QStringLiteral(" rectangle ") + inRect.join(u';');
    lines << name + QStringLiteral(" area ") + oidsText(layer.selectInArea(test::squareArea(116.95, 38.95, 0.2)));
    lines << name + QStringLiteral(" range ") + oidsText(layer.selectInRange({117.0, 39.0}, 15000));
    QStringList at;
    for (double x : {117.005, 117.105, 117.205, 117.305, 118.005}) at << QString::number(layer.entityAt({x, 39.005}));
    lines << name + QStringLiteral(" at ") + at.join(u',');
  }
  return lines;
}

/// Runs a statement on the copy file in a folder; the first column of its first row, -1 when there is
/// no row or no copy.
qint64 onCopy(const QString& folder, const QByteArray& sql) {
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.mirror")}, QDir::Files);
  if (files.size() != 1) return -1;
  sqlite3* db = nullptr;
  qint64 value = -1;
  if (sqlite3_open_v2(QDir(folder).filePath(files.first()).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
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
  const QString file = QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("*.mirror")}).value(0));
  for (const char* suffix : {"-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));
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

/// 1 when the copy in a folder passes SQLite's check of the rights layer's R-tree and is back in WAL mode.
qint64 copyChecked(const QString& folder) {
  return onCopy(folder, "SELECT rtreecheck('rtree_" + test::kRightsLayer.toUtf8() +
                            "_geom') = 'ok' AND (SELECT journal_mode FROM pragma_journal_mode) = 'wal'");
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

// A copy whose building stopped half way (its rows in part, no counter) is never used: the next
// opening builds it again whole; a build that fails (here a feature table gone from the server
// while it runs) leaves no counter, and the next catch-up builds the copy whole.
TEST_F(ServerCopyTest, ACopyNotBuiltWholeIsBuiltAgain) {
  const QString folder = fourSquaresInStepThenClosed();
  const QByteArray rights = quotedSqliteName(test::kRightsLayer);
  ASSERT_EQ(onCopy(folder, "DELETE FROM mapengine_mirror WHERE key = 'counter' RETURNING 1"), 1);
  ASSERT_EQ(onCopy(folder, "INSERT INTO " + rights + " SELECT 999999, geom FROM " + rights + " LIMIT 1 RETURNING 1"),
            1);
  store->reopen();
  expectInStep();
  EXPECT_EQ(onCopy(folder, "SELECT count(*) FROM " + rights + " WHERE \"OID\" = 999999"), 0);

  QTemporaryDir other;
  std::unique_ptr<ServerMirror> mirror = ServerMirror::open(other.path(), server(), store->location().schema);
  ASSERT_TRUE(mirror);
  const QString table = ServerNames::qualified(store->location().schema, ServerNames::featureTable(test::kRightsLayer));
  const QString hidden = ServerNames::qualified(store->location().schema, QStringLiteral("hidden_rights"));
  ASSERT_TRUE(store->admin()->execute(QStringLiteral("alter table %1 rename to hidden_rights").arg(table)).ok);
  EXPECT_TRUE(mirror->catchUp().has_value());
  ASSERT_TRUE(store->admin()
                  ->execute(QStringLiteral("alter table %1 rename to %2")
                                .arg(hidden, db::quoteName(ServerNames::featureTable(test::kRightsLayer))))
                  .ok);
  EXPECT_LT(mirror->counter(), 0);
  EXPECT_EQ(copyCounter(other.path()), -1);
  EXPECT_EQ(mirror->catchUp(), std::nullopt);
  EXPECT_EQ(mirror->counter(), serverCounter());
  EXPECT_EQ(copyCounter(other.path()), serverCounter());
  EXPECT_EQ(onCopy(other.path(), "SELECT count(*) FROM " + rights), 4);
}

// A layer read whole comes in whole across the ends of its blocks and pieces, streamed, streamed side
// by side in parts of its pages (as many parts as streams, and more) or read in pieces through the
// connection: a last piece full (nothing after it) and one of a single row; each figure as the server
// stores it, each box in the R-tree.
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
  qint64 rows = 0;
  // The last round after changes that moved every third row to the end of the server's storage: the
  // stream hands them over after the rest.
  for (const qint64 upTo : {16384, 16385, 0}) {
    SCOPED_TRACE(upTo);
    if (upTo == 0) {
      ASSERT_TRUE(
          store->admin()
              ->execute(
                  QStringLiteral("update %1 set geom = ST_Translate(geom, 0, 0) where \"OID\" % 3 = 0").arg(table))
              .ok);
    } else {
      ASSERT_TRUE(store->admin()->execute(add, {rows + 1, upTo}).ok);
      rows = upTo;
    }
    // Enough pages for two parts of the side-by-side read at least (128 pages a part at least), and
    // three after the changes.
    EXPECT_GE(readValue(server().scalar(QStringLiteral("select pg_relation_size(?) / 8192"), {table})).toLongLong(),
              (upTo == 0 ? 3 : 2) * 128);
    for (const size_t streams : {0, 1, 2, 3}) {
      SCOPED_TRACE(streams);
      QTemporaryDir folder;
      std::unique_ptr<ServerMirror> mirror = ServerMirror::open(folder.path(), server(), schema);
      ASSERT_TRUE(mirror);
      db::ServerStream first, second, third;
      std::vector<db::ServerStream*> opened{&first, &second, &third};
      if (streams > 0) {
        opened.resize(streams);
        ASSERT_TRUE(db::ServerStream::openSideBySide(server(), opened));
        for (db::ServerStream* stream : opened) ASSERT_TRUE(stream->isOpen());
        mirror->setStreams(opened);
      }
      ASSERT_EQ(mirror->catchUp(), std::nullopt);
      EXPECT_EQ(copyCounter(folder.path()), serverCounter());
      EXPECT_EQ(onCopy(folder.path(), "SELECT count(*) FROM " + rights), rows);
      EXPECT_EQ(onCopy(folder.path(), "SELECT count(*) FROM rtree_" + test::kRightsLayer.toUtf8() + "_geom"), rows);
      EXPECT_EQ(copyChecked(folder.path()), 1);
      EXPECT_EQ(onCopy(folder.path(), "SELECT (SELECT integrity_check FROM pragma_integrity_check) = 'ok'"), 1);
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

// The first reads answer from the server while the copy cannot be built yet (another program of the
// machine holds its file), as the copy answers once it is whole.
TEST_F(CopyBehindTest, TheServerAnswersUntilTheCopyIsWhole) {
  newMachine();
  const QString folder = store->cacheFolder();
  ASSERT_TRUE(QDir().mkpath(folder));
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(ServerMirror::pathIn(folder, server(), store->location().schema).toUtf8().constData(), &raw,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  SqlitePtr otherProgram(raw);
  ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const QStringList fromServer = serverAnswers();
  EXPECT_EQ(answers(library()), fromServer);
  EXPECT_TRUE(library().copyPercent().has_value());
  EXPECT_EQ(copyCounter(folder), -1);

  ASSERT_EQ(sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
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

}  // namespace servercopy
}  // namespace mapengine
