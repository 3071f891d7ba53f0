#pragma once
// A map library of either store for the tests that run on both: a GeoPackage file in a temporary
// folder, or a schema of the PostgreSQL test server (skipped when no test server is set), with the
// register the program writes beside it: a database file beside the file library, the library's own
// server connection for the server one.
//
// The server library is set up as in an office: the schema, its tables and functions belong to a
// role nobody logs in as, the clerks' group has the rights an office's clerks have (rows and the
// library's functions, no membership of the owner), and the library is opened by a clerk's login
// role of that group; another clerk (openAnother, the reads of their own connection) logs in as a
// second clerk of the group.

#include "tests/mapengine/MapTestSupport.h"

#include "common/core/db/Connection.h"
#include "mapengine/UnitOfWork.h"

#include <QSet>
#include <memory>

namespace mapengine::test {

enum class Store { File, Server };

/// The stores every store-neutral engine suite runs on (INSTANTIATE_TEST_SUITE_P's parameter).
inline auto everyStore() {
  return ::testing::Values(Store::File, Store::Server);
}

class StoreLibrary {
 public:
  explicit StoreLibrary(Store store);
  ~StoreLibrary();

  /// Non-empty when the store is not available here (the test should skip).
  QString skipReason() const { return mSkipReason; }
  Store store() const { return mStore; }
  /// The library's location as rud.ini names it (a file path, or "odbc:<schema>"), reached through the
  /// library's own server connection.
  LibraryLocation location() const;
  /// The library file's path; empty on the server.
  QString path() const { return mPath; }
  /// The library's schema on the server; empty for a file.
  QString schema() const { return mSchema; }
  /// The server connection the library was opened through; nullptr for a file library.
  db::Connection* server() const { return mServer.get(); }
  /// A connection of the database the register lives in (the library's own one on the server).
  db::Connection& registerDb() { return mServer ? *mServer : mRegisterFile; }
  /// On the server: the connection of the server's superuser, who set the office up; nullptr for a file.
  db::Connection* admin() const { return mAdmin.get(); }
  /// The register table of the tests: 案件 (申请序号 integer, 状态 integer), holding case 1 in state 0.
  QString caseTable() const;

  /// The folder of the server library's copies on this machine (in the test's folder).
  QString cacheFolder() const { return mDir.filePath(QStringLiteral("copies")); }
  /// Closes and opens the library again.
  void reopen();
  /// On the server: drops the library and makes it again, empty, as the office's set-up makes it.
  void makeLibraryAgain();
  /// Another clerk's library: opened anew, on the server through a connection of its own (conn).
  MapOutcome openAnother(MapLibrary& other, std::unique_ptr<db::Connection>& conn,
                         MapLibrary::OpenMode mode = MapLibrary::OpenMode::ReadWrite) const;
  /// The OIDs of an attribute table's rows, read through a connection of their own.
  QSet<qint64> attributeOids(const QString& table) const;
  /// The 状态 of case 1, read through a connection of its own.
  int caseState() const;
  /// What a child process needs to open the library and its register
  /// ("store|path-or-schema|folder|clerk|password").
  QString joinText() const;
  /// Opens the library and register of a joinText in a child process.
  static MapOutcome openJoined(const QString& text, MapLibrary& library, std::unique_ptr<db::Connection>& server,
                               db::Connection& registerFile);

  MapLibrary library;

 private:
  std::unique_ptr<db::Connection> independent() const;
  void makeOffice();
  void makeLibrary();
  void dropOffice();
  Store mStore;
  QTemporaryDir mDir;
  QString mPath;
  QString mSchema;
  QString mCacheFolder;  // the program's folder of server copies before the test
  std::unique_ptr<db::Connection> mServer;
  std::unique_ptr<db::Connection> mAdmin;  // the server's superuser, who sets the office up
  QString mOwner, mClerks, mPassword;
  QStringList mClerkRoles;  // the library's clerk, another clerk
  db::Connection mRegisterFile;
  QString mSkipReason;
};

/// On the server: the copy of the library's figures on this machine built whole and read, waiting
/// for the build behind the reads (a read starts it when there is no copy); false when the copy
/// cannot be used (its build failed, or it took more than some minutes). True at once for a file.
bool copyInUse(MapLibrary& library);

inline std::string storeName(const ::testing::TestParamInfo<Store>& info) {
  return info.param == Store::File ? "File" : "Server";
}

/// A test of both stores; skips where the store is not available.
class StoreTest : public ::testing::TestWithParam<Store> {
 protected:
  void SetUp() override {
    store = std::make_unique<StoreLibrary>(GetParam());
    if (!store->skipReason().isEmpty()) GTEST_SKIP() << store->skipReason().toStdString();
  }
  void TearDown() override {
    if (store) UnitOfWork::setFaultHook(store->library, {});
  }
  MapLibrary& library() { return store->library; }
  std::unique_ptr<StoreLibrary> store;
};

}  // namespace mapengine::test
