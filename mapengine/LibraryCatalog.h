#pragma once
// The catalogue tables of a library file: their creation, loading into LibraryState, and the
// write-through of layers, entities, templates, compound maps and sequences. Every function that
// writes expects to run inside a WriteScope; false means the file refused the write.

#include "mapengine/LibraryState.h"

#include <optional>
#include <vector>

namespace mapengine::Catalog {

/// Creates the catalogue tables in a new GeoPackage and marks it as a map library.
bool createSchema(GDALDataset* file);
/// Reads the catalogue of an opened file into the state: NotALibrary when the file carries no
/// catalogue, Damaged when a table cannot be read, None on success.
MapError load(LibraryState& state);

/// The fixed rows of the library table.
struct LibraryRows {
  QString format;
  qint64 nextOid = 1;
  qint64 nextLayerId = 1;
};

// The catalogue's rows as the file holds them, read through the file's own SQLite connection (inside
// a write they see that write); nullopt when the file cannot be read.
std::optional<LibraryRows> readLibraryRows(const LibraryState& state);
/// The persistent layers in id order, their settings only (no OGR table, no entities).
std::optional<std::vector<LayerRecord>> readLayerRows(const LibraryState& state);
/// The entity index, compound entities with their members in order.
std::optional<QHash<qint64, EntityRecord>> readEntities(const LibraryState& state);
std::optional<std::map<qint64, MapTemplate>> readTemplates(const LibraryState& state);

/// Writes the OID and layer-id sequences when they moved since the last successful commit.
bool saveSequences(LibraryState& state);

/// Creates the feature table of a persistent layer; nullptr when the file refuses it.
OGRLayer* createFeatureTable(LibraryState& state, const QString& name);
/// Adds the entity fields (TEXT, TMPLT) to a new feature table, in the file or in memory.
bool addEntityFields(OGRLayer* table);
/// Drops the feature table of a persistent layer.
bool dropFeatureTable(LibraryState& state, const QString& name);

bool saveLayer(LibraryState& state, const LayerRecord& layer, bool isNew);
bool removeLayer(LibraryState& state, qint64 layerId);
/// Writes the entity row of oid (ordinal: its place among the members of its compound entity).
bool saveEntity(LibraryState& state, qint64 oid, const EntityRecord& entity, int ordinal, bool isNew);
bool removeEntity(LibraryState& state, qint64 oid);

/// Adds a template row and returns its id; 0 when refused.
qint64 insertTemplate(LibraryState& state, const MapTemplate& tpl);
/// Adds a compound map row and returns its id; 0 when refused.
qint64 insertMap(LibraryState& state, const QString& name);
/// The configurations of a compound map as the library holds them now (inside a write: under its
/// lock, as other programs left them), into map; false when they cannot be read.
bool readMapConfigs(const LibraryState& state, MapRecord& map);
/// Writes the configurations of a compound map by their key (map, position): a row that holds its
/// position's configuration already is left as it is, the others are written, a position's second
/// row and the rows past the list's end are removed. Read and written inside the write, under its
/// lock: no row id is remembered from an earlier read.
bool saveMapConfigs(LibraryState& state, const MapRecord& map);
bool removeMap(LibraryState& state, const MapRecord& map);

}  // namespace mapengine::Catalog
