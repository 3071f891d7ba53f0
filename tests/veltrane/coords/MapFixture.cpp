/*
 * Prepares a map library and a registration database on files in a temporary folder, adds case
 * rows to the database and counts figures and attribute rows in the library. SetUp() opens the
 * stores, then the window on the library's handle, and ties them into the context last. A failed
 * ASSERT in a helper leaves only that helper, so the calling test runs on unless it checks
 * HasFatalFailure().
 */
#include "tests/veltrane/coords/MapFixture.h"
#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"

#include <QDir>

void MapFixture::SetUp() {
  ASSERT_EQ(mapengine::MapLibrary::createEmpty(libraryPath()), mapengine::MapError::None);
  ASSERT_EQ(library.open(libraryPath()), mapengine::MapError::None);
  // The library names its attribute database, so it has to be open first.
  ASSERT_TRUE(mapDb.openFile(library.attributeDatabasePath()).ok);
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  ASSERT_TRUE(mainConn.openFile(folder.filePath(QStringLiteral("采矿权.SYS"))).ok);
  mapWindow = std::make_unique<forms::EngineMapView>(library.handle(), QStringLiteral("矿业权图"), true);
  ASSERT_TRUE(mapWindow->isOpen());
  context.library = &library;
  context.mapDb = &mapDb;
  context.mainConn = &mainConn;
  // Asks for the window at each call, so the one made by reopenLibrary() is found.
  context.mapWindowProvider = [this] { return static_cast<forms::MapView*>(mapWindow.get()); };
}

void MapFixture::reopenLibrary() {
  // The window goes first, being built on the library's handle.
  mapWindow.reset();
  library.close();
  ASSERT_EQ(library.open(libraryPath()), mapengine::MapError::None);
  mapWindow = std::make_unique<forms::EngineMapView>(library.handle(), QStringLiteral("矿业权图"), true);
}

void MapFixture::addCase(const QString& table, qint64 sqxh, const QVariant& coords, int projectType) {
  QStringList columns{QStringLiteral("申请序号"), QStringLiteral("区域坐标")};
  QVariantList values{sqxh, coords};
  if (table != schema::kPlanningAreaTable) {
    columns << QStringLiteral("项目类型");
    values << projectType;
  }
  ASSERT_TRUE(mainConn.insertRow(table, columns, values).ok);
}

QList<qint64> MapFixture::attributeOids(const QString& table, qint64 sqxh) {
  QList<qint64> oids;
  for (const db::Record& row :
       readRows(mapDb.query(QStringLiteral("select OID from %1 where 申请序号=?").arg(table), {QString::number(sqxh)})))
    oids.append(qint64(row.number(QStringLiteral("OID"))));
  return oids;
}

int MapFixture::attributeRowCount(const QString& table) {
  return readValue(mapDb.scalar(QStringLiteral("select count(*) from %1").arg(table))).toInt();
}

int MapFixture::entityCount(const QString& layer) {
  const mapengine::MapLayer found = library.layer(layer);
  return found.isValid() ? found.entityCount() : -1;
}

QString geographicBlockString(const QString& nature) {
  // Clockwise from the north-west corner, longitude before latitude. A nature of "-1" makes the
  // block a cut-out.
  return QStringLiteral(
             "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,") +
         nature + u',';
}
