#pragma once
// The registration database of the case tests (support/RegisterDatabase.h) with a map library beside
// it.

#include "common/core/cases/CaseDraft.h"
#include "support/RegisterDatabase.h"
#include "support/RegisterTest.h"
#include "support/ScriptedMessages.h"

#include "common/core/db/Connection.h"
#include "forms/coords/MapContext.h"
#include "forms/coords/MapView.h"
#include "mapengine/MapLibrary.h"

#include <gtest/gtest.h>
#include <QVariantMap>
#include <memory>

/// A fresh map library (with its attribute database) in the database's program folder, tied to the
/// database in a MapContext whose map window is the library's "矿业权图" map without a window. On the
/// office (TestEngine::Office) the office's library in its schema maplib instead, opened through the
/// register's connection, its attribute tables read on a connection of their own, as a clerk's login
/// opens them.
class NewRegMap {
 public:
  explicit NewRegMap(NewRegDatabase& data);
  ~NewRegMap();
  bool isOpen() const { return mOpen; }
  /// Why the library did not open at the last (re)opening; empty when it did.
  QString failure() const { return mFailure; }
  int rows(const QString& layer, qint32 serial);  // attribute rows of a case
  /// Closes the library (another process may then write it) and opens it again.
  void close();
  bool reopen();
  QString path() const { return mPath; }
  /// Where the library is, and the server connection it is opened through (nullptr for the file).
  mapengine::LibraryLocation location() const;
  db::Connection* server() { return mServerSchema.isEmpty() ? nullptr : &mData.conn(); }

  mapengine::MapLibrary library;
  db::Connection mapDb;
  std::unique_ptr<forms::EngineMapView> mapWindow;
  forms::MapContext context;

 private:
  bool openStores();

  NewRegDatabase& mData;
  QString mPath;
  QString mServerSchema;  // the office's library schema (dropped with the office); empty for the file
  bool mOpen = false;
  QString mFailure;
};

/// A draft that writes every column of a stored row but its 申请序号, as a case screen showing the
/// row would store it again.
casestore::CaseDraft storedDraft(const db::Record& row);

/// The registration database with a fresh map library beside it, message boxes scripted; a library
/// that does not open fails the test. A fixture that adds steps to SetUp() calls this one first and
/// stops when IsSkipped() or HasFatalFailure().
class RegisterMapTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(maps.isOpen()) << maps.failure().toStdString();
  }

  NewRegMap maps{data};
};
