/*
 * Keeps three things in step when entities are written: the OGR feature of a simple figure, the
 * catalog row of an entity in a persistent layer, and the index in LibraryState. Undo steps are
 * registered on the WriteScope for memory features and the index, while none is registered here
 * for persistent rows. Removal goes from the stored feature or row to the index, because the index
 * record tells which layer holds the entity. A failure can come after a first write, so a caller
 * that gets 0 or false must not commit the scope.
 */
#include "mapengine/EntityStore.h"

#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/OgrFigure.h"
#include "mapengine/StoredFigures.h"

namespace mapengine::EntityStore {

namespace {

/// Undo steps of memory layers cannot fail in a way anyone could act on.
void ignoreResult(OGRErr) {}

// Creating and dropping a table both derive its name here, for example "m12" for layer 12, so the
// two have to agree.
QByteArray memoryTableName(qint64 layerId) {
  return "m" + QByteArray::number(layerId);
}

// Also run by undo steps, so taking a change back is noted as a change too. Does nothing when the
// layer is gone.
void addToLayer(LibraryState& state, qint64 layerId, qint64 oid) {
  if (LayerRecord* layer = state.layerById(layerId)) {
    layer->entities.insert(oid);
    state.tracking.noteEntityChange(*layer, oid);
  }
}

void removeFromLayer(LibraryState& state, qint64 layerId, qint64 oid) {
  if (LayerRecord* layer = state.layerById(layerId)) {
    layer->entities.erase(oid);
    state.tracking.noteEntityChange(*layer, oid);
  }
}

// The undo captures the layer id by value, since the record reference may be dead by the time of a
// rollback. The state is captured by reference and must outlive the scope.
void indexInsert(LibraryState& state, WriteScope& scope, qint64 oid, const EntityRecord& record) {
  state.entities.insert(oid, record);
  addToLayer(state, record.layerId, oid);
  scope.onRollback([&state, oid, layerId = record.layerId] {
    state.entities.remove(oid);
    removeFromLayer(state, layerId, oid);
  });
}

void indexRemove(LibraryState& state, WriteScope& scope, qint64 oid) {
  const EntityRecord* found = state.entity(oid);
  if (!found) return;
  // Copied because found points into the index, which the next line changes; the undo needs the
  // whole record as well.
  const EntityRecord record = *found;
  state.entities.remove(oid);
  removeFromLayer(state, record.layerId, oid);
  scope.onRollback([&state, oid, record] {
    state.entities.insert(oid, record);
    addToLayer(state, record.layerId, oid);
  });
}

// Removes only the stored side; the index entry is left to the caller, who still needs it to find
// the layer.
bool removeFeature(LibraryState& state, WriteScope& scope, LayerRecord& layer, qint64 oid) {
  if (layer.storage == LayerStorage::Memory) {
    // Read before the deletion, as the undo has to create the feature again. The shared_ptr keeps
    // the lambda copyable, which a sole owner would not.
    OgrFeaturePtr saved(layer.ogr->GetFeature(oid));
    if (layer.ogr->DeleteFeature(oid) != OGRERR_NONE) return false;
    if (saved)
      scope.onRollback([ogr = layer.ogr, copy = std::shared_ptr<OGRFeature>(saved.release(), OgrFeatureDeleter())] {
        ignoreResult(ogr->CreateFeature(copy.get()));
      });
    return true;
  }
  const OGRErr error = layer.ogr->DeleteFeature(oid);
  // A feature already absent from the table counts as removed, so its catalog row can still go.
  return (error == OGRERR_NONE || error == OGRERR_NON_EXISTING_FEATURE) && Catalog::removeEntity(state, oid);
}

// Leaves the parent's member list alone; removeEntity deals with that. The record pointer is no
// longer valid once indexRemove has run.
bool removeSimple(LibraryState& state, WriteScope& scope, qint64 oid) {
  const EntityRecord* record = state.entity(oid);
  LayerRecord* layer = record ? state.layerById(record->layerId) : nullptr;
  if (!layer) return false;
  if (!removeFeature(state, scope, *layer, oid)) return false;
  indexRemove(state, scope, oid);
  return true;
}

// A compound entity has no feature to delete: in a persistent layer its catalog row goes, in a
// memory layer the index entry is all there is.
bool removeCompoundRow(LibraryState& state, WriteScope& scope, qint64 oid) {
  const EntityRecord* record = state.entity(oid);
  LayerRecord* layer = record ? state.layerById(record->layerId) : nullptr;
  if (!layer) return false;
  if (layer->storage == LayerStorage::Persistent && !Catalog::removeEntity(state, oid)) return false;
  indexRemove(state, scope, oid);
  return true;
}

// With members 7 and 8, taking out 7 leaves the compound entity with 8; taking out 8 as well
// empties the list, and the compound entity is removed too. A parent that is already gone counts
// as success.
bool leaveCompound(LibraryState& state, WriteScope& scope, qint64 member, qint64 parent) {
  auto found = state.entities.find(parent);
  if (found == state.entities.end()) return true;
  const QVector<qint64> before = found->members;
  found->members.removeAll(member);
  scope.onRollback([&state, parent, before] {
    auto again = state.entities.find(parent);
    if (again != state.entities.end()) again->members = before;
  });
  return !found->members.isEmpty() || removeCompoundRow(state, scope, parent);
}

}  // namespace

qint64 insertFigure(LibraryState& state, WriteScope& scope, LayerRecord& layer, const Figure& figure,
                    const QString& text, qint64 templateId) {
  OgrGeometryPtr geometry = OgrFigure::toOgr(figure);
  if (!geometry || !layer.ogr) return 0;
  // Taken before anything can be refused and not given back here, so a failed insert leaves a gap
  // in the numbers.
  const qint64 oid = state.nextOid++;
  OgrFeaturePtr feature(OGRFeature::CreateFeature(layer.ogr->GetLayerDefn()));
  feature->SetFID(oid);
  // OGR takes ownership of the geometry, hence the release.
  feature->SetGeometryDirectly(geometry.release());
  feature->SetField("TEXT", text.toUtf8().constData());
  feature->SetField("TMPLT", GIntBig(templateId));
  if (layer.ogr->CreateFeature(feature.get()) != OGRERR_NONE) return 0;
  const EntityRecord record{layer.id, figure.type, false, 0, {}};
  if (layer.storage == LayerStorage::Memory)
    scope.onRollback([ogr = layer.ogr, oid] { ignoreResult(ogr->DeleteFeature(oid)); });
  else if (!Catalog::saveEntity(state, oid, record, 0, true))
    return 0;
  indexInsert(state, scope, oid, record);
  return oid;
}

// The members' order is kept as their ordinal: members 7 and 9 get ordinals 0 and 1. An unknown
// member gives 0 after the compound entity is already indexed, so the scope has to take it back.
qint64 insertCompound(LibraryState& state, WriteScope& scope, LayerRecord& layer, const QVector<qint64>& members) {
  const qint64 oid = state.nextOid++;
  const EntityRecord record{layer.id, EntityType::Area, true, 0, members};
  const bool persistent = layer.storage == LayerStorage::Persistent;
  if (persistent && !Catalog::saveEntity(state, oid, record, 0, true)) return 0;
  indexInsert(state, scope, oid, record);
  for (int ordinal = 0; ordinal < members.size(); ++ordinal) {
    auto member = state.entities.find(members[ordinal]);
    if (member == state.entities.end()) return 0;
    member->parent = oid;
    member->ordinal = ordinal;
    // The undo sets the parent to 0 and not to an earlier value, so members must come in without a
    // parent.
    scope.onRollback([&state, id = members[ordinal]] {
      auto again = state.entities.find(id);
      if (again != state.entities.end()) again->parent = 0;
    });
    if (persistent && !Catalog::saveEntity(state, members[ordinal], *member, ordinal, false)) return 0;
  }
  return oid;
}

bool removeEntity(LibraryState& state, WriteScope& scope, qint64 oid) {
  const EntityRecord* found = state.entity(oid);
  if (!found) return false;
  // A copy, because the removals below take the record out of the index while its member list is
  // being walked.
  const EntityRecord record = *found;
  if (record.compound) {
    // Members go through removeSimple and not removeEntity, which would shrink the parent's list
    // each time and remove the parent with the last one.
    for (qint64 member : record.members)
      if (state.entity(member) && !removeSimple(state, scope, member)) return false;
    return removeCompoundRow(state, scope, oid);
  }
  if (!removeSimple(state, scope, oid)) return false;
  return record.parent <= 0 || leaveCompound(state, scope, oid, record.parent);
}

Figure figureOf(const LibraryState& state, qint64 oid) {
  const EntityRecord* record = state.entity(oid);
  if (!record) return {};
  auto layer = state.layers.find(record->layerId);
  if (layer == state.layers.end() || !layer->second.ogr) return {};
  if (!record->compound) {
    OgrFeaturePtr feature(layer->second.ogr->GetFeature(oid));
    return feature ? OgrFigure::fromOgr(feature->GetGeometryRef()) : Figure{};
  }
  Figure combined;
  combined.type = EntityType::Area;
  // The members in one read where the file allows it, else one by one.
  StoredFigures* stored = state.storedFigures();
  const std::optional<std::map<qint64, Figure>> read =
      stored ? stored->byOid(layer->second, std::vector<qint64>(record->members.begin(), record->members.end()))
             : std::nullopt;
  // Walks the member list and not the map, which is sorted by OID: members 9 and 4 give their
  // polygons in that order. A member missing from the read adds nothing.
  for (qint64 member : record->members) {
    Figure part;
    if (read) {
      const auto found = read->find(member);
      if (found != read->end()) part = found->second;
    } else {
      part = figureOf(state, member);
    }
    for (Polygon& polygon : part.polygons) combined.polygons.push_back(std::move(polygon));
  }
  return combined;
}

// Either pointer may be null when that value is not wanted; on false neither target is touched.
bool readFields(const LibraryState& state, qint64 oid, QString* text, qint64* templateId) {
  const EntityRecord* record = state.entity(oid);
  if (!record || record->compound) return false;
  auto layer = state.layers.find(record->layerId);
  if (layer == state.layers.end() || !layer->second.ogr) return false;
  OgrFeaturePtr feature(layer->second.ogr->GetFeature(oid));
  if (!feature) return false;
  if (text) *text = QString::fromUtf8(feature->GetFieldAsString("TEXT"));
  if (templateId) *templateId = feature->GetFieldAsInteger64("TMPLT");
  return true;
}

// Reads the whole feature and writes it back, so the geometry and a field passed as nullptr stay
// as they were. The clone for the undo has to be taken before the fields change. Only persistent
// layers note the change in ChangeCounter.
bool writeFields(LibraryState& state, WriteScope& scope, qint64 oid, const QString* text, const qint64* templateId) {
  const EntityRecord* record = state.entity(oid);
  LayerRecord* layer = record && !record->compound ? state.layerById(record->layerId) : nullptr;
  if (!layer) return false;
  OgrFeaturePtr feature(layer->ogr->GetFeature(oid));
  if (!feature) return false;
  if (layer->storage == LayerStorage::Memory)
    scope.onRollback([ogr = layer->ogr, copy = std::shared_ptr<OGRFeature>(feature->Clone(), OgrFeatureDeleter())] {
      ignoreResult(ogr->SetFeature(copy.get()));
    });
  if (text) feature->SetField("TEXT", text->toUtf8().constData());
  if (templateId) feature->SetField("TMPLT", GIntBig(*templateId));
  return layer->ogr->SetFeature(feature.get()) == OGRERR_NONE &&
         (layer->storage == LayerStorage::Memory || ChangeCounter::note(state, oid));
}

OGRLayer* createMemoryTable(LibraryState& state, qint64 layerId) {
  if (!state.memory) return nullptr;
  // wkbUnknown lets one table take points, lines and areas alike.
  OGRLayer* table = state.memory->CreateLayer(memoryTableName(layerId).constData(), nullptr, wkbUnknown, nullptr);
  return Catalog::addEntityFields(table) ? table : nullptr;
}

void dropMemoryTable(LibraryState& state, qint64 layerId) {
  if (!state.memory) return;
  const QByteArray name = memoryTableName(layerId);
  for (int i = 0; i < state.memory->GetLayerCount(); ++i)
    if (name == state.memory->GetLayer(i)->GetName()) {
      // DeleteLayer takes a position and shifts the layers after it, so the loop ends here.
      state.memory->DeleteLayer(i);
      return;
    }
}

}  // namespace mapengine::EntityStore
