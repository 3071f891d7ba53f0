#pragma once
// The kinds of store of the map library, the one place that knows them: each kind takes the
// locations of its own form and makes the store of one (LibraryStore.h). A new store is a folder of
// its own and one line of the kinds here (mapengine/README.md). For the engine's own classes.

#include "mapengine/LibraryLocation.h"
#include "mapengine/LibraryStore.h"

#include <QString>
#include <optional>

namespace mapengine::LibraryStores {

/// The store of the library at a location, not yet open, or why there is none (StoreFor).
StoreFor make(const LibraryLocation& where);
/// See LibraryLocation::parse.
std::optional<LibraryLocation> parse(const QString& gdsn, db::Connection* connection);

/// The folder where stores of libraries kept elsewhere keep a copy of the figures on this machine,
/// for the libraries opened afterwards (MapLibrary::setServerCacheFolder); "" keeps none.
void setCopyFolder(const QString& folder);
QString copyFolder();

}  // namespace mapengine::LibraryStores
