#include "tests/support/veltrane/NewRegFixture.h"
#include "support/Reads.h"

#include "common/core/db/OfficeScript.h"
#include "common/core/db/SqlQuote.h"

NewRegMap::NewRegMap(NewRegDatabase& data) : mData(data), mPath(data.folder().filePath(QStringLiteral("map.gpkg"))) {
  if (data.engine() == TestEngine::Office) {
    if (!data.skipReason().isEmpty()) return;
    mPath = QStringLiteral("odbc:") + db::kOfficeMapSchema;
    mServerSchema = db::kOfficeMapSchema;
    mOfficeLibrary = true;
  } else if (mapengine::MapLibrary::createEmpty(mPath) != mapengine::MapError::None) {
    return;
  }
  context.mainConn = &data.conn();
  reopen();
}

NewRegMap::~NewRegMap() {
  close();
  if (!mServerSchema.isEmpty() && !mOfficeLibrary && mData.conn().isOpen()) {
    if (mData.conn().inTransaction()) mData.conn().rollback();
    mData.conn().execute(QStringLiteral("drop schema %1 cascade").arg(db::quoteName(mServerSchema)));
  }
}

mapengine::LibraryLocation NewRegMap::location() const {
  mapengine::LibraryLocation where;
  where.kind =
      mServerSchema.isEmpty() ? mapengine::LibraryLocation::Kind::File : mapengine::LibraryLocation::Kind::Server;
  where.path = mPath;
  where.schema = mServerSchema;
  return where;
}

bool NewRegMap::moveToServer() {
  if (mData.engine() != TestEngine::PostgreSQL) return true;
  close();
  const QString schema = uniqueTableName(QStringLiteral("newregmap"));
  if (mapengine::MapLibrary::createEmptyOnServer(mData.conn(), schema) != mapengine::MapError::None) return false;
  mServerSchema = schema;
  return reopen();
}

void NewRegMap::close() {
  mapWindow.reset();
  mapDb.close();
  library.close();
  mOpen = false;
}

bool NewRegMap::openStores() {
  if (mServerSchema.isEmpty())
    return library.open(mPath) == mapengine::MapError::None && mapDb.openFile(library.attributeDatabasePath());
  if (library.openOnServer(mData.conn(), mServerSchema) != mapengine::MapError::None) return false;
  if (!openRegisterOf(engineName(mData.engine()), mData.folder().path(), mData.schema(), mapDb)) return false;
  if (mOfficeLibrary) return mapengine::MapLibrary::useSchema(mapDb, mServerSchema).ok;
  // The library's schema first, then the test's own schema of the register.
  const QString path = QStringLiteral("set search_path to %1, %2, public");
  return mapDb.setSessionSetup({path.arg(db::quoteName(mServerSchema), mData.schema())}).ok;
}

bool NewRegMap::reopen() {
  close();
  if (!openStores()) return false;
  mapWindow = std::make_unique<forms::EngineMapView>(library.handle(), QStringLiteral("矿业权图"), true);
  context.library = &library;
  context.mapDb = &mapDb;
  context.mapWindowProvider = [this] { return static_cast<forms::MapView*>(mapWindow.get()); };
  mOpen = mapWindow->isOpen();
  return mOpen;
}

int NewRegMap::rows(const QString& layer, qint32 serial) {
  return readValue(mapDb.scalar(QStringLiteral("select count(*) from %1 where 申请序号=?").arg(layer),
                                {QString::number(serial)}))
      .toInt();
}

casestore::CaseDraft storedDraft(const db::Record& row) {
  casestore::CaseDraft draft;
  for (int i = 0; i < row.count(); ++i)
    if (row.fields().name(i) != QStringLiteral("申请序号")) draft.set(row.fields().name(i), row.value(i));
  return draft;
}
