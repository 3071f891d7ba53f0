#pragma once
// A temporary map library (made by the engine, with its attribute database) and a registration
// database made from the staged template, opened and tied together in a MapContext whose map window
// is the library's "矿业权图" map without a window.

#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "forms/coords/MapContext.h"
#include "forms/coords/MapView.h"
#include "mapengine/MapLibrary.h"

#include <gtest/gtest.h>
#include <memory>

class MapFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  /// Closes and opens the library file again (memory layers are gone afterwards).
  void reopenLibrary();
  /// Adds a case row of 采矿申请登记 (or another case table with the same key columns).
  void addCase(const QString& table, qint64 sqxh, const QVariant& coords, int projectType = 10);
  /// The OIDs of the attribute rows of a case (an empty list when it has none).
  QList<qint64> attributeOids(const QString& table, qint64 sqxh);
  int attributeRowCount(const QString& table);
  /// Number of top-level entities of a layer; -1 when the layer does not exist.
  int entityCount(const QString& layer);

  QString libraryPath() const { return folder.filePath(QStringLiteral("map.gpkg")); }

  TempProgramFolder folder;
  ScriptedMessages::Guard scripted;
  ScriptedMessages& messages = scripted.messages;
  mapengine::MapLibrary library;
  db::Connection mapDb;
  db::Connection mainConn;
  std::unique_ptr<forms::EngineMapView> mapWindow;
  forms::MapContext context;
};

/// A one-block 区域坐标 of four corners in packed degrees (117°30′–117°31′ E, 39°53′–39°54′ N).
QString geographicBlockString(const QString& nature = QStringLiteral("1"));
