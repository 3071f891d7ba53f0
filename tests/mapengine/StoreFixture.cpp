#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SqlQuote.h"
#include "support/Reads.h"
#include "support/TestDatabases.h"

namespace mapengine::test {

namespace {

std::unique_ptr<db::Connection> openServer(QString* failure) {
  auto connection = std::make_unique<db::Connection>();
  const db::DbResult r =
      connection->openOdbc(qEnvironmentVariable("MRR_TEST_DSN"), qEnvironmentVariable("MRR_TEST_DSN_USER"),
                           qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
  if (!r) *failure = r.message;
  return connection;
}

}  // namespace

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
    mServer = openServer(&mSkipReason);
    if (!mSkipReason.isEmpty()) return;
    // The copies of the library's figures on this machine go with the test's folder.
    mCacheFolder = MapLibrary::serverCacheFolder();
    MapLibrary::setServerCacheFolder(mDir.filePath(QStringLiteral("copies")));
    mSchema = uniqueTableName(QStringLiteral("maplib"));
    EXPECT_EQ(MapLibrary::createEmptyOnServer(*mServer, mSchema), MapError::None);
    EXPECT_EQ(library.openOnServer(*mServer, mSchema), MapError::None) << library.lastErrorMessage().toStdString();
  }
  EXPECT_TRUE(
      registerDb().execute(QStringLiteral("create table %1 (申请序号 integer, 状态 integer)").arg(caseTable())).ok);
  EXPECT_TRUE(registerDb().execute(QStringLiteral("insert into %1 values (1, 0)").arg(caseTable())).ok);
}

StoreLibrary::~StoreLibrary() {
  library.close();
  if (mServer) MapLibrary::setServerCacheFolder(mCacheFolder);
  if (mServer && !mSchema.isEmpty()) {
    if (mServer->inTransaction()) mServer->rollback();
    mServer->execute(QStringLiteral("drop schema %1 cascade").arg(db::quoteName(mSchema)));
  }
}

LibraryLocation StoreLibrary::location() const {
  LibraryLocation where;
  where.kind = mServer ? LibraryLocation::Kind::Server : LibraryLocation::Kind::File;
  where.path = mPath;
  where.schema = mSchema;
  return where;
}

QString StoreLibrary::caseTable() const {
  return mServer ? db::quoteName(mSchema) + QStringLiteral(".案件") : QStringLiteral("案件");
}

void StoreLibrary::reopen() {
  library.close();
  ASSERT_EQ(library.open(location(), mServer.get()), MapError::None) << library.lastErrorMessage().toStdString();
}

MapError StoreLibrary::openAnother(MapLibrary& other, std::unique_ptr<db::Connection>& conn) const {
  if (!mServer) return other.open(mPath);
  QString failure;
  conn = openServer(&failure);
  return other.open(location(), conn.get());
}

std::unique_ptr<db::Connection> StoreLibrary::independent() const {
  QString failure;
  if (mServer) return openServer(&failure);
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

int StoreLibrary::caseState() const {
  db::Connection file;
  std::unique_ptr<db::Connection> server;
  db::Connection* connection = &file;
  if (mServer) {
    QString failure;
    server = openServer(&failure);
    connection = server.get();
  } else {
    EXPECT_TRUE(file.openFile(mDir.filePath(QStringLiteral("register.db"))).ok);
  }
  return readValue(connection->scalar(QStringLiteral("select 状态 from %1 where 申请序号 = 1").arg(caseTable())))
      .toInt();
}

QString StoreLibrary::joinText() const {
  return QStringList{mServer ? QStringLiteral("server") : QStringLiteral("file"), mServer ? mSchema : mPath,
                     mDir.path()}
      .join(u'|');
}

MapError StoreLibrary::openJoined(const QString& text, MapLibrary& library, std::unique_ptr<db::Connection>& server,
                                  db::Connection& registerFile) {
  const QStringList parts = text.split(u'|');
  if (parts.value(0) == QLatin1String("file")) {
    if (!registerFile.openFile(parts.value(2) + QStringLiteral("/register.db"))) return MapError::NotOpen;
    return library.open(parts.value(1));
  }
  QString failure;
  server = openServer(&failure);
  MapLibrary::setServerCacheFolder(parts.value(2) + QStringLiteral("/copies"));
  return library.openOnServer(*server, parts.value(1));
}

}  // namespace mapengine::test
