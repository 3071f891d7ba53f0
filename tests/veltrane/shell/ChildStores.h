#pragma once
// The stores of a test's register and map library (NewRegDatabase, NewRegMap) opened again by a
// child process: the register file of the program folder or the tests' schema on the server, the
// map library map.gpkg beside it and its attribute database. On the office (TestEngine::Office) the
// child logs in as a clerk's role the way the program does (rud.ini of the program folder, the
// login service): the register, the server library and its attribute connection are the session's.

#include "support/TestDatabases.h"

#include "common/core/db/Connection.h"
#include "forms/coords/MapContext.h"
#include "mapengine/MapLibrary.h"

#include <memory>

namespace session {
struct AppState;
}

class ChildStores {
 public:
  ChildStores();
  ~ChildStores();
  ChildStores(const ChildStores&) = delete;
  ChildStores& operator=(const ChildStores&) = delete;

  /// engine: engineName(); folder: the program folder; schema: the tests' schema on the server (the
  /// office's data source); clerk: whose login role opens the office.
  bool open(const QString& engine, const QString& folder, const QString& schema, int clerk = 1);
  /// The same from the parent's NewRegDatabase::joinText() ("engine|folder|schema").
  bool openJoined(const QString& joinText, int clerk = 1);
  /// The operation log in the parent's program folder.
  QString logPath() const { return mFolder + QStringLiteral("/VOR.LOG"); }
  QString failure() const { return mFailure; }

  db::Connection& conn();
  mapengine::MapLibrary& library();
  db::Connection& mapDb();
  forms::MapContext& context();

 private:
  bool logIn(const QString& dsn, int clerk);

  std::unique_ptr<session::AppState> mState;  // the office: the session of the clerk's login
  db::Connection mConn;
  mapengine::MapLibrary mLibrary;
  db::Connection mMapDb;
  forms::MapContext mContext;
  QString mFailure;
  QString mFolder;
};
