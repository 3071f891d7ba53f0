#include "tests/veltrane/shell/ChildStores.h"

#include "support/RegisterDatabase.h"

#include <QStringList>

bool ChildStores::open(const QString& engine, const QString& folder, const QString& schema) {
  mFolder = folder;
  const db::DbResult r = openRegisterOf(engine, folder, schema, conn);
  if (!r) {
    mFailure = QStringLiteral("register: ") + r.message;
    return false;
  }
  if (library.open(folder + QStringLiteral("/map.gpkg")) != mapengine::MapError::None) {
    mFailure = QStringLiteral("map library: ") + library.lastErrorMessage();
    return false;
  }
  if (!mapDb.openFile(library.attributeDatabasePath())) {
    mFailure = QStringLiteral("attribute database");
    return false;
  }
  context.library = &library;
  context.mapDb = &mapDb;
  context.mainConn = &conn;
  return true;
}

bool ChildStores::openJoined(const QString& joinText) {
  const QStringList join = joinText.split(u'|');
  if (join.size() != 3) {
    mFailure = QStringLiteral("join text: ") + joinText;
    return false;
  }
  return open(join[0], join[1], join[2]);
}
