#pragma once
// The stores of a test's register and map library (NewRegDatabase, NewRegMap) opened again by a
// child process: the register file of the program folder or the tests' schema on the server, the
// map library map.gpkg beside it and its attribute database.

#include "support/TestDatabases.h"

#include "common/core/db/Connection.h"
#include "forms/coords/MapContext.h"
#include "mapengine/MapLibrary.h"

class ChildStores {
 public:
  /// engine: engineName(); folder: the program folder; schema: the tests' schema on the server.
  bool open(const QString& engine, const QString& folder, const QString& schema);
  /// The same from the parent's NewRegDatabase::joinText() ("engine|folder|schema").
  bool openJoined(const QString& joinText);
  /// The operation log in the parent's program folder.
  QString logPath() const { return mFolder + QStringLiteral("/VOR.LOG"); }
  QString failure() const { return mFailure; }

  db::Connection conn;
  mapengine::MapLibrary library;
  db::Connection mapDb;
  forms::MapContext context;

 private:
  QString mFailure;
  QString mFolder;
};
