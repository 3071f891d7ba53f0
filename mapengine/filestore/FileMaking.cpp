// The file store's making of a new, empty library (FileStore::makeEmpty): the GeoPackage with the
// catalogue's tables, the change counter and its list, the library's contents put in through
// MapLibrary (EmptyLibrary.h), and the attribute database beside it. It builds the library through
// MapLibrary, so it lies above it, apart from the store's own sources.
#include "mapengine/AttributeDatabase.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/filestore/FileChanges.h"
#include "mapengine/filestore/FileStore.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>

namespace mapengine {

namespace {

bool createAttributeTables(const QString& path) {
  AttributeDatabase db;
  if (db.open(path, true) != MapError::None || !db.begin()) return false;
  bool ok = db.createOverlapTable() == MapError::None;
  for (const QString& name : EmptyLibrary::registrationLayers()) ok = ok && db.createLayerTable(name) == MapError::None;
  for (const QString& name : EmptyLibrary::districtLayers()) ok = ok && db.createDistrictTable(name) == MapError::None;
  if (ok && db.commit()) return true;
  db.rollback();
  return false;
}

// The catalogue's tables and the change counter with its list, in the new file's first transaction.
bool createCatalogue(GDALDataset& file) {
  if (!Catalog::createSchema(&file)) return false;
  auto* db = static_cast<sqlite3*>(file.GetInternalHandle("SQLITE_HANDLE"));
  if (!db) return false;
  for (const QByteArray& sql : FileChanges::creationSql())
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  return true;
}

bool createGeoPackage(const QString& path) {
  registerGdalDrivers();
  GdalErrorScope quiet;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  if (!driver) return false;
  GdalDatasetPtr file(driver->Create(path.toUtf8().constData(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!file || file->StartTransaction() != OGRERR_NONE) return false;
  if (!createCatalogue(*file)) {
    file->RollbackTransaction();
    return false;
  }
  return file->CommitTransaction() == OGRERR_NONE;
}

}  // namespace

db::ReadResult<MapError> FileStore::makeEmpty() {
  const QString& path = place().location;
  const QString& attributePath = place().attributeDatabase;
  if (QFileInfo::exists(path) || QFileInfo::exists(attributePath)) return MapError::AlreadyExists;
  bool ok = createGeoPackage(path);
  if (ok) {
    MapLibrary library;
    ok = library.open(path) == MapError::None && EmptyLibrary::fill(library);
  }
  ok = ok && createAttributeTables(attributePath);
  if (!ok) {
    QFile::remove(path);
    QFile::remove(attributePath);
    return MapError::StorageFailed;
  }
  return MapError::None;
}

}  // namespace mapengine
