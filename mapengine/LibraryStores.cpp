#include "mapengine/LibraryStores.h"

#include "mapengine/filestore/FileStore.h"
#include "mapengine/serverstore/ServerStore.h"

#include <QStandardPaths>

namespace mapengine {

namespace {

/// A kind of store: the store of a location of its form; nullopt for a location of another form.
using Kind = std::optional<StoreFor> (*)(const QString& text, db::Connection* connection, const QString& copyFolder);

/// The kinds, asked in this order; the file store takes what no other takes.
constexpr Kind kKinds[] = {
    &ServerStore::at,
};

QString& copyFolderSetting() {
  static QString folder =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-library-copies");
  return folder;
}

}  // namespace

StoreFor LibraryStores::make(const LibraryLocation& where) {
  for (const Kind kind : kKinds)
    if (std::optional<StoreFor> made = kind(where.text, where.connection, copyFolderSetting())) return std::move(*made);
  return {FileStore::at(where.text), MapError::None, where.text, FileStore::cannotOpen(where.text)};
}

std::optional<LibraryLocation> LibraryStores::parse(const QString& gdsn, db::Connection* connection) {
  const StoreFor made = make({gdsn, connection});
  if (made.refusal == MapError::NotALibrary) return std::nullopt;
  return LibraryLocation{made.text, connection};
}

std::optional<LibraryLocation> LibraryLocation::parse(const QString& gdsn, db::Connection* connection) {
  return LibraryStores::parse(gdsn, connection);
}

void LibraryStores::setCopyFolder(const QString& folder) {
  copyFolderSetting() = folder;
}

QString LibraryStores::copyFolder() {
  return copyFolderSetting();
}

}  // namespace mapengine
