#include "tests/support/veltrane/NewRegFixture.h"
#include "support/Reads.h"

#include "common/core/db/OfficeScript.h"

NewRegMap::NewRegMap(NewRegDatabase& data) : mData(data), mPath(data.folder().filePath(QStringLiteral("map.gpkg"))) {
  if (data.engine() == TestEngine::Office) {
    if (!data.skipReason().isEmpty()) return;
    mPath = QStringLiteral("odbc:") + db::kOfficeMapSchema;
    mServerSchema = db::kOfficeMapSchema;
  } else if (mapengine::MapLibrary::createEmpty(mPath) != mapengine::MapError::None) {
    return;
  }
  context.mainConn = &data.conn();
  reopen();
}

NewRegMap::~NewRegMap() {
  close();
}

mapengine::LibraryLocation NewRegMap::location() const {
  mapengine::LibraryLocation where;
  where.kind =
      mServerSchema.isEmpty() ? mapengine::LibraryLocation::Kind::File : mapengine::LibraryLocation::Kind::Server;
  where.path = mPath;
  where.schema = mServerSchema;
  return where;
}

void NewRegMap::close() {
  mapWindow.reset();
  mapDb.close();
  library.close();
  mOpen = false;
}

bool NewRegMap::openStores() {
  const mapengine::MapOutcome opened =
      mServerSchema.isEmpty() ? library.open(mPath) : library.openOnServer(mData.conn(), mServerSchema);
  mFailure = opened.ok() ? QString() : mapengine::describe(opened) + u' ' + opened.message;
  if (!opened.ok()) return false;
  if (mServerSchema.isEmpty()) return mapDb.openFile(library.attributeDatabasePath()).ok;
  if (!openRegisterOf(engineName(mData.engine()), mData.folder().path(), mData.schema(), mapDb)) return false;
  return mapengine::MapLibrary::useSchema(mapDb, mServerSchema).ok;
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
