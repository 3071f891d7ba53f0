#pragma once
// The attribute database as seen from the library's own connection: on the file store attached to
// the library file's SQLite connection under the schema name mrr_attr, so that a write of figures
// and of their attribute rows is one transaction of one connection and commits as one (SQLite's
// commit over several files); on the server the schema's own tables. For the engine's own classes.

#include "mapengine/LibraryState.h"
#include "mapengine/LibraryStore.h"

namespace mapengine::Attached {

/// Attaches the library's attribute database to the library's connection, when not yet attached.
/// Must run outside a write. Why, when the file is missing or refused.
LibraryStore::Failure attach(LibraryState& state);
/// True when the attribute database is attached to the current connection.
bool isAttached(const LibraryState& state);

}  // namespace mapengine::Attached
