#pragma once
// A layer of an open map library, addressed by the library's handle and the layer's id: a small
// value that stays safe to use after the layer or the library is gone (it then reports invalid and
// every write fails with NoSuchLayer).
//
// Coordinates are the layer's own: degrees (x longitude, y latitude) when projType is Geographic,
// Gauss plane metres (x easting, y northing) when it is GaussPlane. Distances and widths are
// always metres. Listings and selections give top-level entities: a member of a compound entity
// is represented by its compound entity, in ascending OID order.

#include "mapengine/LayerResults.h"
#include "mapengine/MapTypes.h"
#include "mapengine/OidList.h"
#include "mapengine/PointList.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace mapengine {

class MapLibrary;
class StoredFigures;
struct LayerRecord;

class MapLayer {
 public:
  MapLayer() = default;
  MapLayer(int libraryHandle, qint64 layerId) : mHandle(libraryHandle), mId(layerId) {}

  /// True while the layer exists in an open library (the callers' "usable" flag).
  bool isValid() const;
  qint64 id() const { return isValid() ? mId : 0; }
  QString name() const;
  /// The figures the layer was made for (spaType: 1 point, 2 line, 3 area).
  EntityType kind() const;
  LayerStorage storage() const;
  ProjType projType() const;
  MapOutcome setProjType(ProjType type);
  /// Scale denominator of the layer's map.
  double mapScale() const;
  MapOutcome setMapScale(double scale);
  /// A caption kept with the layer (set right after creation by the callers).
  QString title() const;
  MapOutcome setTitle(const QString& title);
  /// The layer template's id (0: the layer has no component templates).
  qint64 templateId() const;
  MapOutcome setTemplateId(qint64 templateId);
  /// Kept out of the legend of printed maps.
  bool legendHidden() const;
  MapOutcome setLegendHidden(bool hidden);

  // --- Attribute tables bound to the layer ---
  /// Names of the templates that have a table bound (the empty name, the layer's own table, left out).
  QStringList componentTemplateNames() const;
  /// The table bound to a template name ("" for the layer's own table); empty when none.
  QString attributeTable(const QString& templateName = {}) const;
  /// The key field of that table ("OID" unless set otherwise); empty when no table is bound.
  QString keyField(const QString& templateName = {}) const;
  /// Binds a table (and its key field) to a template name; an empty table removes the binding.
  MapOutcome bindAttributeTable(const QString& templateName, const QString& table,
                                const QString& keyField = QStringLiteral("OID"));

  // --- Entities ---
  /// Number of top-level entities.
  int entityCount() const;
  /// Number of entities, members of compound ones included, without looking at any (what a
  /// buffer for the layer's figures is sized by).
  int allEntityCount() const;
  /// One area entity per ring: points holds the rings one after another, ringSizes the number of
  /// points of each (rings are closed here when open). All or nothing: the first bad ring refuses
  /// the whole call with TooFewPoints, SelfIntersecting or InvalidGeometry.
  AddResult addPolygons(const PointList& points, const QVector<int>& ringSizes);
  /// An area entity of one polygon (with holes) or a line or point entity, checked as above.
  AddResult addFigure(const Figure& figure, const QString& text = {});
  AddResult addPoint(const MapPoint& point, const QString& text = {});
  AddResult addLine(const PointList& points);
  /// Groups area entities of this layer into a compound entity (oids holds its OID). WrongLayer for
  /// members of another layer, of another kind, or already in a compound entity; NoSuchEntity for an
  /// unknown OID; TooFewPoints for an empty list.
  AddResult createCompound(const OidList& members);

  /// A count that grows whenever an entity of the layer is added or removed (also by an undone
  /// write, or another program's commit that came in), so that a drawing cache can tell that it is
  /// stale; 0 for an invalid layer. A layer read anew (the library opened again) never shows a count
  /// it showed before.
  quint64 changeCount() const;
  /// The entities added to or removed from the layer since changeCount() gave count, each once, in
  /// ascending order: a drawing cache brings only those up to date. nullopt when the layer cannot
  /// tell (count lies too far back, or before the layer was read anew): read the layer whole.
  std::optional<std::vector<qint64>> changedSince(quint64 count) const;
  /// The figures of those of the listed entities that are simple entities of the layer now (members
  /// of compound entities included), by OID; unknown and compound OIDs are left out.
  std::map<qint64, Figure> figuresOf(const std::vector<qint64>& oids) const;
  /// The simple entities (members of compound entities included) whose figure's envelope meets the
  /// rectangle (in the layer's coordinates), by OID, with their figures; the drawing reads these.
  std::map<qint64, Figure> figuresIn(const MapRect& rect);
  /// Every simple entity of the layer with its figure, by ascending OID, handed to visit one at a
  /// time (the figure is valid during the call only): the figures of figuresIn over the whole layer
  /// without holding them all. false when the read failed part way: what visit got is then incomplete
  /// (and may be wrong, when the copy of a server library was found damaged part way) and is to be
  /// dropped; a pass asked for again then reads the server.
  /// This and the listings, figuresIn, entityAt and the selections first catch up with other
  /// programs' commits when that is due (MapLibrary.h), and so are not const; the other reads read
  /// what the library holds.
  bool forEachFigure(const std::function<void(qint64 oid, const Figure& figure)>& visit);
  /// The same, each figure flattened: read straight into the flat form where the layer's rows allow.
  bool forEachFlatFigure(const std::function<void(qint64 oid, const FlatFigure& figure)>& visit);
  /// OIDs of the top-level entities of one kind (EntityType::None: all).
  OidList entitiesOfType(EntityType type);
  /// The top-level entity at a point: the last-made area containing it, else the nearest line or
  /// point within toleranceMetres; 0 when none.
  qint64 entityAt(const MapPoint& point, double toleranceMetres = 0);
  /// Entities of a kind (None: all) meeting or inside an area figure (in this layer's coordinates).
  OidList selectInArea(const Figure& area, SelectMode mode = SelectMode::Intersects,
                       EntityType type = EntityType::Area);
  /// Entities of a kind (None: all) whose figure comes within radiusMetres of a point.
  OidList selectInRange(const MapPoint& centre, double radiusMetres, EntityType type = EntityType::Area);

  // --- Layer operations ---
  /// The intersection of this layer's areas with other's: each pair's common ground of positive
  /// size (figures that only touch give nothing), one area entity per polygon, in a new memory
  /// layer named name() + "-" + other.name() (replacing a layer of that name), which the caller
  /// removes. When nothing overlaps the result layer exists, empty.
  OverlayResult intersectWith(const MapLayer& other) const;
  /// Replaces this layer's area entities by the union of its own and other's: the ground either
  /// covers, each part once, one area entity per polygon. Point and line entities stay.
  AddResult unionWith(const MapLayer& other);
  /// A new layer named resultName holding the buffer of all this layer's figures at widthMetres,
  /// dissolved, one area entity per polygon, in this layer's coordinates (geographic layers are
  /// buffered on a local plane). A width of 0 or below gives no polygon for points and lines and
  /// shrinks areas. An invalid layer when nothing results or resultName is taken.
  MapLayer buffer(double widthMetres, const QString& resultName, LayerStorage storage = LayerStorage::Memory) const;
  /// A copy of the layer under a new name with all its entities (new OIDs, compounds kept), its
  /// settings and bindings. mapping, when given, receives old OID → new OID. Invalid on failure.
  MapLayer copyAs(const QString& newName, LayerStorage storage = LayerStorage::Persistent,
                  OidMapping* mapping = nullptr) const;

 private:
  friend struct LibraryAccess;
  MapLibrary* library() const;
  LayerRecord* record() const;
  /// The pass of forEachFigure: over the file's rows through readStored where the library reads
  /// its file straight (started: whether it handed over a figure), else handing Figures to visit.
  bool forEachFigureRead(
      const std::function<bool(StoredFigures& stored, const LayerRecord& layer, bool& started)>& readStored,
      const std::function<void(qint64 oid, const Figure& figure)>& visit);
  int mHandle = 0;
  qint64 mId = 0;
};

}  // namespace mapengine
