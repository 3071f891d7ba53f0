#pragma once
// Creation and removal of layers inside a write (persistent ones as feature tables of the file,
// memory ones in the memory dataset), shared by the library and the layer operations.
//
// A persistent layer's id comes from the library's sequence, which the write stores. A memory layer
// is the session's alone: its id comes from a range of the program's own above every id the sequence
// gives (the sequence stays as it is, and the store is not written), and tells where it stands in
// the library's order: after the persistent layers made before it, before those made after it.

#include "mapengine/LibraryState.h"
#include "mapengine/WriteScope.h"

#include <vector>

namespace mapengine::LayerStore {

/// None for a usable layer name; InvalidName for an empty one or one reserved for the file.
MapError checkName(const QString& name);
/// Creates an empty layer; nullptr for a name checkName refuses or a layer has, or when the file
/// refused (the write's failure says why: WriteScope::abandon). A caller that reports the reason checks the name first.
LayerRecord* create(LibraryState& state, WriteScope& scope, const QString& name, EntityType kind, double mapScale,
                    LayerStorage storage);
/// Removes a layer with all its entities; false when the file refused.
bool drop(LibraryState& state, WriteScope& scope, qint64 layerId);
/// Writes a changed persistent layer's settings (memory layers need no write).
bool save(LibraryState& state, WriteScope& scope, const LayerRecord& before, const LayerRecord& after);
/// The library's layers in its order, the order in which they were made.
std::vector<const LayerRecord*> inOrder(const LibraryState& state);
/// The write a change of the layer asks for: nothing to lock for a memory layer.
WriteScope::Lock lockFor(const LayerRecord& layer);

}  // namespace mapengine::LayerStore
