/*
 * Builds the map side of the registration tests and keeps the order in which its stores depend on
 * each other. The constructor chooses a new file or the office's schema; reopen() then closes what
 * is open, opens library and attribute database and ties them with a new window into the context.
 * A failure on the way leaves isOpen() false.
 */
#include "tests/support/veltrane/NewRegFixture.h"
#include "support/Reads.h"

#include "common/core/db/OfficeScript.h"
#include "mapengine/serverstore/ServerLocation.h"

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
  return mServerSchema.isEmpty() ? mapengine::LibraryLocation{mPath}
                                 : mapengine::ServerLocation::at(mServerSchema, mData.conn());
}

void NewRegMap::close() {
  // The window is built on the library's handle and the attribute database was opened through the
  // library, so the library goes last.
  mapWindow.reset();
  mapDb.close();
  library.close();
  mOpen = false;
}

bool NewRegMap::openStores() {
  const mapengine::MapOutcome opened = library.open(location());
  mFailure = opened.ok() ? QString() : mapengine::describe(opened) + u' ' + opened.message;
  if (!opened.ok()) return false;
  return library.openAttributeDatabase(mapDb).ok;
}

bool NewRegMap::reopen() {
  close();
  if (!openStores()) return false;
  mapWindow = std::make_unique<forms::EngineMapView>(library.handle(), QStringLiteral("矿业权图"), true);
  context.library = &library;
  context.mapDb = &mapDb;
  // Looked up at each call: after close() the provider gives null, after reopen() the new window.
  context.mapWindowProvider = [this] { return static_cast<forms::MapView*>(mapWindow.get()); };
  mOpen = mapWindow->isOpen();
  return mOpen;
}

int NewRegMap::rows(const QString& layer, qint32 serial) {
  // A table name cannot be bound as a parameter, so it goes into the text.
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
