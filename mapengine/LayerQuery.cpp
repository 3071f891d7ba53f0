#include "mapengine/LayerQuery.h"

#include "mapengine/EntityStore.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/LocalProjection.h"
#include "mapengine/OgrFigure.h"
#include "mapengine/StoredFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace mapengine::LayerQuery {

namespace {

constexpr double kMetresPerDegreeLatitude = 110500;  // a little below the true minimum: rectangles err wide

bool typeMatches(EntityType wanted, EntityType actual) {
  return wanted == EntityType::None || wanted == actual;
}

/// The figures of compound entities from their members: those at hand, the others from what the
/// reader keeps (read once and kept) or else read in one go.
std::map<qint64, Figure> compoundFigures(const LibraryState& state, const LayerRecord& layer,
                                         const std::vector<qint64>& compounds, std::map<qint64, Figure>& simple) {
  if (compounds.empty()) return {};
  std::vector<qint64> missing;
  for (qint64 oid : compounds)
    for (qint64 member : state.entity(oid)->members)
      if (!simple.count(member)) missing.push_back(member);
  StoredFigures* stored = state.storedFigures();
  const bool kept = stored && stored->keepFigures(layer, missing);
  // Without the direct reader (the server answering) the missing members are read one by one.
  std::optional<std::map<qint64, Figure>> read;
  if (kept)
    read.emplace();
  else if (stored)
    read = stored->byOid(layer, missing);
  if (!read) {
    read.emplace();
    for (qint64 member : missing) read->emplace(member, EntityStore::figureOf(state, member));
  }
  const auto readFigure = [&](qint64 member) -> const Figure* {
    if (kept) return stored->keptFigure(layer, member);
    const auto there = read->find(member);
    return there != read->end() ? &there->second : nullptr;
  };
  std::map<qint64, Figure> figures;
  for (qint64 oid : compounds) {
    Figure combined;
    combined.type = EntityType::Area;
    for (qint64 member : state.entity(oid)->members) {
      const auto here = simple.find(member);
      const Figure* part = here != simple.end() ? &here->second : readFigure(member);
      if (part)
        for (const Polygon& polygon : part->polygons) combined.polygons.push_back(polygon);
    }
    figures.emplace(oid, std::move(combined));
  }
  return figures;
}

/// The candidates grouped by their top-level entity, with the top-level entity's whole figure.
std::map<qint64, Figure> byTopLevel(const LibraryState& state, const LayerRecord& layer,
                                    std::map<qint64, Figure> simple) {
  std::map<qint64, Figure> grouped;
  std::vector<qint64> compounds;
  for (auto& [oid, figure] : simple) {
    const EntityRecord* entity = state.entity(oid);
    if (!entity || entity->parent <= 0) {
      grouped.emplace(oid, figure);
    } else if (state.entity(entity->parent) && grouped.emplace(entity->parent, Figure{}).second) {
      compounds.push_back(entity->parent);
    }
  }
  for (auto& [oid, figure] : compoundFigures(state, layer, compounds, simple)) grouped[oid] = std::move(figure);
  return grouped;
}

/// The candidates of a rectangle: from the file's R-tree directly when it can, else through GDAL.
std::map<qint64, Figure> candidatesOf(const LibraryState& state, const LayerRecord& layer, const MapRect& rect) {
  if (StoredFigures* stored = state.storedFigures())
    if (std::optional<std::map<qint64, Figure>> found = stored->inRect(layer, rect)) return std::move(*found);
  return candidates(layer, rect);
}

/// The candidates of a rectangle from what the reader keeps between queries (the envelopes on their
/// grid, the figures read before), each handed to visit in ascending OID order; false when the layer
/// cannot be read so (the caller then asks for the candidates as read).
template <typename Visit>
bool keptCandidates(const LibraryState& state, const LayerRecord& layer, const MapRect& rect, Visit visit) {
  StoredFigures* stored = state.storedFigures();
  const std::vector<std::pair<qint64, MapRect>>* boxes = stored ? stored->boxesInRect(layer, rect) : nullptr;
  if (!boxes) return false;
  thread_local std::vector<qint64> oids;  // kept from query to query
  oids.clear();
  for (const auto& [oid, box] : *boxes) oids.push_back(oid);
  std::sort(oids.begin(), oids.end());
  oids.erase(std::unique(oids.begin(), oids.end()), oids.end());
  if (!stored->keepFigures(layer, oids)) return false;
  for (const qint64 oid : oids)
    if (const Figure* figure = stored->keptFigure(layer, oid)) visit(oid, *figure);
  return true;
}

/// Distance in metres between a figure and a point of the layer.
double metresBetween(const Figure& figure, const MapPoint& point, ProjType kind) {
  if (kind == ProjType::GaussPlane) return GeometryOps::distanceToPoint(figure, point);
  const LocalProjection plane(point.x);
  return GeometryOps::distanceToPoint(plane.toMetres(figure), plane.toMetres(point));
}

/// A figure against a prepared area: every member of a compound entity must lie inside (Within), or
/// one must meet the area.
bool meets(GEOSContextHandle_t ctx, const GEOSPreparedGeometry* area, const Figure& figure, SelectMode mode) {
  const std::vector<GeosGeometryPtr> parts = GeometryOps::partsOf(figure);
  bool hit = !parts.empty() && mode == SelectMode::Within;
  for (const GeosGeometryPtr& part : parts) {
    const bool partHit = mode == SelectMode::Within ? GEOSPreparedCovers_r(ctx, area, part.get()) == 1
                                                    : GEOSPreparedIntersects_r(ctx, area, part.get()) == 1;
    if (partHit != hit) return partHit;
  }
  return hit;
}

/// True when an area is one axis-parallel rectangle (a map window, a county square).
bool isRectangle(const Figure& area) {
  if (area.type != EntityType::Area || area.polygons.size() != 1 || !area.polygons[0].holes.empty()) return false;
  const Ring& ring = area.polygons[0].outer;
  const MapRect box = area.bounds();
  if (ring.size() != 5 || box.width() <= 0 || box.height() <= 0) return false;
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    const MapPoint p = ring[i];
    const MapPoint q = ring[i + 1];
    if ((p.x != box.minX && p.x != box.maxX) || (p.y != box.minY && p.y != box.maxY) || ((p.x == q.x) == (p.y == q.y)))
      return false;
  }
  return true;
}

bool holds(const MapRect& outer, const MapRect& inner) {
  return outer.minX <= inner.minX && inner.maxX <= outer.maxX && outer.minY <= inner.minY && inner.maxY <= outer.maxY;
}

/// A top-level entity that the R-tree found, and whether its envelopes settle it.
struct Decision {
  qint64 oid = 0;
  bool compound = false;
  bool selected = false;  // true: selected by its envelopes; false: its figure decides
};

/// What the entity index says of an entity that the R-tree found.
StoredFigures::EntityNote noteOf(const LibraryState& state, qint64 oid) {
  const EntityRecord* entity = state.entity(oid);
  const qint64 top = entity && entity->parent > 0 ? entity->parent : oid;
  const EntityRecord* topEntity = top == oid ? entity : state.entity(top);
  if (!topEntity) return {.noted = true};
  return {
      true, true, top, topEntity->type, topEntity->compound, topEntity->compound ? int(topEntity->members.size()) : 1};
}

/// What a member's R-tree envelope says about it.
enum class Envelope { In, Out, Open };

/// The R-tree's envelopes in a rectangle, judged one by one, grouped by top-level entity in
/// ascending OID order and settled by rule(in, found, memberCount): true selected, false open,
/// nullopt left out. An envelope judged Out counts as not found (its entity is not even looked up).
/// nullopt when the file's R-tree cannot be read.
template <typename Judge, typename Rule>
std::optional<std::vector<Decision>> decide(const LibraryState& state, const LayerRecord& layer, const MapRect& rect,
                                            EntityType type, Judge judge, Rule rule) {
  StoredFigures* stored = state.storedFigures();
  const std::vector<std::pair<qint64, MapRect>>* boxes = stored ? stored->boxesInRect(layer, rect) : nullptr;
  if (!boxes) return std::nullopt;
  struct Hit {
    qint64 top;
    bool compound;  // the top-level entity
    int members;    // and its member count
    Envelope envelope;
  };
  thread_local std::vector<Hit> hits;  // kept from query to query
  hits.clear();
  const std::vector<StoredFigures::EntityNote*>& notes = stored->notesOfBoxes();
  for (size_t i = 0; i < boxes->size(); ++i) {
    const Envelope envelope = judge((*boxes)[i].second);
    if (envelope == Envelope::Out) continue;
    StoredFigures::EntityNote note = notes.empty() ? StoredFigures::EntityNote{} : *notes[i];
    if (!note.noted) {
      note = noteOf(state, (*boxes)[i].first);
      if (!notes.empty()) *notes[i] = note;
    }
    if (note.known && typeMatches(type, note.type)) hits.push_back({note.top, note.compound, note.members, envelope});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.top < b.top; });
  std::vector<Decision> decided;
  for (auto first = hits.begin(); first != hits.end();) {
    const auto last = std::find_if(first, hits.end(), [&](const Hit& h) { return h.top != first->top; });
    const int in = int(std::count_if(first, last, [](const Hit& h) { return h.envelope == Envelope::In; }));
    if (const std::optional<bool> selected = rule(in, int(last - first), first->members))
      decided.push_back({first->top, first->compound, *selected});
    first = last;
  }
  return decided;
}

/// Entities meeting or inside an area by their envelopes: a rectangle that holds a member's envelope
/// meets it; one that holds every member's covers it. A member missing from the R-tree's answer lies
/// outside the area's bounds.
std::optional<std::vector<Decision>> decideInArea(const LibraryState& state, const LayerRecord& layer,
                                                  const Figure& area, SelectMode mode, EntityType type) {
  const MapRect bounds = area.bounds();
  const bool rectangle = isRectangle(area);
  const auto judge = [&](const MapRect& box) {
    return rectangle && holds(bounds, box) ? Envelope::In : Envelope::Open;
  };
  const auto rule = [mode](int in, int found, int members) -> std::optional<bool> {
    if (mode == SelectMode::Intersects) return in > 0;
    if (found < members) return std::nullopt;
    return in == members;
  };
  return decide(state, layer, bounds, type, judge, rule);
}

/// Entities within a distance of a point by their envelopes: every corner of a member's envelope
/// within the distance selects it, an envelope wholly beyond it drops the member. On a geographic
/// layer the envelope is measured in metres on the ellipsoid's local scales about the point (no
/// projection per corner), with 1 % and 1 m to spare, far beyond what that differs from the plane the
/// figures are measured on over a few kilometres; what falls in the spare is left to the figure.
std::optional<std::vector<Decision>> decideNear(const LibraryState& state, const LayerRecord& layer,
                                                const MapPoint& centre, double metres, EntityType type) {
  double kx = 1, ky = 1, spareFactor = 1, spare = 0;
  if (layer.projType != ProjType::GaussPlane) {
    constexpr double a = 6378245.0, e2 = 0.006693421622965943;  // Krassovsky 1940
    const double phi = centre.y * std::numbers::pi / 180;
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    kx = std::numbers::pi / 180 * a / std::sqrt(w) * std::cos(phi);   // metres per degree east
    ky = std::numbers::pi / 180 * a * (1 - e2) / (w * std::sqrt(w));  // metres per degree north
    spareFactor = 1.01;
    spare = 1.0;
  }
  const auto judge = [&](const MapRect& box) {
    const double nearX = std::max({box.minX - centre.x, 0.0, centre.x - box.maxX}) * kx;
    const double nearY = std::max({box.minY - centre.y, 0.0, centre.y - box.maxY}) * ky;
    const double farX = std::max(std::abs(box.minX - centre.x), std::abs(box.maxX - centre.x)) * kx;
    const double farY = std::max(std::abs(box.minY - centre.y), std::abs(box.maxY - centre.y)) * ky;
    if (std::hypot(farX, farY) * spareFactor + spare <= metres) return Envelope::In;
    return std::hypot(nearX, nearY) / spareFactor - spare > metres ? Envelope::Out : Envelope::Open;
  };
  // An entity with an envelope wholly within the distance is selected; one whose envelopes all lie
  // beyond it never gets here; the others' figures decide.
  const auto rule = [](int in, int, int) -> std::optional<bool> { return in > 0; };
  return decide(state, layer, rangeRect(centre, metres, layer.projType), type, judge, rule);
}

/// The figures of the entities that their envelopes left open, one per decision (nullptr for one
/// selected already or without a figure): a simple entity's as the reader keeps it, or as read with
/// the others in one statement into owned; a compound entity's put together into owned.
std::vector<const Figure*> openFigures(const LibraryState& state, const LayerRecord& layer,
                                       const std::vector<Decision>& decided, std::map<qint64, Figure>& owned) {
  std::vector<qint64> compounds, simple;
  for (const Decision& d : decided)
    if (!d.selected) (d.compound ? compounds : simple).push_back(d.oid);
  std::map<qint64, Figure> none;
  owned = compoundFigures(state, layer, compounds, none);
  StoredFigures* stored = state.storedFigures();
  const bool kept = stored->keepFigures(layer, simple);
  if (!kept)
    if (auto more = stored->byOid(layer, simple)) owned.merge(*more);
  std::vector<const Figure*> figures(decided.size(), nullptr);
  for (size_t i = 0; i < decided.size(); ++i) {
    const Decision& d = decided[i];
    if (d.selected) continue;
    if (kept && !d.compound) {
      figures[i] = stored->keptFigure(layer, d.oid);
    } else if (const auto found = owned.find(d.oid); found != owned.end()) {
      figures[i] = &found->second;
    }
  }
  return figures;
}

/// A compound area's distance from a point on a plane, from its members' kept figures in metres:
/// the nearest member's, as the members' polygons put together give. nullopt when a member is not
/// kept or is no area, or a member's distance is undefined (the caller then measures the figure).
std::optional<double> keptCompoundDistance(const LibraryState& state, const LayerRecord& layer, qint64 oid,
                                           const LocalProjection& plane, const MapPoint& centreInMetres) {
  const EntityRecord* entity = state.entity(oid);
  StoredFigures* stored = state.storedFigures();
  if (!entity || !stored) return std::nullopt;
  double nearest = -1;
  for (qint64 member : entity->members) {
    const Figure* degrees = stored->keptFigure(layer, member);
    if (!degrees || degrees->type != EntityType::Area || !degrees->points.empty()) return std::nullopt;
    if (degrees->polygons.empty()) continue;
    const double d = GeometryOps::distanceToPoint(*stored->keptInMetres(layer, member, plane), centreInMetres);
    if (d < 0) return std::nullopt;
    if (nearest < 0 || d < nearest) nearest = d;
  }
  return nearest;
}

}  // namespace

MapRect rangeRect(const MapPoint& centre, double metres, ProjType kind) {
  MapRect rect;
  if (kind == ProjType::GaussPlane) {
    rect.include(MapPoint{centre.x - metres, centre.y - metres});
    rect.include(MapPoint{centre.x + metres, centre.y + metres});
    return rect;
  }
  const double dLat = metres / kMetresPerDegreeLatitude;
  const double farLat = std::min(89.9, std::abs(centre.y) + dLat);
  const double dLon = std::min(180.0, dLat / std::cos(farLat * std::numbers::pi / 180));
  rect.include(MapPoint{centre.x - dLon, centre.y - dLat});
  rect.include(MapPoint{centre.x + dLon, centre.y + dLat});
  return rect;
}

std::map<qint64, Figure> figuresInRect(const LibraryState& state, const LayerRecord& layer, const MapRect& rect) {
  return candidatesOf(state, layer, rect);
}

std::map<qint64, Figure> candidates(const LayerRecord& layer, const MapRect& rect) {
  std::map<qint64, Figure> found;
  if (!layer.ogr || rect.empty) return found;
  layer.ogr->SetSpatialFilterRect(rect.minX, rect.minY, rect.maxX, rect.maxY);
  layer.ogr->ResetReading();
  while (OgrFeaturePtr feature{layer.ogr->GetNextFeature()})
    found.emplace(feature->GetFID(), OgrFigure::fromOgr(feature->GetGeometryRef()));
  layer.ogr->SetSpatialFilter(nullptr);
  return found;
}

OidList entitiesOfType(const LibraryState& state, const LayerRecord& layer, EntityType type) {
  OidList list;
  for (qint64 oid : layer.entities) {
    const EntityRecord* entity = state.entity(oid);
    if (entity && entity->parent <= 0 && typeMatches(type, entity->type)) list.add(oid);
  }
  return list;
}

qint64 entityAt(const LibraryState& state, const LayerRecord& layer, const MapPoint& point, double toleranceMetres) {
  const double tolerance = std::max(0.0, toleranceMetres);
  const Figure here = Figure::point(point);
  qint64 bestArea = 0;
  qint64 bestOther = 0;
  double bestDistance = tolerance;
  // Candidates in ascending OID order: an area takes the highest that holds the point, another
  // figure the nearest within the tolerance (the later of equals).
  const auto consider = [&](qint64 oid, const Figure& figure) {
    if (figure.type == EntityType::Area) {
      if (GeometryOps::relation(figure, here, SpatialRelation::Intersects)) bestArea = std::max(bestArea, oid);
      return;
    }
    const double distance = metresBetween(figure, point, layer.projType);
    if (distance >= 0 && distance <= bestDistance) {
      bestDistance = distance;
      bestOther = oid;
    }
  };
  const MapRect rect = rangeRect(point, tolerance, layer.projType);
  const StoredFigures::Read read(state.storedFigures());
  if (!keptCandidates(state, layer, rect, consider))
    for (const auto& [oid, figure] : candidatesOf(state, layer, rect)) consider(oid, figure);
  const qint64 best = bestArea ? bestArea : bestOther;
  return best ? state.topLevel(best) : 0;
}

OidList selectInArea(const LibraryState& state, const LayerRecord& layer, const Figure& area, SelectMode mode,
                     EntityType type) {
  OidList list;
  GeosGeometryPtr query = GeometryOps::toGeos(area);
  if (!query) return list;
  GEOSContextHandle_t ctx = geosContext();
  GeosPreparedPtr prepared(GEOSPrepare_r(ctx, query.get()));
  if (!prepared) return list;
  const StoredFigures::Read read(state.storedFigures());
  if (std::optional<std::vector<Decision>> decided = decideInArea(state, layer, area, mode, type)) {
    std::map<qint64, Figure> owned;
    const std::vector<const Figure*> figures = openFigures(state, layer, *decided, owned);
    for (size_t i = 0; i < decided->size(); ++i) {
      const Decision& d = (*decided)[i];
      if (d.selected || (figures[i] && meets(ctx, prepared.get(), *figures[i], mode))) list.add(d.oid);
    }
    return list;
  }
  for (const auto& [oid, figure] : byTopLevel(state, layer, candidatesOf(state, layer, area.bounds()))) {
    const EntityRecord* entity = state.entity(oid);
    if (entity && typeMatches(type, entity->type) && meets(ctx, prepared.get(), figure, mode)) list.add(oid);
  }
  return list;
}

OidList selectInRange(const LibraryState& state, const LayerRecord& layer, const MapPoint& centre, double radiusMetres,
                      EntityType type) {
  OidList list;
  if (!(radiusMetres >= 0)) return list;
  const StoredFigures::Read read(state.storedFigures());
  if (std::optional<std::vector<Decision>> decided = decideNear(state, layer, centre, radiusMetres, type)) {
    std::map<qint64, Figure> owned;
    const std::vector<const Figure*> figures = openFigures(state, layer, *decided, owned);
    // On a geographic layer a figure the reader keeps is measured on the plane as it keeps it there.
    const std::optional<LocalProjection> plane =
        layer.projType != ProjType::GaussPlane ? std::optional<LocalProjection>(std::in_place, centre.x) : std::nullopt;
    const MapPoint centreInMetres = plane ? plane->toMetres(centre) : centre;
    StoredFigures* stored = state.storedFigures();
    const auto distanceOf = [&](const Decision& d, const Figure* figure) {
      if (!figure) return -1.0;
      if (plane && plane->isValid() && !d.compound && figure == stored->keptFigure(layer, d.oid))
        return GeometryOps::distanceToPoint(*stored->keptInMetres(layer, d.oid, *plane), centreInMetres);
      if (plane && plane->isValid() && d.compound)
        if (const std::optional<double> metres = keptCompoundDistance(state, layer, d.oid, *plane, centreInMetres))
          return *metres;
      return metresBetween(*figure, centre, layer.projType);
    };
    for (size_t i = 0; i < decided->size(); ++i) {
      const Decision& d = (*decided)[i];
      if (d.selected) {
        list.add(d.oid);
        continue;
      }
      const double distance = distanceOf(d, figures[i]);
      if (distance >= 0 && distance <= radiusMetres) list.add(d.oid);
    }
    return list;
  }
  for (const auto& [oid, figure] :
       byTopLevel(state, layer, candidatesOf(state, layer, rangeRect(centre, radiusMetres, layer.projType)))) {
    const EntityRecord* entity = state.entity(oid);
    if (!entity || !typeMatches(type, entity->type)) continue;
    const double distance = metresBetween(figure, centre, layer.projType);
    if (distance >= 0 && distance <= radiusMetres) list.add(oid);
  }
  return list;
}

}  // namespace mapengine::LayerQuery
