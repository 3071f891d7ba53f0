#pragma once
// Storage of entities: simple figures as features of their layer's table (FID = OID), compound
// entities as rows of the entity index only, and the index kept in LibraryState. Every writing
// function runs inside a WriteScope and registers the undo of its memory changes there.

#include "mapengine/LibraryState.h"
#include "mapengine/WriteScope.h"

namespace mapengine::EntityStore {

/// Stores a simple figure (checked by the caller) as a new entity of the layer; its new OID, or 0
/// when the storage refused it.
qint64 insertFigure(LibraryState& state, WriteScope& scope, LayerRecord& layer, const Figure& figure,
                    const QString& text = {}, qint64 templateId = 0);
/// Groups entities of the layer (checked by the caller) into a new compound entity; its OID or 0.
qint64 insertCompound(LibraryState& state, WriteScope& scope, LayerRecord& layer, const QVector<qint64>& members);
/// Removes an entity: a compound one with all its members; a member leaves its compound entity,
/// which goes as well when no member is left. False when the storage refused.
bool removeEntity(LibraryState& state, WriteScope& scope, qint64 oid);

/// The figure of an entity: a simple one's stored figure; a compound one's member figures together
/// (areas: all member polygons). Empty for an unknown OID.
Figure figureOf(const LibraryState& state, qint64 oid);
/// The stored text and entity template of a simple entity (false for unknown or compound OIDs).
bool readFields(const LibraryState& state, qint64 oid, QString* text, qint64* templateId);
/// Rewrites the text and/or the entity template of a simple entity (nullptr: keep).
bool writeFields(LibraryState& state, WriteScope& scope, qint64 oid, const QString* text, const qint64* templateId);

/// Creates the OGR layer of a memory layer in the state's memory dataset; nullptr on failure.
OGRLayer* createMemoryTable(LibraryState& state, qint64 layerId);
/// Drops the OGR layer of a memory layer.
void dropMemoryTable(LibraryState& state, qint64 layerId);

}  // namespace mapengine::EntityStore
