// The server library's feature tables read in blocks (binary WKB and field values packed per range of
// OIDs): a whole layer, a window and a single row answer exactly what the rows hold, across blocks,
// with a figure without geometry, texts and numbers null or set, and a layer without rows.
#include "tests/mapengine/StoreFixture.h"

#include "mapengine/serverstore/ServerDataset.h"
#include "mapengine/serverstore/ServerNames.h"
#include "support/Reads.h"

#include <QStringList>

namespace mapengine {
namespace {

const QString kEmptyLayer = QStringLiteral("划定矿区范围");

QString featureText(OGRFeature& feature) {
  QString wkb = QStringLiteral("null");
  if (const OGRGeometry* geometry = feature.GetGeometryRef()) {
    QByteArray bytes(int(geometry->WkbSize()), Qt::Uninitialized);
    geometry->exportToWkb(wkbNDR, reinterpret_cast<unsigned char*>(bytes.data()), wkbVariantIso);
    wkb = QString::fromLatin1(bytes.toHex());
  }
  const auto field = [&](const char* name) {
    const int index = feature.GetFieldIndex(name);
    return feature.IsFieldSetAndNotNull(index) ? QString::fromUtf8(feature.GetFieldAsString(index))
                                               : QStringLiteral("null");
  };
  return QStringLiteral("%1|%2|%3|%4").arg(feature.GetFID()).arg(wkb, field("TEXT"), field("TMPLT"));
}

class ServerBlockReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<test::StoreLibrary>(test::Store::Server);
    if (!store->skipReason().isEmpty()) GTEST_SKIP() << store->skipReason().toStdString();
  }
  QString table(const QString& layer) const {
    return ServerNames::qualified(store->schema(), ServerNames::featureTable(layer));
  }
  /// The rows as the server itself gives them, in OID order (where: a condition or empty).
  QStringList rowsOnServer(const QString& layer, const QString& where = {}) {
    QStringList rows;
    for (const db::Record& row : readRows(store->server()->query(
             QStringLiteral("select \"OID\", coalesce(encode(ST_AsBinary(geom), 'hex'), 'null'), "
                            "coalesce(\"TEXT\", 'null'), coalesce(cast(\"TMPLT\" as text), 'null') from %1 %2 "
                            "order by \"OID\"")
                 .arg(table(layer), where))))
      rows << QStringList{row.text(0), row.text(1), row.text(2), row.text(3)}.join(u'|');
    return rows;
  }
  std::unique_ptr<test::StoreLibrary> store;
};

QStringList featuresOf(OGRLayer& layer) {
  QStringList features;
  layer.ResetReading();
  while (OgrFeaturePtr feature{layer.GetNextFeature()}) features << featureText(*feature);
  return features;
}

TEST_F(ServerBlockReadTest, AWindowALayerAndARowAnswerAsTheRowsHold) {
  for (int i = 0; i < 3; ++i)
    ASSERT_GT(test::addSquare(store->library.layer(test::kRightsLayer), 117.0 + i * 0.1, 39.0, 0.01), 0);
  // Rows in another block of OIDs: a figure with a text of its own and no template, one without geometry.
  ASSERT_TRUE(store->admin()
                  ->execute(QStringLiteral("insert into %1 (\"OID\", geom, \"TEXT\", \"TMPLT\") values "
                                           "(5000, ST_MakeEnvelope(117.2, 39.2, 117.25, 39.25), '矿区 ''甲''', null), "
                                           "(5001, null, null, 7), (5002, ST_MakeEnvelope(120, 30, 121, 31), '', 0)")
                                .arg(table(test::kRightsLayer)))
                  .ok);
  store->library.close();

  db::Connection& server = *store->server();
  const db::ReadResult<ServerDataset::Layout> layout = ServerDataset::readLayout(server, store->schema());
  ASSERT_TRUE(layout.ok());
  const std::unique_ptr<ServerDataset> dataset = ServerDataset::open(server, store->schema(), *layout);
  OGRLayer* rights = dataset->GetLayerByName(test::kRightsLayer.toUtf8().constData());
  OGRLayer* empty = dataset->GetLayerByName(kEmptyLayer.toUtf8().constData());
  ASSERT_TRUE(rights && empty);

  // A window first (through the GiST index), then a row outside it, then the whole layer.
  rights->SetSpatialFilterRect(117.05, 38.9, 117.3, 39.3);
  const QStringList window = featuresOf(*rights);
  EXPECT_EQ(window, rowsOnServer(test::kRightsLayer,
                                 QStringLiteral("where geom && ST_MakeEnvelope(117.05, 38.9, 117.3, 39.3)")));
  EXPECT_EQ(window.size(), 3);
  rights->SetSpatialFilter(nullptr);
  OgrFeaturePtr withoutGeometry(rights->GetFeature(5001));
  ASSERT_TRUE(withoutGeometry);
  EXPECT_EQ(featureText(*withoutGeometry), QStringLiteral("5001|null|null|7"));
  const QStringList whole = featuresOf(*rights);
  EXPECT_EQ(whole, rowsOnServer(test::kRightsLayer));
  EXPECT_EQ(whole.size(), 6);
  EXPECT_EQ(OgrFeaturePtr(rights->GetFeature(4999)), nullptr);

  for (const bool filtered : {true, false}) {
    if (filtered) empty->SetSpatialFilterRect(116, 38, 119, 41);
    EXPECT_TRUE(featuresOf(*empty).isEmpty());
    empty->SetSpatialFilter(nullptr);
  }
}

}  // namespace
}  // namespace mapengine
