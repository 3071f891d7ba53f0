// The functions of a library on the server keep the library whole, called by a clerk's role on the
// tables of the registration layers, the district layers and the template layers: each either does
// the whole step the programs do (a layer's table dropped with its rows in the catalogue, a column
// or an index made) or is refused, and the library opens afterwards, as another clerk opens it.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SqlQuote.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/LibraryLocation.h"
#include "mapengine/serverstore/ServerNames.h"
#include "support/Reads.h"

#include <iostream>

namespace mapengine {
namespace {

class LibraryFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<test::StoreLibrary>(test::Store::Server);
    if (!store->skipReason().isEmpty()) GTEST_SKIP() << store->skipReason().toStdString();
  }
  QString schema() const { return store->schema(); }
  /// A function of the library called by the clerk: whether the server let it through (why not).
  db::DbResult call(const QString& function, const QVariantList& arguments) {
    QStringList marks;
    for (qsizetype i = 0; i < arguments.size(); ++i) marks << QStringLiteral("?");
    return store->server()
        ->scalar(QStringLiteral("select %1.%2(%3)").arg(db::quoteName(schema()), function, marks.join(u',')), arguments)
        .error();
  }
  /// True when another clerk opens the library, and how many layers it holds.
  bool opens(int* layers = nullptr) {
    MapLibrary other;
    std::unique_ptr<db::Connection> connection;
    const MapOutcome opened = store->openAnother(other, connection);
    EXPECT_EQ(opened, MapError::None) << opened.message.toStdString();
    if (layers) *layers = other.layerCount();
    return opened.ok();
  }
  qint64 count(const QString& sql, const QVariantList& params = {}) {
    return readValue(store->admin()->scalar(sql.arg(db::quoteName(schema())), params)).toLongLong();
  }
  bool tableExists(const QString& table) {
    return readValue(store->admin()->scalar(
                         QStringLiteral("select count(*) from pg_tables where schemaname = ? and tablename = ?"),
                         {schema(), table}))
               .toLongLong() > 0;
  }
  std::unique_ptr<test::StoreLibrary> store;
};

TEST_F(LibraryFunctionsTest, EachFunctionDoesAWholeStepOrIsRefused) {
  QStringList layers = EmptyLibrary::registrationLayers() + EmptyLibrary::districtLayers();
  layers << EmptyLibrary::planeTemplateLayer();
  layers.removeDuplicates();
  int held = 0;
  ASSERT_TRUE(opens(&held));
  int tried = 0, refused = 0;
  for (const QString& layer : layers) {
    SCOPED_TRACE(layer.toStdString());
    const QString figures = ServerNames::featureTable(layer);
    const QString attributes = serverAttributeName(layer);
    const struct Call {
      const char* what;
      QString function;
      QVariantList arguments;
      bool done;  // the whole step done; else refused
    } calls[] = {
        {"the layer's table dropped alone", QStringLiteral("mapengine_drop_table"), {figures}, false},
        {"the layer's attribute table dropped", QStringLiteral("mapengine_drop_table"), {attributes}, false},
        {"the layer's table made again", QStringLiteral("mapengine_make_layer_table"), {figures}, false},
        {"the attribute table made again",
         QStringLiteral("mapengine_make_attribute_table"),
         {attributes, QStringLiteral("[[\"OID\",\"bigint\"]]")},
         false},
        {"a column of the layer's table", QStringLiteral("mapengine_add_column"), {figures, "备注", "text"}, true},
        {"an index of the attribute table",
         QStringLiteral("mapengine_make_index"),
         {attributes + QStringLiteral("_试"), attributes, serverAttributeName(QStringLiteral("OID")), false},
         true},
    };
    for (const Call& c : calls) {
      SCOPED_TRACE(c.what);
      const bool attributeCall = c.arguments.value(0).toString() == attributes || c.function.contains("index");
      if (attributeCall && !tableExists(attributes)) continue;  // a template layer keeps no attribute table
      ++tried;
      const db::DbResult result = call(c.function, c.arguments);
      const bool through = result.ok;
      EXPECT_EQ(through, c.done) << result.message.toStdString();
      refused += through ? 0 : 1;
      EXPECT_TRUE(opens());
    }
    // The layer dropped as the programs drop it: its table, its row and its entities' rows, together.
    store->reopen();
    const qint64 oid = test::addSquare(store->library.layer(layer), 117.0, 39.0, 0.01);
    ASSERT_GT(oid, 0);
    ++tried;
    EXPECT_TRUE(call(QStringLiteral("mapengine_drop_layer"), {figures}).ok);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1.mapengine_layers where name = ?"), {layer}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1.mapengine_entities where id = ?"), {oid}), 0);
    EXPECT_FALSE(tableExists(figures));
    int now = 0;
    EXPECT_TRUE(opens(&now));
    EXPECT_EQ(now, --held);
  }
  // No function takes a table of another kind for one of its own.
  ++tried;
  EXPECT_FALSE(call(QStringLiteral("mapengine_drop_layer"), {QStringLiteral("mapengine_layers")}).ok);
  ++refused;
  std::cout << "library functions called by a clerk: " << tried << " calls, " << refused
            << " refused, the others the whole step; the library opened after each\n";
}

}  // namespace
}  // namespace mapengine
