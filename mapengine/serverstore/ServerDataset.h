#pragma once
// A map library kept in a schema of the register's server database (PostgreSQL with PostGIS), seen by
// the engine as a GDAL dataset: its catalogue tables and one feature table per persistent layer, read
// and written through the db::Connection it was opened with, so that a library write can share the
// register's transaction. For the engine's own classes.
//
// - Feature tables: "OID" (the entity id), geom (PostGIS geometry, with a GiST index), "TEXT",
//   "TMPLT". A layer's table is named from its name (ServerNames::featureTable), out of the way of the
//   attribute tables of the same schema, which carry the layer names themselves.
// - Geometry is written as WKB in hex text and read as binary WKB, the rows packed by the server in
//   blocks of one range of "OID"s each (PackedRows.h). A spatial filter reads the rows whose box meets
//   it through the table's GiST index (&&). A feature table keeps the rows it read (and the rectangles it read
//   them for), with this program's own writes, until forgetReads() (other clerks' commits merged, or
//   a write rolled back): what a program reads between its writes is what it last saw, as with the
//   file, and a rectangle inside one read before is answered from memory.
// - Rows made without an id get the next one above the table's largest under the library's write
//   lock, as the file's tables do.
// - Feature tables are made, given fields and dropped through the library's functions
//   (ServerLibraryFunctions.h), which run with the schema owner's rights: the library's users need
//   none on its structure.
// - A library made with stamps gives each feature table the column "CHANGED" (no field of the
//   layer) and triggers that stamp every write and list every deletion (ServerMirror.h).
// - Transactions are the connection's: one begun inside the register's is a nested one (a savepoint)
//   that commits with it.

#include "common/core/db/ReadResults.h"
#include "mapengine/GdalHandles.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

namespace mapengine {

class ServerTable;

class ServerDataset : public GDALDataset {
 public:
  /// What a schema holds: the columns of each of its tables (in their order) and the library's layers.
  /// holdsLibrary is false, the rest empty, for a schema without a library (or no such schema).
  struct Layout {
    struct Column {
      QString name;
      OGRFieldType type;
    };
    bool holdsLibrary = false;
    QMap<QString, std::vector<Column>> tables;
    QStringList layers;
  };
  /// Reads the layout of schema; a failure with the server's reason, or when a layer's feature table
  /// is missing.
  static db::ReadResult<Layout> readLayout(db::Connection& connection, const QString& schema);
  /// The library of a layout that holds one: its catalogue tables and the feature tables of its layers.
  static std::unique_ptr<ServerDataset> open(db::Connection& connection, const QString& schema, const Layout& layout);
  ~ServerDataset() override;

  db::Connection& connection() const { return mConnection; }
  const QString& schema() const { return mSchema; }

  /// Drops what the feature tables kept of their rows: other programs' commits came in.
  void forgetReads();

  int GetLayerCount() override;
  OGRLayer* GetLayer(int index) override;
  OGRErr DeleteLayer(int index) override;
  int TestCapability(const char* capability) override;
  OGRErr StartTransaction(int force = FALSE) override;
  OGRErr CommitTransaction() override;
  OGRErr RollbackTransaction() override;

 protected:
  OGRLayer* ICreateLayer(const char* name, OGRSpatialReference* srs, OGRwkbGeometryType type, char** options) override;

 private:
  ServerDataset(db::Connection& connection, const QString& schema);
  db::Connection& mConnection;
  QString mSchema;
  std::vector<std::unique_ptr<ServerTable>> mTables;
};

}  // namespace mapengine
