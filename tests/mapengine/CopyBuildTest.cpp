// The building blocks of a copy read whole: the R-tree filled at once from sorted boxes is one the
// R-tree module reads, checks and goes on changing as its own, and the box of a figure read from
// plain WKB is the box of the figure itself.
#include "mapengine/GdalHandles.h"
#include "mapengine/GpkgBlob.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/MirrorRtree.h"

#include <gtest/gtest.h>
#include <ogr_geometry.h>
#include <QRandomGenerator>
#include <QString>
#include <set>
#include <vector>

namespace mapengine {
namespace copybuild {

class PackedRtree : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    db.reset(raw);
    exec("CREATE VIRTUAL TABLE rtree_x_geom USING rtree(id, minx, maxx, miny, maxy)");
  }
  void exec(const QByteArray& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db.get(), sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }
  QString text(const QByteArray& sql) {
    SqliteStatementPtr s = prepareSqlite(db.get(), sql);
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return QStringLiteral("(no row)");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
  }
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

// Empty, one root leaf, a full root, one level above the leaves, two levels: the tree passes the
// module's check, finds every box it holds (and only those meeting the window), and takes inserts
// and deletes through the module afterwards.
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

INSTANTIATE_TEST_SUITE_P(Sizes, PackedRtree, testing::Values(0, 1, 51, 52, 2601, 2602, 20000));

// The box from plain WKB is the box of the figure toFigure reads from the same WKB in a blob, for the
// kinds read directly and for those that go through OGR; damaged or empty WKB gives no box.
TEST(WkbBounds, MatchesTheFiguresBox) {
  const char* const shapes[] = {
      "POINT (117 39)",
      "POINT EMPTY",
      "LINESTRING (117 39, 118 41, 116.5 40)",
      "POLYGON ((117 39, 118 39, 118 40, 117 40, 117 39), (117.2 39.2, 117.4 39.2, 117.4 39.4, 117.2 39.2))",
      "POLYGON Z ((117 39 5, 118 39 5, 118 40 5, 117 39 5))",
      "MULTIPOLYGON (((117 39, 118 39, 118 40, 117 39)), ((120 30, 121 30, 121 31, 120 30)))",
      "MULTILINESTRING ((117 39, 118 40), (110 30, 111 31))",
      "MULTIPOINT ((117 39), (118 40))",
  };
  for (const char* wkt : shapes) {
    OGRGeometry* raw = nullptr;
    ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt, nullptr, &raw), OGRERR_NONE) << wkt;
    const OgrGeometryPtr geometry(raw);
    std::vector<unsigned char> wkb(size_t(geometry->WkbSize()));
    ASSERT_EQ(geometry->exportToWkb(wkbNDR, wkb.data(), wkbVariantIso), OGRERR_NONE);
    std::vector<unsigned char> blob{'G', 'P', 0, 1, 0, 0, 0, 0};
    blob.insert(blob.end(), wkb.begin(), wkb.end());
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

}  // namespace copybuild
}  // namespace mapengine
