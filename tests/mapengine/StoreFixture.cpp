/*
 * Sets up a map library for a test on either store and takes it down again. On a file that is a
 * geopackage with a register database beside it in the test's own folder; on the server it is a
 * new schema with an owner role, a group of clerks and two clerk logins. The constructor builds
 * this, connects the library as the first clerk, and lets second connections come in as the
 * second. An administrator's connection does the setup and the dropping, taking the owner's role
 * for whatever the owner must own.
 */
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SqlQuote.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryState.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "support/Reads.h"
#include "support/TestDatabases.h"

#include <QElapsedTimer>
#include <QThread>

namespace mapengine::test {

namespace {

// A connection of the test server as the user (its superuser when none is named).
std::unique_ptr<db::Connection> openServer(QString* failure, const QString& user = {}, const QString& password = {}) {
  auto connection = std::make_unique<db::Connection>();
  const db::DbResult r = connection->openOdbc(
      qEnvironmentVariable("MRR_TEST_DSN"), user.isEmpty() ? qEnvironmentVariable("MRR_TEST_DSN_USER") : user,
      user.isEmpty() ? qEnvironmentVariable("MRR_TEST_DSN_PASSWORD") : password);
  // The connection comes back even when it failed to open, and failure is written only then, so a
  // caller passes an empty string and tests it afterwards.
  if (!r) *failure = r.message;
  return connection;
}

}  // namespace

// A library without a server schema counts as in use at once; one without state never does.
bool copyInUse(MapLibrary& library) {
  LibraryState* state = LibraryAccess::state(library);
  if (!state) return false;
  if (!ServerLocation::schemaOf(library.path())) return true;
  QElapsedTimer waited;
  waited.start();
  // bringUpFigures runs before each look at storedFigures, first in the loop's start and then
  // after each 10 ms sleep. The wait gives up after 300000 ms, five minutes, or as soon as
  // copyPercent tests false.
  for (state->bringUpFigures(); !state->storedFigures(); state->bringUpFigures()) {
    if (!library.copyPercent() || waited.elapsed() > 300000) return false;
    QThread::msleep(10);
  }
  return true;
}

StoreLibrary::StoreLibrary(Store store) : mStore(store) {
  if (store == Store::File) {
    mPath = mDir.filePath(QStringLiteral("map.gpkg"));
    EXPECT_EQ(MapLibrary::createEmpty(mPath), MapError::None);
    EXPECT_EQ(library.open(mPath), MapError::None);
    EXPECT_TRUE(mRegisterFile.createFile(mDir.filePath(QStringLiteral("register.db"))).ok);
  } else {
    if (qEnvironmentVariable("MRR_TEST_DSN").isEmpty()) {
      mSkipReason = QStringLiteral("MRR_TEST_DSN not set (no test server)");
      return;
    }
    // A failure here becomes the skip reason, so an unreachable server skips the tests, while a
    // clerk's failed login further down fails them.
    mAdmin = openServer(&mSkipReason);
    if (!mSkipReason.isEmpty()) return;
    // The copies of the library's figures on this machine go with the test's folder.
    mCacheFolder = MapLibrary::serverCacheFolder();
    // The folder is a static setting, not one of this library, so the former value is kept above
    // and the destructor puts it back.
    MapLibrary::setServerCacheFolder(mDir.filePath(QStringLiteral("copies")));
    // Set before makeOffice, which derives the password and the library's place from it. A name
    // here also tells the destructor that there is an office to drop.
    mSchema = uniqueTableName(QStringLiteral("maplib"));
    makeOffice();
    QString failure;
    mServer = openServer(&failure, mClerkRoles.value(0), mPassword);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    const MapOutcome opened = library.open(mapengine::ServerLocation::at(mSchema, *mServer));
    EXPECT_EQ(opened, MapError::None) << opened.message.toStdString();
  }
  // On the server made by the owner, as an office's register table: the clerks change its rows only.
  db::Connection& maker = mServer ? *mAdmin : registerDb();
  if (mServer) {
    EXPECT_TRUE(mAdmin->execute(QStringLiteral("set role %1").arg(db::quoteName(mOwner))).ok);
  }
  EXPECT_TRUE(maker.execute(QStringLiteral("create table %1 (申请序号 integer, 状态 integer)").arg(caseTable())).ok);
  EXPECT_TRUE(maker.execute(QStringLiteral("insert into %1 values (1, 0)").arg(caseTable())).ok);
  if (mServer) {
    EXPECT_TRUE(mAdmin->execute(QStringLiteral("reset role")).ok);
  }
}

// The library closes first because it works through mServer. An open transaction is then rolled
// back and the session ended, since locks it still held would make dropping the schema wait.
StoreLibrary::~StoreLibrary() {
  library.close();
  if (mServer) MapLibrary::setServerCacheFolder(mCacheFolder);
  if (mServer && mServer->inTransaction()) mServer->rollback();
  mServer.reset();
  if (mAdmin && !mSchema.isEmpty()) dropOffice();
}

// Roles belong to the whole server, not to a schema, so each gets a unique name of its own and
// must be dropped by name later.
void StoreLibrary::makeOffice() {
  mOwner = uniqueTableName(QStringLiteral("mapowner"));
  mClerks = uniqueTableName(QStringLiteral("clerks"));
  mClerkRoles = QStringList{uniqueTableName(QStringLiteral("clerk")), uniqueTableName(QStringLiteral("clerk"))};
  mPassword = QStringLiteral("pw-") + mSchema;
  const QString owner = db::quoteName(mOwner);
  // The owner may make the library's schema in the test database, as the superuser does for an office.
  QStringList statements{
      QStringLiteral("create role %1 nologin").arg(owner),
      QStringLiteral("create role %1 nologin").arg(db::quoteName(mClerks)),
      QStringLiteral("grant create on database %1 to %2")
          .arg(db::quoteName(readValue(mAdmin->scalar(QStringLiteral("select current_database()"))).toString()),
               owner)};
  // The group must exist before these statements, as each login joins it on creation. The password
  // stands between plain quotes, so it must contain none.
  for (const QString& clerk : mClerkRoles)
    statements << QStringLiteral("create role %1 login password '%2' in role %3")
                      .arg(db::quoteName(clerk), mPassword, db::quoteName(mClerks));
  for (const QString& sql : statements) EXPECT_TRUE(changeDatabaseRights(*mAdmin, sql).ok) << sql.toStdString();
  makeLibrary();
}

void StoreLibrary::makeLibrary() {
  // Made by the owner, as in an office: the schema, its tables and its functions are the owner's; the
  // clerks' group gets the rights an office's clerks get, and no membership of the owner.
  EXPECT_TRUE(mAdmin->execute(QStringLiteral("set role %1").arg(db::quoteName(mOwner))).ok);
  const db::ReadResult<MapError> made = MapLibrary::createEmpty(mapengine::ServerLocation::at(mSchema, *mAdmin));
  EXPECT_TRUE(made.ok()) << made.error().message.toStdString();
  EXPECT_EQ(*made, MapError::None);
  EXPECT_TRUE(mAdmin->execute(QStringLiteral("reset role")).ok);
  // Granted to the group alone; both clerk logins get the rights through their membership.
  for (const QString& sql : ServerLibrary::userRightsSql(mSchema, mClerks, mOwner))
    EXPECT_TRUE(mAdmin->execute(sql).ok) << sql.toStdString();
}

// For the server store only. The roles and the schema's name stay, but the case table goes with
// the schema and is not made anew.
void StoreLibrary::makeLibraryAgain() {
  ASSERT_TRUE(mAdmin);
  EXPECT_TRUE(mAdmin->execute(QStringLiteral("drop schema %1 cascade").arg(db::quoteName(mSchema))).ok);
  makeLibrary();
}

// The server refuses to drop a role that still owns objects or holds rights, so the roles come
// last. Results go unchecked, so one failed step does not keep the later ones from running.
void StoreLibrary::dropOffice() {
  mAdmin->execute(QStringLiteral("drop schema %1 cascade").arg(db::quoteName(mSchema)));
  // Their rights and default rights on the database go first.
  changeDatabaseRights(*mAdmin,
                       QStringLiteral("drop owned by %1, %2").arg(db::quoteName(mOwner), db::quoteName(mClerks)));
  for (const QString& role : mClerkRoles + QStringList{mClerks, mOwner})
    mAdmin->execute(QStringLiteral("drop role if exists %1").arg(db::quoteName(role)));
}

LibraryLocation StoreLibrary::location() const {
  return mServer ? ServerLocation::at(mSchema, *mServer) : LibraryLocation{mPath};
}

QString StoreLibrary::caseTable() const {
  return mServer ? db::quoteName(mSchema) + QStringLiteral(".案件") : QStringLiteral("案件");
}

void StoreLibrary::reopen() {
  library.close();
  const MapOutcome opened = library.open(location());
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
}

// On a file conn stays as it came. On the server it receives a session of the second clerk, whose
// locks compete with those of the first.
MapOutcome StoreLibrary::openAnother(MapLibrary& other, std::unique_ptr<db::Connection>& conn,
                                     MapLibrary::OpenMode mode) const {
  if (!mServer) return other.open(mPath, mode);
  QString failure;
  conn = openServer(&failure, mClerkRoles.value(1), mPassword);
  return other.open(ServerLocation::at(mSchema, *conn), mode);
}

// A session of its own sees only what has been committed, which is what attributeOids relies on.
std::unique_ptr<db::Connection> StoreLibrary::independent() const {
  QString failure;
  if (mServer) return openServer(&failure, mClerkRoles.value(1), mPassword);
  auto connection = std::make_unique<db::Connection>();
  EXPECT_TRUE(connection->openFile(MapLibrary::attributeDatabasePathFor(mPath)).ok);
  return connection;
}

QSet<qint64> StoreLibrary::attributeOids(const QString& table) const {
  const std::unique_ptr<db::Connection> connection = independent();
  const QString qualified = mServer ? db::quoteName(mSchema) + u'.' + db::quoteName(table) : db::quoteName(table);
  QSet<qint64> oids;
  for (const db::Record& row : readRows(connection->query(QStringLiteral("select OID from %1").arg(qualified))))
    oids.insert(qint64(row.number(0)));
  return oids;
}

// Reads the register over a new connection. The constructor's row (1, 0) gives 0 until a test
// commits another state.
int StoreLibrary::caseState() const {
  db::Connection file;
  std::unique_ptr<db::Connection> server;
  db::Connection* connection = &file;
  if (mServer) {
    QString failure;
    server = openServer(&failure, mClerkRoles.value(1), mPassword);
    connection = server.get();
  } else {
    EXPECT_TRUE(file.openFile(mDir.filePath(QStringLiteral("register.db"))).ok);
  }
  return readValue(connection->scalar(QStringLiteral("select 状态 from %1 where 申请序号 = 1").arg(caseTable())))
      .toInt();
}

// The order of the five parts is fixed by openJoined, and none may contain a bar. A file library
// in /tmp/a gives file|/tmp/a/map.gpkg|/tmp/a|| with role and password empty.
QString StoreLibrary::joinText() const {
  return QStringList{mServer ? QStringLiteral("server") : QStringLiteral("file"), mServer ? mSchema : mPath,
                     mDir.path(), mClerkRoles.value(0), mPassword}
      .join(u'|');
}

// Only the connection of the store in question is filled: registerFile for a file, server
// otherwise. The server branch uses the same copies folder as the constructor and logs in as the
// same first clerk.
MapOutcome StoreLibrary::openJoined(const QString& text, MapLibrary& library, std::unique_ptr<db::Connection>& server,
                                    db::Connection& registerFile) {
  const QStringList parts = text.split(u'|');
  if (parts.value(0) == QLatin1String("file")) {
    if (!registerFile.openFile(parts.value(2) + QStringLiteral("/register.db"))) return MapError::NotOpen;
    return library.open(parts.value(1));
  }
  QString failure;
  MapLibrary::setServerCacheFolder(parts.value(2) + QStringLiteral("/copies"));
  server = openServer(&failure, parts.value(3), parts.value(4));
  return library.open(mapengine::ServerLocation::at(parts.value(1), *server));
}

}  // namespace mapengine::test
