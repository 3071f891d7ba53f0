// The building blocks of a copy read whole: the R-tree filled at once from sorted boxes is one the
// R-tree module reads, checks and goes on changing as its own; a fresh copy is one SQLite reads and
// checks, byte for byte what it was given, and put in place of the copy it replaces only once whole,
// a program still reading the replaced one being refused its next write; a row out of key order fails
// it; and the box of a figure read from plain WKB is the box of the figure itself.
#include "mapengine/GdalHandles.h"
#include "mapengine/GpkgBlob.h"
#include "mapengine/OgrFigure.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/FreshMirror.h"
#include "mapengine/serverstore/MirrorRows.h"
#include "mapengine/serverstore/MirrorRtree.h"
#include "mapengine/serverstore/PageSums.h"

#include <gtest/gtest.h>
#include <ogr_geometry.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <set>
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

struct Box {
  qint64 id = 0;
  MapRect box;
};

// Boxes of a Gauss plane (large coordinates, where 32-bit floats are coarse), 1 to 200 m wide.
std::vector<Box> randomBoxes(int count) {
  QRandomGenerator random(count);
  std::vector<Box> boxes;
  for (int i = 0; i < count; ++i) {
    const double x = 39500000 + random.bounded(200000.0);
    const double y = 4300000 + random.bounded(200000.0);
    boxes.push_back({3 * i + 7, {x, y, x + 1 + random.bounded(200.0), y + 1 + random.bounded(200.0), false}});
  }
  return boxes;
}

/// The boxes into the empty R-tree rtree_x_geom of db, as they come.
bool fill(sqlite3* db, const std::vector<Box>& boxes) {
  RtreeBoxes gathered;
  for (const Box& box : boxes) gathered.add(box.id, box.box);
  return fillEmptyRtree(db, QStringLiteral("rtree_x_geom"), gathered) && gathered.size() == 0;
}

// Empty, one root leaf, a full root, one level above the leaves, two levels, boxes sorted in three
// runs as they came: the tree passes the module's check, finds every box it holds (and only those
// meeting the window), and takes inserts and deletes through the module afterwards.
TEST_P(PackedRtree, FindsWhatItHoldsAndChangesAsItsOwn) {
  const std::vector<Box> boxes = randomBoxes(GetParam());
  ASSERT_TRUE(fill(db.get(), boxes));
  EXPECT_EQ(text("SELECT rtreecheck('rtree_x_geom')"), QStringLiteral("ok"));
  EXPECT_EQ(text("SELECT count(*) FROM rtree_x_geom"), QString::number(boxes.size()));
  for (const Box& box : boxes) {
    // A box finds itself (its float box holds the double one) even at its corner.
    ASSERT_TRUE(found(box.box.minX, box.box.minY, box.box.minX, box.box.minY).contains(box.id)) << box.id;
    ASSERT_TRUE(found(box.box.maxX, box.box.maxY, box.box.maxX, box.box.maxY).contains(box.id)) << box.id;
  }
  std::set<qint64> inWindow;
  for (const Box& box : boxes)
    if (box.box.maxX >= 39550000 && box.box.minX <= 39560000 && box.box.maxY >= 4350000 && box.box.minY <= 4360000)
      inWindow.insert(box.id);
  const std::set<qint64> window = found(39550000, 4350000, 39560000, 4360000);
  EXPECT_TRUE(std::includes(window.begin(), window.end(), inWindow.begin(), inWindow.end()));
  // Floats round outwards by at most a few metres here: nothing far outside the window.
  for (qint64 id : window) {
    const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) { return b.id == id; });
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
  for (const Box& box : boxes) even += box.id % 2 == 0 ? 1 : 0;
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
    std::vector<Box> boxes = randomBoxes(5000);
    for (int i = 0; i < int(boxes.size()); ++i) boxes[size_t(i)].id = c.id(i);
    ASSERT_TRUE(fill(db.get(), boxes));
    EXPECT_EQ(text("SELECT rtreecheck('rtree_x_geom')"), QStringLiteral("ok"));
    EXPECT_EQ(text("SELECT count(*) FROM rtree_x_geom"), QString::number(boxes.size()));
    for (const Box& box : boxes)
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

/// The value of the first column of a statement's first row on the file at path, as text.
QString textAt(const QString& path, const QByteArray& sql) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    return QStringLiteral("(no file)");
  }
  const SqlitePtr db(raw);
  return textOn(db.get(), sql);
}

class FreshCopy : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = QDir(folder.path()).filePath(QStringLiteral("copies/library.copy"));
  }
  /// A fresh copy of two layers ("a b" with the rows, "c" without), finished but not in place.
  std::unique_ptr<FreshMirror> written(const std::map<qint64, QByteArray>& rows, qint64 counter) {
    std::unique_ptr<FreshMirror> fresh;
    QString failure;
    EXPECT_EQ(FreshMirror::begin(path, fresh, failure), FreshMirror::Begun::Ready) << failure.toStdString();
    if (!fresh) return nullptr;
    EXPECT_TRUE(fresh->addLayer(1, QStringLiteral("a b")));
    for (const auto& [oid, wkb] : rows)
      EXPECT_TRUE(fresh->addRow(oid, wkb.isEmpty() ? nullptr : wkb.constData(), wkb.isEmpty() ? -1 : int(wkb.size())))
          << fresh->failure().toStdString();
    EXPECT_TRUE(fresh->endLayer());
    EXPECT_TRUE(fresh->addLayer(2, QStringLiteral("c")));  // a layer without rows
    EXPECT_TRUE(fresh->endLayer());
    EXPECT_TRUE(fresh->finish(QStringLiteral("the library"), counter, QStringLiteral("stamp")))
        << fresh->failure().toStdString();
    return fresh;
  }
  QTemporaryDir folder;
  QString path;
};

// Rows of every size: none, within a leaf, across leaves and up to two levels above them; figures
// kept whole in their cell, at the edge of it and spilled over one or many pages; rows without a
// figure; keys below zero and far apart. The copy put in place reads byte for byte what it was given,
// the layers with their rows and each page with its sum, passes SQLite's and the R-tree module's
// checks, goes on changing as SQLite's own (each page written with its sum), and is the clerk's alone.
TEST_P(FreshCopy, ReadsAsItWasGivenOnceInPlace) {
  const int rows = GetParam();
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
  std::unique_ptr<FreshMirror> fresh = written(expected, 5);
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(QFile::exists(path));  // not in place before install
  std::atomic<bool> stop{false};
  ASSERT_TRUE(fresh->install(stop)) << fresh->failure().toStdString();
  fresh.reset();

  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, PageSums::vfs()), SQLITE_OK);
  SqlitePtr db(raw);
  EXPECT_EQ(PageSums::layoutOf(db.get()), PageSums::Layout::Summed);
  SqliteStatementPtr all = prepareSqlite(db.get(), "SELECT \"OID\", geom FROM \"a b\" ORDER BY \"OID\"");
  ASSERT_TRUE(all);
  auto next = expected.begin();
  while (sqlite3_step(all.get()) == SQLITE_ROW) {
    ASSERT_NE(next, expected.end());
    ASSERT_EQ(sqlite3_column_int64(all.get(), 0), next->first);
    const QByteArray blob(static_cast<const char*>(sqlite3_column_blob(all.get(), 1)),
                          sqlite3_column_bytes(all.get(), 1));
    ASSERT_EQ(sqlite3_column_type(all.get(), 1) == SQLITE_NULL, next->second.isEmpty()) << next->first;
    if (!next->second.isEmpty()) {
      ASSERT_EQ(blob, QByteArray(MirrorRows::kBlobHeader, sizeof MirrorRows::kBlobHeader) + next->second)
          << next->first;
    }
    ++next;
  }
  EXPECT_EQ(next, expected.end());
  all.reset();
  const auto text = [&](const QByteArray& sql) { return textOn(db.get(), sql); };
  EXPECT_EQ(text("PRAGMA integrity_check"), QStringLiteral("ok"));
  EXPECT_EQ(text("SELECT rtreecheck('rtree_a b_geom')"), QStringLiteral("ok"));
  EXPECT_EQ(text("PRAGMA journal_mode"), QStringLiteral("delete"));
  EXPECT_EQ(text("SELECT group_concat(name || ':' || rows) FROM mapengine_mirror_layers"),
            QStringLiteral("a b:%1,c:0").arg(rows));
  EXPECT_EQ(text("SELECT group_concat(key || '=' || value) FROM (SELECT * FROM mapengine_mirror ORDER BY key)"),
            QStringLiteral("counter=5,library=the library,stamp=stamp"));
  qint64 boxed = 0;
  for (const auto& [oid, wkb] : expected) boxed += !wkb.isEmpty() && wkb.at(0) == 1 ? 1 : 0;
  EXPECT_EQ(text("SELECT count(*) FROM \"rtree_a b_geom\""), QString::number(boxed));
  EXPECT_EQ(text("SELECT count(*) FROM \"rtree_a b_geom\" WHERE maxx >= 115 AND minx <= 121 AND maxy >= 37 AND "
                 "miny <= 42"),
            QString::number(boxed));
  const auto privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_EQ(QFile::permissions(path) & (privateFile | QFileDevice::ExeOwner | others), privateFile);
  EXPECT_EQ(QFile::permissions(QFileInfo(path).absolutePath()) & others, QFileDevice::Permissions());

  execOn(db.get(), "INSERT INTO \"a b\" VALUES (-5000, zeroblob(9000)), (" + QByteArray::number((qint64(1) << 40) + 1) +
                       ", x'00')");
  execOn(db.get(), "DELETE FROM \"a b\" WHERE \"OID\" % 2 = 0");
  execOn(db.get(), "INSERT INTO \"rtree_a b_geom\" VALUES (7, 100, 101, 10, 11)");
  execOn(db.get(), "DELETE FROM \"rtree_a b_geom\" WHERE id % 3 = 1");
  db.reset();  // read anew: every page from the file, checked against its sum
  ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, PageSums::vfs()), SQLITE_OK);
  db.reset(raw);
  EXPECT_EQ(text("PRAGMA integrity_check"), QStringLiteral("ok"));
  EXPECT_EQ(text("SELECT rtreecheck('rtree_a b_geom')"), QStringLiteral("ok"));
  EXPECT_EQ(PageSums::failedPage(db.get()), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, FreshCopy, testing::Values(0, 1, 40, 5000, 30000));

// A row that comes twice, or out of key order, fails its layer: the copy must be what the server holds.
TEST_F(FreshCopy, ARowOutOfOrderFailsTheLayer) {
  for (const qint64 again : {5, 3}) {
    std::unique_ptr<FreshMirror> fresh;
    QString failure;
    ASSERT_EQ(FreshMirror::begin(path, fresh, failure), FreshMirror::Begun::Ready);
    const QByteArray wkb = squareWkb(117, 39, 0.01);
    ASSERT_TRUE(fresh->addLayer(1, QStringLiteral("a b")));
    EXPECT_TRUE(fresh->addRow(5, wkb.constData(), int(wkb.size())));
    EXPECT_FALSE(fresh->addRow(again, wkb.constData(), int(wkb.size()))) << again;
    EXPECT_FALSE(fresh->failure().isEmpty());
  }
}

// One program builds a copy at a time: a second build finds the first's lock (Busy) until it is done.
// The copy put in place replaces the one before while a program reads it: the reader reads the one it
// had until it opens the file anew, and its next write is refused (the file was moved) rather than
// made into a file nobody reads.
TEST_F(FreshCopy, APutInPlaceReplacesTheCopyUnderItsReaders) {
  std::unique_ptr<FreshMirror> first = written({{1, squareWkb(117, 39, 0.01)}}, 1);
  ASSERT_TRUE(first);
  std::unique_ptr<FreshMirror> second;
  QString failure;
  EXPECT_EQ(FreshMirror::begin(path, second, failure), FreshMirror::Begun::Busy);
  std::atomic<bool> stop{false};
  ASSERT_TRUE(first->install(stop));
  first.reset();

  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
  SqlitePtr reader(raw);
  EXPECT_EQ(textOn(reader.get(), "SELECT value FROM mapengine_mirror WHERE key = 'counter'"), QStringLiteral("1"));
  std::unique_ptr<FreshMirror> replacing = written({{1, squareWkb(118, 40, 0.01)}, {2, squareWkb(119, 40, 0.01)}}, 2);
  ASSERT_TRUE(replacing);
  ASSERT_TRUE(replacing->install(stop)) << replacing->failure().toStdString();
  replacing.reset();
  EXPECT_EQ(textOn(reader.get(), "SELECT value FROM mapengine_mirror WHERE key = 'counter'"), QStringLiteral("1"));
  EXPECT_NE(sqlite3_exec(reader.get(), "UPDATE mapengine_mirror SET value = 9 WHERE key = 'counter'", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_extended_errcode(reader.get()), SQLITE_READONLY_DBMOVED);
  EXPECT_EQ(textAt(path, "SELECT value FROM mapengine_mirror WHERE key = 'counter'"), QStringLiteral("2"));
  EXPECT_EQ(textAt(path, "SELECT rows FROM mapengine_mirror_layers WHERE name = 'a b'"), QStringLiteral("2"));
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("library.copy")});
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

}  // namespace copybuild
}  // namespace mapengine
