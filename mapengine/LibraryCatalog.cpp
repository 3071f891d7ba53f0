/*
 * Keeps the library's catalogue, the plain tables that describe layers, entities, templates and
 * maps beside the feature tables, and turns their rows into the records of LibraryState and back.
 * load fills a state in a fixed order of steps, mostly from the read functions at the end, which
 * go through the store's readCatalog and return nullopt when a read fails. Writes go the other
 * way, through OGR features whose FID is the record's own id, so a row is found again without a
 * search. The id sequences live in the library table and are written back by saveSequences only
 * when they have moved on.
 */
#include "mapengine/LibraryCatalog.h"

#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <tuple>

namespace mapengine::Catalog {

namespace {

constexpr char kLibrary[] = "mapengine_library";
constexpr char kLayers[] = "mapengine_layers";
constexpr char kEntities[] = "mapengine_entities";
constexpr char kTemplates[] = "mapengine_templates";
constexpr char kMaps[] = "mapengine_maps";
constexpr char kMapLayers[] = "mapengine_map_layers";
// Written by createSchema and compared in loadLibraryRows; a library with another value here is
// refused as NotALibrary, so changing it shuts out existing files.
constexpr char kFormat[] = "mapengine-1";

// Fixed rows of the library table.
constexpr GIntBig kFormatRow = 1;
// The sequence rows have fixed FIDs so that saveSequences can overwrite them directly, without
// looking for their key first.
constexpr GIntBig kNextOidRow = 2;
constexpr GIntBig kNextLayerIdRow = 3;

struct FieldSpec {
  const char* name;
  OGRFieldType type;
};

// Makes a table without geometry. Its FID column is named "id", the name by which the catalogue
// queries below ask for it.
bool createTable(GDALDataset* file, const char* name, std::initializer_list<FieldSpec> fields) {
  char** options = nullptr;
  options = CSLSetNameValue(options, "FID", "id");
  OGRLayer* table = file->CreateLayer(name, nullptr, wkbNone, options);
  // CreateLayer does not take over the option list, so it is freed here, before the failure check,
  // and no exit leaks it.
  CSLDestroy(options);
  if (!table) return false;
  for (const FieldSpec& spec : fields) {
    OGRFieldDefn field(spec.name, spec.type);
    if (table->CreateField(&field) != OGRERR_NONE) return false;
  }
  return true;
}

QString text(const OGRFeature& feature, const char* field) {
  return QString::fromUtf8(feature.GetFieldAsString(field));
}

// SetFeature finds its row by the feature's FID, so a caller passing isNew false must have set it.
// A table that could not be opened arrives as null and counts as a failed write.
bool writeRow(OGRLayer* table, OGRFeature* feature, bool isNew) {
  if (!table) return false;
  return (isNew ? table->CreateFeature(feature) : table->SetFeature(feature)) == OGRERR_NONE;
}

bool deleteRow(OGRLayer* table, GIntBig fid) {
  if (!table) return false;
  const OGRErr error = table->DeleteFeature(fid);
  // A row that is already gone counts as deleted, so removing something twice is no failure.
  return error == OGRERR_NONE || error == OGRERR_NON_EXISTING_FEATURE;
}

// The table must not be null: its definition is read before writeRow gets to check it.
bool writeValue(OGRLayer* table, GIntBig row, const char* key, const QString& value, bool isNew) {
  OgrFeaturePtr feature(OGRFeature::CreateFeature(table->GetLayerDefn()));
  feature->SetFID(row);
  feature->SetField("key", key);
  feature->SetField("value", value.toUtf8().constData());
  return writeRow(table, feature.get(), isNew);
}

// Gives one JSON object with an entry for each binding. A binding "a" to table "t" with key field
// "k" becomes {"a":{"key":"k","table":"t"}}.
QString bindingsText(const QMap<QString, TableBinding>& bindings) {
  QJsonObject json;
  for (auto it = bindings.begin(); it != bindings.end(); ++it)
    json.insert(it.key(), QJsonObject{{"table", it.value().table}, {"key", it.value().keyField}});
  return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QMap<QString, TableBinding> bindingsOf(const QString& text) {
  QMap<QString, TableBinding> bindings;
  // Text that is empty or not valid JSON yields an empty object, and so no bindings instead of an
  // error.
  const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const QJsonObject entry = it.value().toObject();
    bindings.insert(it.key(), {entry.value("table").toString(), entry.value("key").toString()});
  }
  return bindings;
}

// Hands each row of a read of one catalogue table to readRow; false when the library cannot be read
// to the end.
bool eachRow(const LibraryState& state, const CatalogQuery& query,
             const std::function<void(const CatalogRow&)>& readRow) {
  return state.store->readCatalog(state, query, readRow);
}

MapError loadLibraryRows(LibraryState& state) {
  const std::optional<LibraryRows> rows = readLibraryRows(state);
  if (!rows) return MapError::NotALibrary;
  // The current and the stored values start out equal. saveSequences compares the two later to see
  // whether a row needs writing.
  state.nextOid = state.storedNextOid = rows->nextOid;
  state.nextLayerId = state.storedNextLayerId = rows->nextLayerId;
  return rows->format == QLatin1String(kFormat) ? MapError::None : MapError::NotALibrary;
}

MapError loadLayers(LibraryState& state) {
  std::optional<std::vector<LayerRecord>> rows = readLayerRows(state);
  if (!rows) return MapError::Damaged;
  for (LayerRecord& layer : *rows) {
    // A catalogue row whose feature table cannot be found makes the whole library Damaged; no
    // layer is loaded without its table.
    layer.ogr = state.dataset()->GetLayerByName(layer.name.toUtf8().constData());
    if (!layer.ogr) return MapError::Damaged;
    state.tracking.startChanges(layer);
    // Keeps the sequence above the ids in use. With a stored next id of 4 and a layer 6,
    // nextLayerId becomes 7 while storedNextLayerId stays 4, so the next saveSequences writes the
    // 7.
    state.nextLayerId = std::max(state.nextLayerId, layer.id + 1);
    state.layers.emplace(layer.id, std::move(layer));
  }
  return MapError::None;
}

MapError loadEntities(LibraryState& state) {
  std::optional<QHash<qint64, EntityRecord>> entities = readEntities(state);
  if (!entities) return MapError::Damaged;
  for (auto it = entities->cbegin(); it != entities->cend(); ++it) {
    // Relies on loadLayers having run. An entity of an unknown layer makes the library Damaged,
    // and the layer's own OID set is filled here, as the layer rows do not hold it.
    LayerRecord* layer = state.layerById(it->layerId);
    if (!layer) return MapError::Damaged;
    layer->entities.insert(it.key());
    // The same guard for OIDs: a new entity can't be given one that a loaded entity already has.
    state.nextOid = std::max(state.nextOid, it.key() + 1);
  }
  state.entities = std::move(*entities);
  return MapError::None;
}

MapError loadTemplates(LibraryState& state) {
  std::optional<std::map<qint64, MapTemplate>> templates = readTemplates(state);
  if (!templates) return MapError::Damaged;
  state.templates = std::move(*templates);
  return MapError::None;
}

// Reads the maps first and then the configuration rows of all maps in one pass, sorted so that
// each map receives its list in order.
MapError loadMaps(LibraryState& state) {
  OGRLayer* maps = state.catalogTable(kMaps);
  OGRLayer* configs = state.catalogTable(kMapLayers);
  if (!maps || !configs) return MapError::Damaged;
  maps->ResetReading();
  while (OgrFeaturePtr row{maps->GetNextFeature()}) {
    MapRecord map;
    map.id = row->GetFID();
    map.name = text(*row, "name");
    state.maps.emplace(map.id, std::move(map));
  }
  // Map id, position, row FID, configuration.
  std::vector<std::tuple<qint64, int, qint64, LayerConfig>> rows;
  configs->ResetReading();
  while (OgrFeaturePtr row{configs->GetNextFeature()}) {
    const QJsonObject json = QJsonDocument::fromJson(row->GetFieldAsString("config")).object();
    rows.emplace_back(row->GetFieldAsInteger64("map_id"), row->GetFieldAsInteger("position"), row->GetFID(),
                      LayerConfig::fromJson(json));
  }
  // One configuration per position, the row written last where a position has several (a list that
  // grew before it was written by its key).
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // The FIDs are swapped between the two sides, which sorts them downwards within one map and
    // position.
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(b)) <
           std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(a));
  });
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& [mapId, position, fid, config] = rows[i];
    // With rows 5 and 9 both at position 0 of a map, 9 comes first and is used, and 5 is skipped
    // here.
    if (i > 0 && std::get<0>(rows[i - 1]) == mapId && std::get<1>(rows[i - 1]) == position) continue;
    auto found = state.maps.find(mapId);
    // Configurations of a map that has no row are passed over, not treated as damage.
    if (found == state.maps.end()) continue;
    // The position gives only the order: positions 0 and 2 without a 1 end up at indexes 0 and 1.
    found->second.configs.append(config);
  }
  return MapError::None;
}

}  // namespace

// The && chain stops at the first table that fails. Columns are later read and written by these
// names, so a renamed one must change in the queries and the save functions as well.
bool createSchema(GDALDataset* file) {
  const bool tables =
      createTable(file, kLibrary, {{"key", OFTString}, {"value", OFTString}}) &&
      createTable(file, kLayers,
                  {{"name", OFTString},
                   {"kind", OFTInteger},
                   {"proj_type", OFTInteger},
                   {"map_scale", OFTReal},
                   {"template_id", OFTInteger64},
                   {"title", OFTString},
                   {"legend_hidden", OFTInteger},
                   {"bindings", OFTString}}) &&
      createTable(file, kEntities,
                  {{"layer_id", OFTInteger64},
                   {"type", OFTInteger},
                   {"compound", OFTInteger},
                   {"parent", OFTInteger64},
                   {"ordinal", OFTInteger}}) &&
      createTable(file, kTemplates,
                  {{"name", OFTString},
                   {"father", OFTInteger64},
                   {"spa_type", OFTInteger},
                   {"point_tpl", OFTInteger64},
                   {"line_tpl", OFTInteger64},
                   {"area_tpl", OFTInteger64}}) &&
      createTable(file, kMaps, {{"name", OFTString}}) &&
      createTable(
          file, kMapLayers,
          {{"map_id", OFTInteger64}, {"position", OFTInteger}, {"layer_name", OFTString}, {"config", OFTString}});
  if (!tables) return false;
  OGRLayer* library = file->GetLayerByName(kLibrary);
  // Both sequences start at 1, which leaves 0 free to mean "none", as in the results of
  // insertTemplate and insertMap.
  if (!writeValue(library, kFormatRow, "format", kFormat, true) ||
      !writeValue(library, kNextOidRow, "next_oid", "1", true) ||
      !writeValue(library, kNextLayerIdRow, "next_layer_id", "1", true))
    return false;
  return true;
}

MapError load(LibraryState& state) {
  // The order matters: loadLibraryRows sets the sequences that loadLayers and loadEntities then
  // raise, and loadEntities needs the layers in place. The first error ends the load and leaves
  // the state partly filled.
  for (auto step : {loadLibraryRows, loadTemplates, loadLayers, loadEntities, loadMaps})
    if (MapError error = step(state); error != MapError::None) return error;
  return MapError::None;
}

// Writes only the sequence that has moved since it was stored. The stored values are compared but
// not updated here, so until they are, a second call writes the same rows again.
bool saveSequences(LibraryState& state) {
  OGRLayer* library = state.catalogTable(kLibrary);
  if (!library) return false;
  if (state.nextOid != state.storedNextOid &&
      !writeValue(library, kNextOidRow, "next_oid", QString::number(state.nextOid), false))
    return false;
  if (state.nextLayerId != state.storedNextLayerId &&
      !writeValue(library, kNextLayerIdRow, "next_layer_id", QString::number(state.nextLayerId), false))
    return false;
  return true;
}

OGRLayer* createFeatureTable(LibraryState& state, const QString& name) {
  char** options = nullptr;
  options = CSLSetNameValue(options, "FID", "OID");
  options = CSLSetNameValue(options, "GEOMETRY_NAME", "geom");
  options = CSLSetNameValue(options, "SPATIAL_INDEX", "YES");
  // wkbUnknown lets one table hold points, lines and areas alike, and SPATIAL_INDEX gives it an
  // R-tree. A null result is caught by addEntityFields.
  OGRLayer* table = state.dataset()->CreateLayer(name.toUtf8().constData(), nullptr, wkbUnknown, options);
  CSLDestroy(options);
  return addEntityFields(table) ? table : nullptr;
}

bool addEntityFields(OGRLayer* table) {
  if (!table) return false;
  OGRFieldDefn textField("TEXT", OFTString);
  OGRFieldDefn templateField("TMPLT", OFTInteger64);
  return table->CreateField(&textField) == OGRERR_NONE && table->CreateField(&templateField) == OGRERR_NONE;
}

// DeleteLayer takes an index, so the table is looked for by its exact name, case included. A
// missing table counts as dropped. OGRLayer pointers to the deleted table must not be used
// afterwards.
bool dropFeatureTable(LibraryState& state, const QString& name) {
  const QByteArray wanted = name.toUtf8();
  for (int i = 0; i < state.dataset()->GetLayerCount(); ++i)
    if (wanted == state.dataset()->GetLayer(i)->GetName()) return state.dataset()->DeleteLayer(i) == OGRERR_NONE;
  return true;
}

// Sets every column whether or not it changed, since SetFeature replaces the whole row. The
// layer's id is the FID, for a new row as well.
bool saveLayer(LibraryState& state, const LayerRecord& layer, bool isNew) {
  OGRLayer* table = state.catalogTable(kLayers);
  if (!table) return false;
  OgrFeaturePtr row(OGRFeature::CreateFeature(table->GetLayerDefn()));
  row->SetFID(layer.id);
  row->SetField("name", layer.name.toUtf8().constData());
  row->SetField("kind", int(layer.kind));
  row->SetField("proj_type", int(layer.projType));
  row->SetField("map_scale", layer.mapScale);
  row->SetField("template_id", GIntBig(layer.templateId));
  row->SetField("title", layer.title.toUtf8().constData());
  row->SetField("legend_hidden", layer.legendHidden ? 1 : 0);
  row->SetField("bindings", bindingsText(layer.bindings).toUtf8().constData());
  return writeRow(table, row.get(), isNew);
}

bool removeLayer(LibraryState& state, qint64 layerId) {
  return deleteRow(state.catalogTable(kLayers), layerId);
}

// The ordinal column comes from the parameter, not from the record's own ordinal. The OID is noted
// in the ChangeCounter only once the row is written, and a failed note fails the save.
bool saveEntity(LibraryState& state, qint64 oid, const EntityRecord& entity, int ordinal, bool isNew) {
  OGRLayer* table = state.catalogTable(kEntities);
  if (!table) return false;
  OgrFeaturePtr row(OGRFeature::CreateFeature(table->GetLayerDefn()));
  row->SetFID(oid);
  row->SetField("layer_id", GIntBig(entity.layerId));
  row->SetField("type", int(entity.type));
  row->SetField("compound", entity.compound ? 1 : 0);
  row->SetField("parent", GIntBig(entity.parent));
  row->SetField("ordinal", ordinal);
  return writeRow(table, row.get(), isNew) && ChangeCounter::note(state, oid);
}

bool removeEntity(LibraryState& state, qint64 oid) {
  // Because deleteRow accepts a missing row, the OID is noted even when there was nothing left to
  // delete.
  return deleteRow(state.catalogTable(kEntities), oid) && ChangeCounter::note(state, oid);
}

// A template with a positive id overwrites the row of that id; one without gets a new row, and the
// driver puts the FID it chose into the feature, from where it is returned. 0 means failure.
qint64 insertTemplate(LibraryState& state, const MapTemplate& tpl) {
  OGRLayer* table = state.catalogTable(kTemplates);
  if (!table) return 0;
  OgrFeaturePtr row(OGRFeature::CreateFeature(table->GetLayerDefn()));
  if (tpl.id > 0) row->SetFID(tpl.id);
  row->SetField("name", tpl.name.toUtf8().constData());
  row->SetField("father", GIntBig(tpl.father));
  row->SetField("spa_type", int(tpl.spaType));
  row->SetField("point_tpl", GIntBig(tpl.pointTemplate));
  row->SetField("line_tpl", GIntBig(tpl.lineTemplate));
  row->SetField("area_tpl", GIntBig(tpl.areaTemplate));
  return writeRow(table, row.get(), tpl.id <= 0) ? row->GetFID() : 0;
}

qint64 insertMap(LibraryState& state, const QString& name) {
  OGRLayer* table = state.catalogTable(kMaps);
  if (!table) return 0;
  OgrFeaturePtr row(OGRFeature::CreateFeature(table->GetLayerDefn()));
  row->SetField("name", name.toUtf8().constData());
  // CreateFeature fills in the new row's FID, which becomes the map's id.
  return writeRow(table, row.get(), true) ? row->GetFID() : 0;
}

namespace {

// A configuration row of a compound map as the library holds it.
struct StoredConfig {
  qint64 id = 0;
  int position = 0;
  QString layerName;
  QString config;  // its JSON text
};

// QJsonObject keeps its keys sorted and the compact form adds no spacing, so equal configurations
// give equal text. saveMapConfigs relies on this to spot rows that need no write.
QString configText(const LayerConfig& config) {
  return QString::fromUtf8(QJsonDocument(config.toJson()).toJson(QJsonDocument::Compact));
}

// The map's configuration rows as the library holds them (inside a write: under its lock), by
// position, the row written last first where a position has several; nullopt when they cannot be read.
std::optional<std::vector<StoredConfig>> storedConfigs(const LibraryState& state, qint64 mapId) {
  std::vector<StoredConfig> rows;
  const CatalogQuery query{kMapLayers, {"id", "position", "layer_name", "config"}, QStringLiteral("map_id"), mapId};
  const bool read = eachRow(state, query, [&](const CatalogRow& row) {
    rows.push_back({row.integer(0), int(row.integer(1)), row.text(2), row.text(3)});
  });
  if (!read) return std::nullopt;
  std::sort(rows.begin(), rows.end(), [](const StoredConfig& a, const StoredConfig& b) {
    // The ids are swapped to sort them downwards: at one position, rows 4 and 9 compare as (p, 4)
    // < (p, 9) with 9 on the left, so 9 comes first.
    return std::pair(a.position, b.id) < std::pair(b.position, a.id);
  });
  return rows;
}

}  // namespace

bool readMapConfigs(const LibraryState& state, MapRecord& map) {
  if (map.storage == LayerStorage::Memory) return true;
  const std::optional<std::vector<StoredConfig>> rows = storedConfigs(state, map.id);
  if (!rows) return false;
  // The list is cleared only after the rows have been read, so a failed read leaves the map as it
  // was.
  map.configs.clear();
  for (size_t i = 0; i < rows->size(); ++i)
    if (i == 0 || (*rows)[i].position != (*rows)[i - 1].position)
      map.configs.append(LayerConfig::fromJson(QJsonDocument::fromJson((*rows)[i].config.toUtf8()).object()));
  return true;
}

bool saveMapConfigs(LibraryState& state, const MapRecord& map) {
  if (map.storage == LayerStorage::Memory) return true;
  OGRLayer* table = state.catalogTable(kMapLayers);
  // A missing table and a failed read both end up as nullopt and share the exit below.
  const std::optional<std::vector<StoredConfig>> stored = table ? storedConfigs(state, map.id) : std::nullopt;
  if (!stored) return false;
  // Each position's row written by its key (map, position): left as it is when it holds the
  // configuration already, a second row of a position removed, the rows past the list's end too.
  std::map<int, qint64> kept;  // position → the row that holds it
  for (const StoredConfig& row : *stored) {
    // With two configurations and stored rows 5 and 2 at position 0, 3 at position 1 and 4 at
    // position 2, rows 5 and 3 are kept and rows 2 and 4 deleted. Testing the range first also
    // makes the index into map.configs below valid.
    const bool surplus = kept.count(row.position) > 0 || row.position < 0 || row.position >= map.configs.size();
    if (surplus) {
      if (!deleteRow(table, row.id)) return false;
      continue;
    }
    kept.emplace(row.position, row.id);
    const LayerConfig& config = map.configs[row.position];
    // An unchanged row is not touched, so saving the same list again writes nothing.
    if (row.layerName == config.name && row.config == configText(config)) continue;
    OgrFeaturePtr changed(OGRFeature::CreateFeature(table->GetLayerDefn()));
    changed->SetFID(row.id);
    changed->SetField("map_id", GIntBig(map.id));
    changed->SetField("position", row.position);
    changed->SetField("layer_name", config.name.toUtf8().constData());
    changed->SetField("config", configText(config).toUtf8().constData());
    if (!writeRow(table, changed.get(), false)) return false;
  }
  // Adds rows for the positions that no stored row covers, such as those of a list that has grown.
  // No FID is set, so the driver picks one.
  for (int position = 0; position < map.configs.size(); ++position) {
    if (kept.count(position)) continue;
    OgrFeaturePtr row(OGRFeature::CreateFeature(table->GetLayerDefn()));
    row->SetField("map_id", GIntBig(map.id));
    row->SetField("position", position);
    row->SetField("layer_name", map.configs[position].name.toUtf8().constData());
    row->SetField("config", configText(map.configs[position]).toUtf8().constData());
    if (!writeRow(table, row.get(), true)) return false;
  }
  return true;
}

bool removeMap(LibraryState& state, const MapRecord& map) {
  OGRLayer* configs = state.catalogTable(kMapLayers);
  const std::optional<std::vector<StoredConfig>> stored = configs ? storedConfigs(state, map.id) : std::nullopt;
  if (!stored) return false;
  // The configuration rows go before the map's own row, and the first refusal stops the removal
  // with false.
  for (const StoredConfig& row : *stored)
    if (!deleteRow(configs, row.id)) return false;
  return deleteRow(state.catalogTable(kMaps), map.id);
}

std::optional<LibraryRows> readLibraryRows(const LibraryState& state) {
  LibraryRows rows;
  const bool read = eachRow(state, {kLibrary, {"key", "value"}}, [&](const CatalogRow& row) {
    const QString key = row.text(0);
    const QString value = row.text(1);
    if (key == QLatin1String("format")) rows.format = value;
    // Text that is not a number converts to 0 and is raised to 1, so a sequence never starts below
    // the first valid id. Rows with other keys are ignored.
    if (key == QLatin1String("next_oid")) rows.nextOid = std::max<qint64>(1, value.toLongLong());
    if (key == QLatin1String("next_layer_id")) rows.nextLayerId = std::max<qint64>(1, value.toLongLong());
  });
  return read ? std::optional(rows) : std::nullopt;
}

std::optional<std::vector<LayerRecord>> readLayerRows(const LibraryState& state) {
  std::vector<LayerRecord> layers;
  // The row is read by column number below, so the order of these names and the indexes 0 to 8
  // must change together.
  const CatalogQuery query{
      kLayers, {"id", "name", "kind", "proj_type", "map_scale", "template_id", "title", "legend_hidden", "bindings"}};
  const bool read = eachRow(state, query, [&](const CatalogRow& row) {
    LayerRecord layer;
    layer.id = row.integer(0);
    layer.name = row.text(1);
    layer.kind = EntityType(row.integer(2));
    layer.projType = ProjType(row.integer(3));
    layer.mapScale = row.real(4);
    layer.templateId = row.integer(5);
    layer.title = row.text(6);
    layer.legendHidden = row.integer(7) != 0;
    layer.bindings = bindingsOf(row.text(8));
    layers.push_back(std::move(layer));
  });
  if (!read) return std::nullopt;
  // Gives callers a fixed order by id, whatever order the rows were read in.
  std::sort(layers.begin(), layers.end(), [](const LayerRecord& a, const LayerRecord& b) { return a.id < b.id; });
  return layers;
}

std::optional<QHash<qint64, EntityRecord>> readEntities(const LibraryState& state) {
  QHash<qint64, EntityRecord> entities;
  std::vector<std::tuple<qint64, int, qint64>> members;  // parent, ordinal, member
  CatalogQuery query{kEntities, {"id", "layer_id", "type", "compound", "parent", "ordinal"}};
  query.integers = true;
  const bool read = eachRow(state, query, [&](const CatalogRow& row) {
    const qint64 oid = row.integer(0);
    EntityRecord entity;
    entity.layerId = row.integer(1);
    entity.type = EntityType(row.integer(2));
    entity.compound = row.integer(3) != 0;
    entity.parent = row.integer(4);
    entity.ordinal = int(row.integer(5));
    // A member's row may be read before its parent's, so the links are only collected here and
    // resolved once the rows are all in. A parent of 0 marks an entity that belongs to no
    // compound.
    if (entity.parent > 0) members.emplace_back(entity.parent, entity.ordinal, oid);
    entities.insert(oid, entity);
  });
  if (!read) return std::nullopt;
  // Sorts by parent, then ordinal, then OID. Members (7, 1, 12) and (7, 0, 15) give entity 7 the
  // list 15, 12.
  std::sort(members.begin(), members.end());
  for (const auto& [parent, ordinal, member] : members) {
    auto found = entities.find(parent);
    // A member whose parent does not exist spoils the whole read, which loadEntities reports as
    // Damaged.
    if (found == entities.end()) return std::nullopt;
    found->members.append(member);
  }
  return entities;
}

std::optional<std::map<qint64, MapTemplate>> readTemplates(const LibraryState& state) {
  std::map<qint64, MapTemplate> templates;
  const CatalogQuery query{kTemplates, {"id", "name", "father", "spa_type", "point_tpl", "line_tpl", "area_tpl"}};
  const bool read = eachRow(state, query, [&](const CatalogRow& row) {
    MapTemplate tpl;
    tpl.id = row.integer(0);
    tpl.name = row.text(1);
    tpl.father = row.integer(2);
    tpl.spaType = EntityType(row.integer(3));
    tpl.pointTemplate = row.integer(4);
    tpl.lineTemplate = row.integer(5);
    tpl.areaTemplate = row.integer(6);
    // The std::map keeps templates in ascending id order. The father and the point, line and area
    // templates stay plain ids; nothing here checks that they exist.
    templates.emplace(tpl.id, tpl);
  });
  return read ? std::optional(std::move(templates)) : std::nullopt;
}

}  // namespace mapengine::Catalog
