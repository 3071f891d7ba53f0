#pragma once
// Operations that make figures from whole layers: intersection into a result layer, union into a
// layer, buffer into a new layer, and copies of layers (within a library and between libraries).
// Each runs as one write: on failure nothing of it stays.

#include "mapengine/LayerResults.h"
#include "mapengine/LibraryState.h"
#include "mapengine/OidList.h"
#include "mapengine/WriteScope.h"

namespace mapengine::LayerOverlay {

/// See MapLayer::intersectWith.
OverlayResult intersect(LibraryState& state, qint64 firstLayerId, qint64 secondLayerId);
/// See MapLayer::unionWith.
AddResult unite(LibraryState& state, qint64 targetLayerId, qint64 sourceLayerId);
/// See MapLayer::buffer; the new layer's id, 0 on failure.
qint64 buffer(LibraryState& state, qint64 layerId, double widthMetres, const QString& resultName, LayerStorage storage);
/// See MapLayer::copyAs; the new layer's id, 0 on failure.
qint64 copy(LibraryState& state, qint64 layerId, const QString& newName, LayerStorage storage, OidMapping* mapping);

/// Copies every entity of a layer (of the same or another library) into a target layer, inside the
/// target's write: simple ones with their text (and template within one library), then compound
/// entities over the copied members. mapping receives old OID → new OID.
bool copyEntities(const LibraryState& from, const LayerRecord& source, LibraryState& to, LayerRecord& target,
                  WriteScope& scope, OidMapping* mapping);

}  // namespace mapengine::LayerOverlay
