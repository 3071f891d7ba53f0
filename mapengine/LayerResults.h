#pragma once
// What the writes of a layer give back (MapLayer.h).

#include "mapengine/MapTypes.h"
#include "mapengine/OidList.h"

#include <QString>

namespace mapengine {

/// The outcome of a write that makes entities.
struct AddResult {
  MapOutcome error;
  OidList oids;  // the new entities, in order

  bool ok() const { return error == MapError::None; }
  /// The first new OID; 0 when none was made.
  qint64 first() const { return oids.item(0); }
};

/// The outcome of an overlay of two layers into a result layer.
struct OverlayResult {
  MapOutcome error;
  QString layerName;  // the result layer
  OidList oids;       // its area entities
};

}  // namespace mapengine
