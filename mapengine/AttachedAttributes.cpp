/*
 * Attaches the library's attribute database through the store, at most once for a connection;
 * attach needs state.store to be set.
 */
#include "mapengine/AttachedAttributes.h"

#include "mapengine/LibraryStore.h"

#include <QFileInfo>

namespace mapengine::Attached {

bool isAttached(const LibraryState& state) {
  return state.store && state.store->attributesAttached(state);
}

LibraryStore::Failure attach(LibraryState& state) {
  if (isAttached(state)) return std::nullopt;
  const QString& path = state.store->place().attributeDatabase;
  // Refused here with the path in the message, before the store is asked.
  if (!QFileInfo(path).isFile()) return QStringLiteral("找不到图形属性库: %1").arg(path);
  return state.store->attachAttributes(state);
}

}  // namespace mapengine::Attached
