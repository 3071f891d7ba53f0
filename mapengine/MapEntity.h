#pragma once
// An entity of a map library as it stood when it was loaded (MapLibrary::entity): a point, line or
// area figure, or a compound entity grouping area entities of its layer (its members stay entities
// of their own). Measures are metres and m², for plane and geographic layers alike.

#include "mapengine/MapTypes.h"
#include "mapengine/OidList.h"

#include <QString>

namespace mapengine {

class MapEntity {
 public:
  MapEntity() = default;

  /// False for an entity that was not found (unknown OID, 0 included).
  bool isValid() const { return mOid > 0; }
  qint64 oid() const { return mOid; }
  /// The name of the entity's layer (the callers' `map`).
  QString layerName() const { return mLayerName; }
  qint64 layerId() const { return mLayerId; }
  /// Point, Line or Area; a compound entity is an Area.
  EntityType type() const { return mFigure.type; }
  /// The coordinate kind of the entity's layer.
  ProjType projType() const { return mProjType; }
  bool isCompound() const { return mCompound; }
  /// The member OIDs of a compound entity, in order; empty for a simple one.
  const OidList& members() const { return mMembers; }
  /// The OIDs that make up the figure: the members of a compound entity, the entity itself otherwise.
  OidList elementIds() const;
  /// The text of a simple entity (empty for a compound one).
  QString text() const { return mText; }
  qint64 templateId() const { return mTemplateId; }

  /// The figure: a simple entity's own; a compound entity's member polygons.
  const Figure& figure() const { return mFigure; }
  MapRect bounds() const { return mFigure.bounds(); }
  /// Area in m² (0 for points and lines). A compound entity counts the ground its members cover,
  /// overlaps once.
  double area() const;
  /// Length in metres: of a line, or the perimeter of an area; 0 for a point.
  double length() const;
  /// Shortest distance in metres from the figure to a point in the layer's coordinates (0 inside
  /// an area); -1 for an invalid entity.
  double distanceTo(const MapPoint& point) const;
  /// "this <relation> other" on the two figures (taken in the same coordinates); false when either
  /// entity is invalid.
  bool relation(const MapEntity& other, SpatialRelation kind) const;

 private:
  friend struct LibraryAccess;
  qint64 mOid = 0;
  qint64 mLayerId = 0;
  QString mLayerName;
  ProjType mProjType = ProjType::Geographic;
  bool mCompound = false;
  OidList mMembers;
  QString mText;
  qint64 mTemplateId = 0;
  Figure mFigure;
};

}  // namespace mapengine
