#pragma once
// The map library: one GeoPackage file holding the persistent layers with their entities, the
// templates and the compound maps, plus the memory layers of the session, with an attribute
// database (an SQLite file) beside it.
//
// - Entity ids (OIDs) are unique across the whole library, memory layers included, and above 0;
//   they are never reused, also after deletions. Layer ids are the store's; a memory layer's is the
//   session's own (the store's sequence is not taken for it).
// - Layer and compound-map names compare without regard to case.
// - Every write is atomic and written to the file at once: a write that fails leaves nothing of
//   itself behind. commit() exists for callers that end their work with it; it only makes sure
//   that everything is on disk. A Batch groups many writes into one (all or nothing, and faster).
//   Writes that also change attribute rows or the register run in a UnitOfWork (UnitOfWork.h).
// - Failures are reported as MapOutcome values: a MapError flag with the store's or the driver's text
//   (for logs); no call throws or crashes on a missing, locked, foreign or damaged file.
// - A library may also live in a schema of the register's server database (openOnServer): the same
//   contents as tables of the schema, read and written through the register's connection; clerks
//   share it as they share the file.
// - One library object is used from one thread.
// - Several programs may share the file (clerks on one map library): a write waits for another's
//   and begins from what the others committed (SharedFile.h). Reads catch up too: the layer
//   queries (listings, the entity at a point, the selections, the figures) first look whether other
//   programs committed since this one last looked, a file library at every query (a look costs
//   microseconds), a library on the server when its catch-up interval has passed; refresh() looks at
//   once. A catch-up reads only what changed since the library's change count this program last
//   saw (ChangeCounter.h).

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "mapengine/LibraryLocation.h"
#include "mapengine/MapEntity.h"
#include "mapengine/MapLayer.h"
#include "mapengine/MapTemplate.h"
#include "mapengine/MapTypes.h"
#include "mapengine/OidList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace mapengine {

struct LibraryState;

class MapLibrary {
 public:
  enum class OpenMode { ReadWrite, ReadOnly };

  MapLibrary();
  ~MapLibrary();
  MapLibrary(const MapLibrary&) = delete;
  MapLibrary& operator=(const MapLibrary&) = delete;

  /// Makes a new, empty library file at path with its attribute database beside it: the template
  /// layer 申请 (Gauss plane), the registration layers 采矿申请登记 (also the geographic template),
  /// 采矿申请受理, 划定矿区范围 and 国家规划区域, the district layers 省行政区, 地区级行政区 and
  /// 县行政区, the layer templates, the compound maps "项目范围" and "矿业权图" with their layer
  /// configurations, and the attribute tables (one per registration and district layer, 重叠信息).
  /// AlreadyExists when a file of that name (or its attribute database) exists; nothing is left
  /// behind on failure.
  static MapError createEmpty(const QString& path);
  /// The attribute database that belongs to a library file: same folder and base name, ".MDB".
  static QString attributeDatabasePathFor(const QString& libraryPath);

  /// Opens a library file. Failure flags: FileMissing, FileLocked, ReadOnly (a file that cannot
  /// be written, opened ReadWrite), NotALibrary, Damaged. A library already open is closed first.
  MapOutcome open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
  /// Makes a new, empty library in a schema of the server database (same contents as createEmpty).
  /// The verdict: None when made, AlreadyExists when the schema holds a library, InvalidName; or the
  /// server's reason when it refused (nothing left behind). Look at ok() before the verdict.
  static db::ReadResult<MapError> createEmptyOnServer(db::Connection& server, const QString& schema);
  /// Opens a library kept in a schema of the register's server database, reading and writing through
  /// that connection (which must outlive the library or be closed after it).
  MapOutcome openOnServer(db::Connection& server, const QString& schema, OpenMode mode = OpenMode::ReadWrite);
  /// The folder where libraries opened on a server afterwards keep a copy of their figures on this
  /// machine, which the spatial queries and the map window read (ServerMirror.h); "" keeps none.
  /// By default a folder of the user's cache.
  static void setServerCacheFolder(const QString& folder);
  static QString serverCacheFolder();
  /// Opens what a location names (a file, or a schema through server; NotOpen when server is null).
  MapOutcome open(const LibraryLocation& where, db::Connection* server, OpenMode mode = OpenMode::ReadWrite);
  bool isOnServer() const;
  /// A library on the server whose copy on this machine is being built behind the reads (the reads
  /// then go to the server): the share of the figures copied so far, in percent (0–99); nullopt
  /// when no copy is being built.
  std::optional<int> copyPercent() const;
  QString schema() const;  // empty for a file library
  /// The statements createEmptyOnServer runs (schema, tables, GiST indices, the empty library's rows),
  /// in order, as plain SQL text for the office set-up script (which an administrator runs with psql as
  /// the database owner; it begins with "create extension if not exists postgis").
  static QStringList serverCreationSql(const QString& schema);
  /// The statements that let role (whose members are an office's clerks) use the library in schema,
  /// owned by owner: its rows and its functions that make and drop tables, no right on its structure.
  static QStringList serverUserRightsSql(const QString& schema, const QString& role, const QString& owner);
  /// What the server connection's role lacks to use the library in schema (PostGIS, a right on a
  /// table or a function), in the user's words naming the role as user; "" when nothing is missing.
  static QString serverAccessProblem(db::Connection& server, const QString& schema, const QString& user);
  /// Makes a server connection find a library's attribute tables by their plain names: its session
  /// setup (run now and after every reopening) puts the schema first on the search path, before
  /// public. Meant for a connection of its own: the register's tables may share names with them.
  /// A failure for a schema that is no plain name.
  static db::DbResult useSchema(db::Connection& connection, const QString& schema);

  /// Closes the file; memory layers and their entities are dropped. Handles become stale.
  void close();
  /// True while a library is open (a plain look: nothing is read or opened again).
  bool isOpen() const;
  /// Opens the library again when a write left that to its next use (other programs changed its
  /// layers, or a rollback could not read it anew; the library's writes and layer queries do this
  /// themselves). NotOpen with why when it still cannot be read, or when no library is open.
  MapOutcome reloadIfPending();
  bool isReadOnly() const;
  /// What a catch-up with other programs' commits found.
  struct CatchUp {
    bool changed = false;  // commits came in: the layers, entities or templates may differ
    /// A store that could not be read: what the library held stays. On the server, connectionLost
    /// and a message in the program's words when the connection was lost.
    db::DbResult error;
    bool ok() const { return error.ok; }
  };
  /// Brings the layers, entities and templates this program holds up to date with what other
  /// programs committed since it last looked: a look at the library's change counter, and when it
  /// moved only what changed since (the library is opened again when they changed the layers
  /// themselves; memory layers stay). Nothing inside a write.
  CatchUp refresh();
  /// A library on the server: how long its layer queries go on from what it last saw before they
  /// look at the server's counter again (ms; 0: at every query; 1 000 unless set). A file library
  /// looks at every query.
  void setCatchUpInterval(int ms);

  /// The handle of the open library (above 0; 0 when closed), by which map controls and imports
  /// find it again.
  int handle() const;
  /// The open library of a handle; nullptr when no open library has it.
  static MapLibrary* fromHandle(int handle);

  /// The library file's full path, its folder (with a trailing separator) and base name. A library
  /// on the server: its location ("odbc:<schema>"), no folder, and the schema.
  QString path() const;
  QString homePath() const;
  QString name() const;
  QString attributeDatabasePath() const;
  /// The kind of the attribute database: ";" for a database file.
  static QString attributeDriverType() { return QStringLiteral(";"); }

  /// Makes sure every change is on disk (writes are committed as they happen).
  MapOutcome commit();

  // --- Layers (MapLayers) ---
  int layerCount() const;
  /// The layer at a position from 0 (library order: order of creation); invalid out of range.
  MapLayer layerAt(int position) const;
  /// The layer of that name; invalid when absent.
  MapLayer layer(const QString& name) const;
  MapLayer layerById(qint64 id) const;
  /// Creates an empty layer. kind: the figures it is made for (the callers' layer kind: 1 point,
  /// 2 line, 3 area; any layer takes figures of every kind). mapScale: the scale denominator.
  /// projType starts as Geographic. AlreadyExists (the existing layer left alone), InvalidName
  /// (empty, or reserved for the file: gpkg_…, rtree_…, sqlite_…, mapengine_…), ReadOnly.
  MapOutcome createLayer(const QString& name, EntityType kind, double mapScale,
                         LayerStorage storage = LayerStorage::Persistent);
  /// Deletes a layer with all its entities. An absent name is ignored (None). Attribute tables
  /// and map configurations of the name are the caller's.
  MapOutcome deleteLayer(const QString& name);

  // --- Entities ---
  /// The entity of an OID as it stands now; an invalid entity for an unknown OID (0 included).
  MapEntity entity(qint64 oid) const;
  /// Deletes an entity: a compound entity with its members; a member leaves its compound entity,
  /// which is deleted with its last member. NoSuchEntity for an unknown OID.
  MapOutcome deleteEntity(qint64 oid);
  /// The text of a simple entity (shown as its label or name).
  MapOutcome setEntityText(qint64 oid, const QString& text);
  /// The entity template of a simple entity (0 for none).
  MapOutcome setEntityTemplate(qint64 oid, qint64 templateId);

  // --- Templates ---
  QList<MapTemplate> templates() const;
  /// The template of that name or id; an invalid template when absent.
  MapTemplate templateByName(const QString& name) const;
  MapTemplate templateById(qint64 id) const;
  /// Adds a layer template (father 0) with its three entity templates ("<name>_Point", "_Line",
  /// "_Area"); its id, or 0 on failure. An existing name gives the existing template's id.
  qint64 createLayerTemplate(const QString& name, EntityType spaType);

  // --- Compound maps ---
  QStringList compoundMapNames() const;
  /// Creates an empty compound map, in the file or (Memory) for the session only: a memory map and
  /// its configurations are never written and are dropped when the library closes. AlreadyExists,
  /// InvalidName, ReadOnly.
  MapOutcome createCompoundMap(const QString& name, LayerStorage storage = LayerStorage::Persistent);
  /// Deletes a compound map with its layer configurations; an absent name is ignored.
  MapOutcome deleteCompoundMap(const QString& name);

  // --- Copies between libraries ---
  /// Copies a layer of another open library (opened for import) into this one as a new persistent
  /// layer named newName, with all its entities (new OIDs; compound entities keep their members)
  /// and its kind, projType, scale and title; its template is 0. mapping, when given, receives old
  /// OID → new OID. Returns the new layer's id; a failure (value 0, nothing copied) when the source
  /// layer is unknown, the name exists or is invalid, or the write fails (with the store's words).
  db::ReadResult<qint64> copyLayerFrom(const MapLibrary& source, qint64 sourceLayerId, const QString& newName,
                                       OidMapping* mapping = nullptr);

  /// Groups the writes made while it lives into one: commit() keeps them all, and a failed commit
  /// or the end of the batch without commit() undoes them all. A batch must end before its library
  /// is closed; on a closed or read-only library commit() fails (NotOpen) and nothing is grouped.
  /// A batch of memory layers' writes alone (of Memory) takes no lock and writes nothing to the
  /// store; a write of the store fails inside it.
  class Batch {
   public:
    explicit Batch(MapLibrary& library, LayerStorage of = LayerStorage::Persistent);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    MapOutcome commit();

   private:
    struct Scope;
    std::unique_ptr<Scope> mScope;
  };

 private:
  friend class MapLayer;
  friend class CompoundMap;
  friend struct LibraryAccess;
  /// Reads the library anew into its state (memory layers stay); why when it could not.
  MapOutcome reopenAfterRollback();
  /// isOpen() after reloadIfPending(): the writes' first look.
  bool isOpenAfterReload();
  /// Before a layer query: refresh() when due (see setCatchUpInterval), never inside a write or a read.
  void catchUpIfDue();
  /// Gives the library just loaded its handle.
  void registerOpen();
  static MapOutcome loadFile(LibraryState& state, const QString& path, OpenMode mode);
  /// One attempt of loadFile: opens the file and reads its catalogue.
  static MapOutcome openAndLoad(LibraryState& state, const QString& path);
  std::unique_ptr<LibraryState> d;
};

}  // namespace mapengine
