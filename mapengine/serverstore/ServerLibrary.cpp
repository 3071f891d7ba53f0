/*
 * Builds the SQL that sets up an empty map library in a PostgreSQL schema and runs it in one
 * transaction. The catalogue and feature tables are not spelled out here: creationSql() has an
 * empty GeoPackage library made in a temporary directory and derives tables, columns and first
 * rows from what it finds there. Attribute tables, stamps and functions are added to that list,
 * whose order matters because later statements use what earlier ones made. An empty list stands
 * for failure throughout, and create() turns it into an error result.
 */
#include "mapengine/serverstore/ServerLibrary.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/GdalHandles.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"
#include "mapengine/serverstore/ServerStore.h"

#include <QTemporaryDir>
#include <algorithm>
#include <map>

namespace mapengine::ServerLibrary {

namespace {

// Gives a field as SQL text, because these statements are built as plain strings without bound
// parameters.
QString literalOf(const OGRFeature& feature, int index) {
  if (!feature.IsFieldSetAndNotNull(index)) return QStringLiteral("null");
  switch (feature.GetFieldDefnRef(index)->GetType()) {
    case OFTInteger:
    case OFTInteger64:
      return QString::number(feature.GetFieldAsInteger64(index));
    case OFTReal:
      // 17 significant digits are enough to read back the same double: 0.1 is written as
      // 0.10000000000000001.
      return QString::number(feature.GetFieldAsDouble(index), 'g', 17);
    default:
      return db::quote(QString::fromUtf8(feature.GetFieldAsString(index)));
  }
}

// The table of the server library that stands for a table of the file, with its columns.
QString createTableSql(const QString& schema, const QString& table, OGRLayer& source, bool features) {
  // The id must be the first column, since ServerDataset::open() takes the first one of a table
  // for it.
  QStringList columns{db::quoteName(QString::fromUtf8(source.GetFIDColumn())) + QStringLiteral(" bigint primary key")};
  // No type or dimension is given, so figures of different kinds fit in one table.
  if (features) columns << QStringLiteral("geom geometry");
  OGRFeatureDefn* defn = source.GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    columns << db::quoteName(QString::fromUtf8(defn->GetFieldDefn(i)->GetNameRef())) + QLatin1Char(' ') +
                   ServerNames::columnType(defn->GetFieldDefn(i)->GetType());
  return QStringLiteral("create table %1 (%2)").arg(ServerNames::qualified(schema, table), columns.join(u", "));
}

// The rows of a catalogue table of the file as inserts.
QStringList rowInserts(const QString& schema, const QString& table, OGRLayer& source) {
  QStringList statements;
  OGRFeatureDefn* defn = source.GetLayerDefn();
  // The ids are written out with the rows, so a row has the same id on the server as in the file.
  // Names and values are both listed id first, then fields in definition order.
  QStringList names{db::quoteName(QString::fromUtf8(source.GetFIDColumn()))};
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    names << db::quoteName(QString::fromUtf8(defn->GetFieldDefn(i)->GetNameRef()));
  source.ResetReading();
  while (OgrFeaturePtr row{source.GetNextFeature()}) {
    QStringList values{QString::number(row->GetFID())};
    for (int i = 0; i < defn->GetFieldCount(); ++i) values << literalOf(*row, i);
    statements << QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(ServerNames::qualified(schema, table), names.join(u", "), values.join(u", "));
  }
  return statements;
}

// Makes the overlap table, then a table per registration layer and per district layer. The column
// lists come from AttributeDatabase, and table and column names are converted to their server form
// on the way.
QStringList attributeTables(const QString& schema) {
  QStringList statements;
  const auto create = [&](const QString& table, const QString& columns) {
    statements << QStringLiteral("create table %1 (%2)")
                      .arg(ServerNames::qualified(schema, serverAttributeName(table)),
                           ServerNames::foldAttributeNames(columns));
  };
  create(AttributeDatabase::overlapTable(), AttributeDatabase::overlapTableColumns());
  for (const QString& name : EmptyLibrary::registrationLayers()) create(name, AttributeDatabase::layerTableColumns());
  for (const QString& name : EmptyLibrary::districtLayers()) create(name, AttributeDatabase::districtTableColumns());
  return statements;
}

// The statements of the schema as the empty file library holds it (one definition of its contents).
QStringList fromEmptyFile(const QString& schema, GDALDataset& file) {
  // Tables and rows are gathered apart so that the inserts can go at the very end, after the
  // tables, triggers and functions.
  QStringList tables;
  QStringList rows;
  for (const QString& table : ServerNames::catalogueTables()) {
    OGRLayer* source = file.GetLayerByName(table.toUtf8().constData());
    // A catalogue table absent from the file voids the whole result; a partial library is not
    // returned.
    if (!source) return {};
    tables << createTableSql(schema, table, *source, false);
    rows << rowInserts(schema, table, *source);
  }
  tables << QStringLiteral("create index on %1 (layer_id)").arg(ServerNames::qualified(schema, "mapengine_entities"));
  tables << ServerMirror::stampSetupSql(schema);
  OGRLayer* layers = file.GetLayerByName("mapengine_layers");
  // Needed because rowInserts() has already read this same layer object to its end; without it the
  // loop would find no layers.
  layers->ResetReading();
  while (OgrFeaturePtr layer{layers->GetNextFeature()}) {
    const QString name = QString::fromUtf8(layer->GetFieldAsString("name"));
    OGRLayer* source = file.GetLayerByName(layer->GetFieldAsString("name"));
    if (!source) return {};
    const QString table = ServerNames::featureTable(name);
    tables << createTableSql(schema, table, *source, true);
    tables << spatialIndexSql(schema, table);
    tables << ServerMirror::stampSql(schema, table);
  }
  // The entity index is stamped as the figures are: a clerk catches up with the entities changed since
  // the count it last saw (the counter's row comes with the file's library rows).
  tables << ServerMirror::stampSql(schema, QStringLiteral("mapengine_entities"), QStringLiteral("id"));
  return tables + attributeTables(schema) + functionSql(schema) + rows;
}

}  // namespace

// Returns an empty list on any failure: a schema name that is not plain, no temporary directory,
// or a file that cannot be made, opened or read as a library.
QStringList creationSql(const QString& schema) {
  if (!ServerLocation::isPlainSchemaName(schema)) return {};
  // Declared before file, so it is destroyed after it: the GeoPackage is closed before its
  // directory is removed.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("library.gpkg"));
  if (!dir.isValid() || MapLibrary::createEmpty(path) != MapError::None) return {};
  registerGdalDrivers();
  GdalErrorScope quiet;
  const char* const drivers[] = {"GPKG", nullptr};
  GdalDatasetPtr file(
      GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
  if (!file) return {};
  const QStringList body = fromEmptyFile(schema, *file);
  if (body.isEmpty()) return {};
  // The extension comes first, as the feature tables need its geometry type. With "if not exists",
  // a schema already in place is accepted and the library is added to it.
  return QStringList{QStringLiteral("create extension if not exists postgis"),
                     QStringLiteral("create schema if not exists %1").arg(db::quoteName(schema))} +
         body;
}

db::ReadResult<MapError> create(db::Connection& server, const QString& schema) {
  if (!ServerLocation::isPlainSchemaName(schema)) return MapError::InvalidName;
  // The mapengine_library table marks a schema as holding a library; other tables in the schema do
  // not prevent creation.
  const db::ScalarResult exists = server.scalar(
      QStringLiteral("select count(*) from information_schema.tables where table_schema = ? and table_name = ?"),
      {schema, QStringLiteral("mapengine_library")});
  if (exists.ok() && exists.value().toLongLong() > 0) return MapError::AlreadyExists;
  const QStringList statements = creationSql(schema);
  // An empty list becomes a failure here; otherwise the loop below would run nothing and commit as
  // if it had worked.
  db::DbResult r = statements.isEmpty() ? db::DbResult::failure(QStringLiteral("空图库无法生成")) : db::DbResult();
  db::Transaction transaction(server);
  if (r) r = transaction.startResult();
  // After the first failure the remaining statements and the commit are skipped, so r still
  // carries the reason of the statement that failed.
  for (const QString& sql : statements)
    if (r) r = server.execute(sql);
  if (r) r = transaction.commit();
  // Success comes back as MapError::None, a failure as the server's result with its message.
  if (r) return MapError::None;
  return r;
}

}  // namespace mapengine::ServerLibrary

namespace mapengine {

db::ReadResult<MapError> ServerStore::makeEmpty() {
  return ServerLibrary::create(mServer, mSchema);
}

}  // namespace mapengine
