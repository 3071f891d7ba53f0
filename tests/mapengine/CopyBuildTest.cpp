// The building blocks of a copy read whole: the R-tree filled at once from sorted boxes is one the
// R-tree module reads, checks and goes on changing as its own, a fresh file written as pages is one
// SQLite reads, checks and goes on changing as its own, and the box of a figure read from plain WKB is
// the box of the figure itself. The pipe between the readers and the writer writes the parts handed
// over side by side in order, and a failure on either side lets every thread go. The pages written
// on the page file's own thread land where they belong, and a write that fails there fails the file.
#include "mapengine/GdalHandles.h"
#include "mapengine/GpkgBlob.h"
#include "mapengine/OgrFigure.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/MirrorFile.h"
#include "mapengine/serverstore/MirrorPages.h"
#include "mapengine/serverstore/MirrorPipe.h"
#include "mapengine/serverstore/MirrorRtree.h"

#include <gtest/gtest.h>
#include <ogr_geometry.h>
#include <QDir>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace mapengine {
namespace copybuild {

void execOn(sqlite3* db, const QByteArray& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
}

/// The first value of the statement's first row as text.
QString textOn(sqlite3* db, const QByteArray& sql) {
  SqliteStatementPtr s = prepareSqlite(db, sql);
  if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return QStringLiteral("(no row)");
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
}

class PackedRtree : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    db.reset(raw);
    exec("CREATE VIRTUAL TABLE rtree_x_geom USING rtree(id, minx, maxx, miny, maxy)");
  }
  void exec(const QByteArray& sql) { execOn(db.get(), sql); }
  QString text(const QByteArray& sql) { return textOn(db.get(), sql); }
  /// The ids whose boxes the R-tree finds meeting the window.
  std::set<qint64> found(double minX, double minY, double maxX, double maxY) {
    SqliteStatementPtr s = prepareSqlite(db.get(),
                                         "SELECT id FROM rtree_x_geom WHERE maxx >= ?1 AND minx <= ?2 AND "
                                         "maxy >= ?3 AND miny <= ?4");
    sqlite3_bind_double(s.get(), 1, minX);
    sqlite3_bind_double(s.get(), 2, maxX);
    sqlite3_bind_double(s.get(), 3, minY);
    sqlite3_bind_double(s.get(), 4, maxY);
    std::set<qint64> ids;
    while (sqlite3_step(s.get()) == SQLITE_ROW) ids.insert(sqlite3_column_int64(s.get(), 0));
    return ids;
  }
  SqlitePtr db;
};

// Boxes of a Gauss plane (large coordinates, where 32-bit floats are coarse), 1 to 200 m wide.
std::vector<MirrorBox> randomBoxes(int count) {
  QRandomGenerator random(count);
  std::vector<MirrorBox> boxes;
  for (int i = 0; i < count; ++i) {
    const double x = 39500000 + random.bounded(200000.0);
    const double y = 4300000 + random.bounded(200000.0);
    boxes.push_back({3 * i + 7, {x, y, x + 1 + random.bounded(200.0), y + 1 + random.bounded(200.0), false}});
  }
  return boxes;
}

// Empty, one root leaf, a full root, one level above the leaves, two levels, boxes sorted in three
// runs as they came: the tree passes the module's check, finds every box it holds (and only those
// meeting the window), and takes inserts and deletes through the module afterwards.
TEST_P(PackedRtree, FindsWhatItHoldsAndChangesAsItsOwn) {
  const std::vector<MirrorBox> boxes = randomBoxes(GetParam());
  std::vector<MirrorBox> filled = boxes;
  ASSERT_TRUE(fillEmptyRtree(db.get(), QStringLiteral("rtree_x_geom"), filled));
  EXPECT_EQ(text("SELECT rtreecheck('rtree_x_geom')"), QStringLiteral("ok"));
  EXPECT_EQ(text("SELECT count(*) FROM rtree_x_geom"), QString::number(boxes.size()));
  for (const MirrorBox& box : boxes) {
    // A box finds itself (its float box holds the double one) even at its corner.
    ASSERT_TRUE(found(box.box.minX, box.box.minY, box.box.minX, box.box.minY).contains(box.id)) << box.id;
    ASSERT_TRUE(found(box.box.maxX, box.box.maxY, box.box.maxX, box.box.maxY).contains(box.id)) << box.id;
  }
  std::set<qint64> inWindow;
  for (const MirrorBox& box : boxes)
    if (box.box.maxX >= 39550000 && box.box.minX <= 39560000 && box.box.maxY >= 4350000 && box.box.minY <= 4360000)
      inWindow.insert(box.id);
  const std::set<qint64> window = found(39550000, 4350000, 39560000, 4360000);
  EXPECT_TRUE(std::includes(window.begin(), window.end(), inWindow.begin(), inWindow.end()));
  // Floats round outwards by at most a few metres here: nothing far outside the window.
  for (qint64 id : window) {
    const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const MirrorBox& b) { return b.id == id; });
    ASSERT_NE(box, boxes.end());
    EXPECT_TRUE(box->box.maxX >= 39549990 && box->box.minX <= 39560010 && box->box.maxY >= 4349990 &&
                box->box.minY <= 4360010);
  }

  for (int i = 0; i < 300; ++i)
    exec(QByteArray("INSERT INTO rtree_x_geom VALUES (") + QByteArray::number(1000000 + i) + ", 39600000, 39600010, " +
         QByteArray::number(4400000 + i) + ", " + QByteArray::number(4400010 + i) + ")");
  exec("DELETE FROM rtree_x_geom WHERE id % 2 = 1");
  EXPECT_EQ(text("SELECT rtreecheck('rtree_x_geom')"), QStringLiteral("ok"));
  EXPECT_TRUE(found(39600000, 4400299, 39600000, 4400299).contains(1000000 + 298));
  qint64 even = 0;
  for (const MirrorBox& box : boxes) even += box.id % 2 == 0 ? 1 : 0;
  EXPECT_EQ(text("SELECT count(*) FROM rtree_x_geom"), QString::number(even + 150));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackedRtree, testing::Values(0, 1, 51, 52, 2601, 2602, 20000, 40000));

// Boxes that come out of the order of their ids, with ids close together (a layer's "OID"s after
// changes), far apart or below zero: each row's leaf is noted under its id, which the module's check
// and a search for every box read back.
TEST_F(PackedRtree, BoxesOutOfTheOrderOfTheirIdsAreFoundByTheirIds) {
  const struct {
    const char* what;
    std::function<qint64(int)> id;
  } cases[] = {
      {"close, neighbours swapped", [](int i) { return qint64(i % 2 ? i - 1 : i + 1) + 1; }},
      {"far apart, descending", [](int i) { return qint64(5000 - i) * 1'000'003; }},
      {"below zero, mixed", [](int i) { return qint64((i * 7919) % 5000) - 2500; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DROP TABLE rtree_x_geom");
    exec("CREATE VIRTUAL TABLE rtree_x_geom USING rtree(id, minx, maxx, miny, maxy)");
    std::vector<MirrorBox> boxes = randomBoxes(5000);
    for (int i = 0; i < int(boxes.size()); ++i) boxes[size_t(i)].id = c.id(i);
    std::vector<MirrorBox> filled = boxes;
    ASSERT_TRUE(fillEmptyRtree(db.get(), QStringLiteral("rtree_x_geom"), filled));
    EXPECT_EQ(text("SELECT rtreecheck('rtree_x_geom')"), QStringLiteral("ok"));
    EXPECT_EQ(text("SELECT count(*) FROM rtree_x_geom"), QString::number(boxes.size()));
    for (const MirrorBox& box : boxes)
      ASSERT_TRUE(found(box.box.minX, box.box.minY, box.box.minX, box.box.minY).contains(box.id)) << box.id;
  }
}

// The WKB of a square of side size at x, y, its ring closed by as many points again as extra.
QByteArray squareWkb(double x, double y, double size, int extra = 0) {
  std::vector<std::pair<double, double>> ring{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  for (int i = 0; i < extra; ++i) ring.emplace_back(x, y + size - size * (i + 1) / (extra + 1));
  ring.emplace_back(x, y);
  // Little-endian: the byte order, the kind (a polygon), one ring, its points.
  QByteArray wkb(13 + 16 * qsizetype(ring.size()), '\0');
  auto* at = reinterpret_cast<uchar*>(wkb.data());
  at[0] = 1;
  qToLittleEndian<quint32>(3, at + 1);
  qToLittleEndian<quint32>(1, at + 5);
  qToLittleEndian<quint32>(quint32(ring.size()), at + 9);
  for (size_t i = 0; i < ring.size(); ++i) {
    qToLittleEndian<double>(ring[i].first, at + 13 + 16 * i);
    qToLittleEndian<double>(ring[i].second, at + 21 + 16 * i);
  }
  return wkb;
}

class FreshFile : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = QDir(folder.path()).filePath(QStringLiteral("copy.mirror"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    db.reset(raw);
    // An older copy, larger than the new one, that the connection has read (its pages in its cache).
    exec("PRAGMA mmap_size = 1073741824");
    exec("CREATE TABLE old (\"OID\" INTEGER PRIMARY KEY, \"geom\" BLOB)");
    exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO old SELECT i, randomblob(500) FROM n");
    EXPECT_EQ(text("SELECT count(*) FROM old"), QStringLiteral("3000"));
    exec("PRAGMA journal_mode = OFF");
    exec("BEGIN EXCLUSIVE");
  }
  void exec(const QByteArray& sql) { execOn(db.get(), sql); }
  QString text(const QByteArray& sql) { return textOn(db.get(), sql); }
  static bool makeSchema(sqlite3* schema) {
    for (const char* sql : {"CREATE TABLE meta (key TEXT PRIMARY KEY, value)",
                            "CREATE TABLE \"a b\" (\"OID\" INTEGER PRIMARY KEY, \"geom\" BLOB)",
                            "CREATE VIRTUAL TABLE \"rtree_a b_geom\" USING rtree(id, minx, maxx, miny, maxy)",
                            "CREATE TABLE c (\"OID\" INTEGER PRIMARY KEY, \"geom\" BLOB)",
                            "CREATE VIRTUAL TABLE rtree_c_geom USING rtree(id, minx, maxx, miny, maxy)"})
      if (sqlite3_exec(schema, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    return true;
  }
  QTemporaryDir folder;
  QString path;
  SqlitePtr db;
};

// Rows of every size: none, within a leaf, across leaves and up to two levels above them; figures
// kept whole in their cell, at the edge of it and spilled over one or many pages; rows without a
// figure; keys below zero and far apart. SQLite's own connection (which had read the older file)
// and a new one read the rows byte for byte, the file passes SQLite's and the R-tree module's checks,
// and both go on changing as their own.
TEST_P(FreshFile, ReadsAndChangesAsSqlitesOwn) {
  const int rows = GetParam();
  std::atomic<qint64> written{0};
  std::unique_ptr<MirrorFile> file =
      MirrorFile::make(db.get(), {QStringLiteral("a b"), QStringLiteral("c")}, makeSchema, &written);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->writeSchema());
  std::map<qint64, QByteArray> expected;  // "OID" → figure (empty: none)
  QRandomGenerator random(rows);
  for (int i = 0; i < rows; ++i) {
    const qint64 oid = i == rows - 1 && rows > 1 ? qint64(1) << 40 : qint64(i) * 3 - 1000;
    QByteArray wkb;
    if (i % 97 == 5) {
      // No figure.
    } else if (i % 1013 == 7) {
      wkb = squareWkb(117, 39, 0.01, 40 + int(random.bounded(6000)));  // 1 to 100 KB: overflow pages
    } else if (i % 1013 == 8) {
      wkb = QByteArray(int(4040 + random.bounded(40)), 'x');  // the largest kept in the cell and the smallest not
    } else {
      wkb = squareWkb(116 + random.bounded(4.0), 38 + random.bounded(3.0), 0.001 + random.bounded(0.02),
                      int(random.bounded(4)));
    }
    expected[oid] = wkb;
  }
  // As a server stores them after changes: mostly in order, neighbours swapped, some rows moved to the
  // end (late), the highest first (it waits until the end).
  std::vector<std::pair<qint64, QByteArray>> order(expected.begin(), expected.end());
  for (size_t i = 1; i + 1 < order.size(); i += 7) std::swap(order[i], order[i + 1]);
  std::vector<std::pair<qint64, QByteArray>> moved;
  for (size_t i = 3; i + 1 < order.size(); i += 500) moved.push_back(order[i]);
  std::erase_if(order, [&](const auto& row) {
    return std::any_of(moved.begin(), moved.end(), [&](const auto& m) { return m.first == row.first; });
  });
  order.insert(order.end(), moved.begin(), moved.end());
  if (order.size() > 1)
    std::rotate(order.begin(), order.end() - 1 - qsizetype(moved.size()), order.end() - qsizetype(moved.size()));
  for (const auto& [oid, wkb] : order)
    ASSERT_TRUE(file->addRow(0, oid, wkb.isEmpty() ? nullptr : wkb.constData(), wkb.isEmpty() ? -1 : int(wkb.size())));
  ASSERT_TRUE(file->endLayer(0));
  ASSERT_TRUE(file->endLayer(1));  // a layer without rows
  ASSERT_TRUE(file->finish());
  exec("COMMIT");
  // Rows moved far behind their place come late (the ones moved a little are put in order).
  if (rows >= 30000) {
    EXPECT_TRUE(file->hasLateRows());
  }
  exec("BEGIN EXCLUSIVE");
  ASSERT_TRUE(file->insertLateRows(db.get()));
  exec("COMMIT");
  EXPECT_EQ(written.load(), rows);

  SqlitePtr second;
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
  second.reset(raw);
  for (sqlite3* reader : {db.get(), second.get()}) {
    SqliteStatementPtr all = prepareSqlite(reader, "SELECT \"OID\", geom FROM \"a b\" ORDER BY \"OID\"");
    ASSERT_TRUE(all);
    auto next = expected.begin();
    while (sqlite3_step(all.get()) == SQLITE_ROW) {
      ASSERT_NE(next, expected.end());
      ASSERT_EQ(sqlite3_column_int64(all.get(), 0), next->first);
      const QByteArray blob(static_cast<const char*>(sqlite3_column_blob(all.get(), 1)),
                            sqlite3_column_bytes(all.get(), 1));
      ASSERT_EQ(sqlite3_column_type(all.get(), 1) == SQLITE_NULL, next->second.isEmpty()) << next->first;
      if (!next->second.isEmpty()) {
        ASSERT_EQ(blob, QByteArray(kMirrorBlobHeader, sizeof kMirrorBlobHeader) + next->second) << next->first;
      }
      ++next;
    }
    EXPECT_EQ(next, expected.end());
  }
  second.reset();
  EXPECT_EQ(text("PRAGMA integrity_check"), QStringLiteral("ok"));
  EXPECT_EQ(text("SELECT rtreecheck('rtree_a b_geom')"), QStringLiteral("ok"));
  EXPECT_EQ(text("SELECT count(*) FROM sqlite_schema WHERE name = 'old'"), QStringLiteral("0"));
  qint64 boxed = 0;
  for (const auto& [oid, wkb] : expected) boxed += !wkb.isEmpty() && wkb.at(0) == 1 ? 1 : 0;
  EXPECT_EQ(text("SELECT count(*) FROM \"rtree_a b_geom\""), QString::number(boxed));
  EXPECT_EQ(text("SELECT count(*) FROM \"rtree_a b_geom\" WHERE maxx >= 115 AND minx <= 121 AND maxy >= 37 AND "
                 "miny <= 42"),
            QString::number(boxed));

  exec("INSERT INTO \"a b\" VALUES (-5000, zeroblob(9000)), (" + QByteArray::number((qint64(1) << 40) + 1) +
       ", x'00')");
  exec("DELETE FROM \"a b\" WHERE \"OID\" % 2 = 0");
  exec("INSERT INTO \"rtree_a b_geom\" VALUES (7, 100, 101, 10, 11)");
  exec("DELETE FROM \"rtree_a b_geom\" WHERE id % 3 = 1");
  exec("INSERT INTO meta VALUES ('counter', 5)");
  EXPECT_EQ(text("PRAGMA integrity_check"), QStringLiteral("ok"));
  EXPECT_EQ(text("SELECT rtreecheck('rtree_a b_geom')"), QStringLiteral("ok"));
  qint64 odd = 0;
  for (const auto& [oid, wkb] : expected) odd += oid % 2 != 0 ? 1 : 0;
  EXPECT_EQ(text("SELECT count(*) FROM \"a b\""), QString::number(odd + 1));
}

INSTANTIATE_TEST_SUITE_P(Rows, FreshFile, testing::Values(0, 1, 40, 5000, 30000));

// A row that comes twice fails its layer: it cannot be told which of the two the server holds.
TEST_F(FreshFile, ARowTwiceFailsTheLayer) {
  for (const int between : {1, 6000}) {
    std::unique_ptr<MirrorFile> file =
        MirrorFile::make(db.get(), {QStringLiteral("a b"), QStringLiteral("c")}, makeSchema);
    ASSERT_TRUE(file);
    const QByteArray wkb = squareWkb(117, 39, 0.01);
    bool added = file->addRow(0, 5, wkb.constData(), int(wkb.size()));
    for (int i = 0; i < between; ++i) added = added && file->addRow(0, 10 + i, wkb.constData(), int(wkb.size()));
    EXPECT_FALSE(added && file->addRow(0, 5, wkb.constData(), int(wkb.size())) && file->endLayer(0)) << between;
  }
}

const char* const kShapes[] = {
    "POINT (117 39)",
    "POINT EMPTY",
    "LINESTRING (117 39, 118 41, 116.5 40)",
    "POLYGON ((117 39, 118 39, 118 40, 117 40, 117 39), (117.2 39.2, 117.4 39.2, 117.4 39.4, 117.2 39.2))",
    "POLYGON Z ((117 39 5, 118 39 5, 118 40 5, 117 39 5))",
    "MULTIPOLYGON (((117 39, 118 39, 118 40, 117 39)), ((120 30, 121 30, 121 31, 120 30)))",
    "MULTILINESTRING ((117 39, 118 40), (110 30, 111 31))",
    "MULTIPOINT ((117 39), (118 40))",
};

std::vector<unsigned char> wkbOf(const char* wkt) {
  OGRGeometry* raw = nullptr;
  if (OGRGeometryFactory::createFromWkt(wkt, nullptr, &raw) != OGRERR_NONE) return {};
  const OgrGeometryPtr geometry(raw);
  std::vector<unsigned char> wkb(size_t(geometry->WkbSize()));
  if (geometry->exportToWkb(wkbNDR, wkb.data(), wkbVariantIso) != OGRERR_NONE) return {};
  return wkb;
}

// A GeoPackage blob of the WKB, without an envelope.
std::vector<unsigned char> blobOf(const std::vector<unsigned char>& wkb) {
  constexpr unsigned char kHeader[8] = {'G', 'P', 0, 1, 0, 0, 0, 0};
  std::vector<unsigned char> blob(sizeof kHeader + wkb.size());
  std::copy(std::begin(kHeader), std::end(kHeader), blob.begin());
  std::copy(wkb.begin(), wkb.end(), blob.begin() + sizeof kHeader);
  return blob;
}

// The box from plain WKB is the box of the figure toFigure reads from the same WKB in a blob, for the
// kinds read directly and for those that go through OGR; damaged or empty WKB gives no box.
TEST(WkbBounds, MatchesTheFiguresBox) {
  for (const char* wkt : kShapes) {
    const std::vector<unsigned char> wkb = wkbOf(wkt);
    ASSERT_FALSE(wkb.empty()) << wkt;
    const std::vector<unsigned char> blob = blobOf(wkb);
    const MapRect expected = GpkgBlob::toFigure(blob.data(), int(blob.size())).bounds();
    const MapRect box = GpkgBlob::wkbBounds(wkb.data(), wkb.size());
    EXPECT_EQ(box.empty, expected.empty) << wkt;
    if (expected.empty) continue;
    EXPECT_EQ(box.minX, expected.minX) << wkt;
    EXPECT_EQ(box.minY, expected.minY) << wkt;
    EXPECT_EQ(box.maxX, expected.maxX) << wkt;
    EXPECT_EQ(box.maxY, expected.maxY) << wkt;
  }
  const unsigned char damaged[] = {1, 3, 0, 0, 0, 1, 0, 0, 0, 200, 0, 0, 0, 0};
  EXPECT_TRUE(GpkgBlob::wkbBounds(damaged, sizeof damaged).empty);
  EXPECT_TRUE(GpkgBlob::wkbBounds(nullptr, 0).empty);
}

// The blob's own reader gives the figure OGR reads from the same WKB (no figure where OGR has none).
TEST(WkbBounds, TheFigureIsOgrsFigure) {
  for (const char* wkt : kShapes) {
    OGRGeometry* raw = nullptr;
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &raw), OGRERR_NONE) << wkt;
    const OgrGeometryPtr geometry(raw);
    const std::vector<unsigned char> blob = blobOf(wkbOf(wkt));
    const Figure read = GpkgBlob::toFigure(blob.data(), int(blob.size())), ogrs = OgrFigure::fromOgr(geometry.get());
    if (ogrs.isEmpty())
      EXPECT_TRUE(read.isEmpty()) << wkt;  // an empty point keeps its kind here
    else
      EXPECT_EQ(read, ogrs) << wkt;
  }
}

// Figures read one after another into one figure (as a reader of a whole layer does) are each
// what a read of its own gives, whatever the one before held: more polygons, holes, a damaged blob;
// and read flat, each is that figure flattened.
TEST(WkbBounds, FiguresReadIntoOneAreEachTheirOwn) {
  std::vector<std::vector<unsigned char>> blobs;
  for (const char* wkt : kShapes) blobs.push_back(blobOf(wkbOf(wkt)));
  blobs.push_back({'G', 'P', 0, 1, 0, 0, 0, 0, 1, 3, 0, 0, 0, 1, 0, 0, 0, 200, 0, 0, 0, 0});  // damaged
  {  // a polygon with a hole beside another, in the other byte order
    OGRGeometry* raw = nullptr;
    ASSERT_EQ(OGRGeometryFactory::createFromWkt("MULTIPOLYGON (((117 39, 118 39, 118 40, 117 39), (117.6 39.1, "
                                                "117.9 39.1, 117.9 39.4, 117.6 39.1)), ((120 30, 121 30, 121 31, "
                                                "120 30)))",
                                                nullptr, &raw),
              OGRERR_NONE);
    const OgrGeometryPtr geometry(raw);
    std::vector<unsigned char> wkb(size_t(geometry->WkbSize()));
    ASSERT_EQ(geometry->exportToWkb(wkbXDR, wkb.data(), wkbVariantIso), OGRERR_NONE);
    blobs.push_back(blobOf(wkb));
  }
  Figure into;
  FlatFigure flatInto;
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < blobs.size(); ++i) {
      // Every blob after every other: forwards, then backwards.
      const std::vector<unsigned char>& blob = blobs[round == 0 ? i : blobs.size() - 1 - i];
      const Figure own = GpkgBlob::toFigure(blob.data(), int(blob.size()));
      GpkgBlob::toFigure(blob.data(), int(blob.size()), into);
      EXPECT_EQ(into, own) << round << " " << i;
      FlatFigure flattened;
      flattened.assign(own);
      GpkgBlob::toFlatFigure(blob.data(), int(blob.size()), flatInto);
      EXPECT_EQ(flatInto, flattened) << round << " " << i;
    }
  // The two polygons in the other byte order: the first's outer ring, its hole, the second's ring.
  GpkgBlob::toFlatFigure(blobs.back().data(), int(blobs.back().size()), flatInto);
  EXPECT_EQ(flatInto.type, EntityType::Area);
  EXPECT_EQ(flatInto.ringSizes, (std::vector<int>{4, 4, 4}));
  ASSERT_EQ(flatInto.points.size(), 12u);
  EXPECT_EQ(flatInto.points[4], (MapPoint{117.6, 39.1}));
  EXPECT_EQ(flatInto.points[8], (MapPoint{120, 30}));
}

// A file in memory whose writes from an offset on fail, as a full disk's do; only writes are made.
struct MemoryFile {
  sqlite3_file base{};  // first: the page file sees this
  sqlite3_io_methods methods{};
  std::mutex lock;
  QByteArray bytes;
  qint64 failsFrom = -1;

  MemoryFile() {
    methods.iVersion = 1;
    methods.xWrite = [](sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
      auto* self = reinterpret_cast<MemoryFile*>(file);
      const std::lock_guard<std::mutex> held(self->lock);
      if (self->failsFrom >= 0 && offset + size > self->failsFrom) return SQLITE_FULL;
      if (self->bytes.size() < offset + size) self->bytes.resize(offset + size, '\0');
      std::memcpy(self->bytes.data() + offset, data, size_t(size));
      return SQLITE_OK;
    };
    base.pMethods = &methods;
  }
};

// Pages appended over several runs, which a thread of the page file writes while more are appended,
// and pages put at their numbers after them (one of a run handed over, one of the pages before): each
// page holds what was written last at its number once the file is flushed. A write that fails on
// that thread, in the first run, a later one or the page put, fails the page file: the flush and
// every put after it.
TEST(PageFile, RunsWrittenBehindLandAtTheirPagesAndAFailedOneFailsTheFile) {
  constexpr int kPageSize = 4096;
  constexpr quint32 kBefore = 2, kAppended = 1000;  // about four runs
  const auto pageOf = [&](quint32 number, char fill) {
    std::vector<uchar> page(kPageSize, uchar(fill));
    qToBigEndian<quint32>(number, page.data());
    return page;
  };
  for (const qint64 failsFrom : {qint64(-1), qint64(10) * kPageSize, qint64(700) * kPageSize, qint64(0)}) {
    SCOPED_TRACE(failsFrom);
    MemoryFile file;
    file.failsFrom = failsFrom;
    {
      MirrorPages::PageFile pages(&file.base, kPageSize, kBefore);
      for (quint32 number = kBefore + 1; number <= kBefore + kAppended; ++number)
        ASSERT_EQ(pages.append(pageOf(number, 'a').data()), number);
      const bool putLater = pages.put(kBefore + 5, pageOf(kBefore + 5, 'p').data());
      const bool putBefore = pages.put(1, pageOf(1, 'p').data());
      const bool flushed = pages.flush();
      if (failsFrom >= 0) {
        EXPECT_FALSE(flushed);
        EXPECT_FALSE(putBefore);
        EXPECT_TRUE(pages.failed());
        EXPECT_FALSE(pages.put(2, pageOf(2, 'p').data()));
        continue;
      }
      EXPECT_TRUE(putLater && putBefore && flushed);
      EXPECT_FALSE(pages.failed());
    }
    ASSERT_EQ(file.bytes.size(), qint64(kBefore + kAppended) * kPageSize);
    for (quint32 number = 1; number <= kBefore + kAppended; ++number) {
      const char fill = number == 1 || number == kBefore + 5 ? 'p' : number <= kBefore ? '\0' : 'a';
      const std::vector<uchar> expected = fill == '\0' ? std::vector<uchar>(kPageSize) : pageOf(number, fill);
      ASSERT_EQ(std::memcmp(file.bytes.constData() + qint64(number - 1) * kPageSize, expected.data(), kPageSize), 0)
          << "page " << number;
    }
  }
}

// Readers of alternate parts hand their pieces over side by side, the later parts' first: the writer
// sees every part whole and in the order of the parts, each part's pieces in the order handed over.
TEST(MirrorPipe, PartsHandedOverSideBySideAreWrittenInOrder) {
  constexpr size_t kParts = 12, kPiecesPerPart = 40, kReaders = 3;
  std::vector<std::pair<size_t, qint64>> written;  // (part, piece) as the writer saw them
  MirrorPipe pipe(
      [&](const MirrorPipe::Piece& piece) {
        written.emplace_back(piece.layer, piece.block.toLongLong());
        return true;
      },
      4);
  std::vector<std::thread> readers;
  for (size_t reader = 0; reader < kReaders; ++reader)
    readers.emplace_back([&, reader] {
      for (size_t part = kReaders - 1 - reader; part < kParts; part += kReaders) {
        ASSERT_TRUE(pipe.waitForTurn(part, kReaders));
        for (size_t i = 0; i < kPiecesPerPart; ++i)
          ASSERT_TRUE(pipe.push({part, QByteArray::number(qint64(i)), false, {}}, part));
        ASSERT_TRUE(pipe.endPart(part));
      }
    });
  for (std::thread& reader : readers) reader.join();
  ASSERT_TRUE(pipe.finish());
  ASSERT_EQ(written.size(), kParts * kPiecesPerPart);
  for (size_t at = 0; at < written.size(); ++at)
    EXPECT_EQ(written[at], std::make_pair(at / kPiecesPerPart, qint64(at % kPiecesPerPart))) << at;
}

// A reader that stops the pipe lets the readers waiting for their turn or for room go, and so does a
// write that fails; neither pipe then takes a piece.
TEST(MirrorPipe, AFailureOnEitherSideLetsEveryThreadGo) {
  for (const bool writeFails : {false, true}) {
    SCOPED_TRACE(writeFails ? "a write fails" : "a reader stops");
    MirrorPipe pipe([&](const MirrorPipe::Piece&) { return !writeFails; }, 1);
    // Part 1 fills its room and waits; part 5 waits for its turn; part 0 is never ended.
    std::thread full([&] {
      while (pipe.push({1, "1", false, {}}, 1)) {
      }
    });
    std::thread later([&] { EXPECT_FALSE(pipe.waitForTurn(5, 2)); });
    if (writeFails)
      EXPECT_TRUE(pipe.push({0, "0", false, {}}, 0));
    else
      pipe.stop();
    full.join();
    later.join();
    EXPECT_FALSE(pipe.push({0, "0", false, {}}, 0));
    EXPECT_FALSE(pipe.finish());
  }
}

}  // namespace copybuild
}  // namespace mapengine
