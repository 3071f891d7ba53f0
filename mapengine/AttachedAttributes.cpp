#include "mapengine/AttachedAttributes.h"

#include "mapengine/AttributeDatabase.h"
#include "mapengine/LibraryStore.h"

#include <QFileInfo>

namespace mapengine::Attached {

bool isAttached(const LibraryState& state) {
  return state.store && state.store->attributesAttached(state);
}

bool attach(LibraryState& state) {
  if (isAttached(state)) return true;
  const QString path = AttributeDatabase::pathFor(state.path);
  if (!QFileInfo(path).isFile()) {
    state.lastError = QStringLiteral("找不到图形属性库: %1").arg(path);
    return false;
  }
  if (const LibraryStore::Failure failure = state.store->attachAttributes(state, path)) {
    state.lastError = *failure;
    return false;
  }
  return true;
}

}  // namespace mapengine::Attached
