#pragma once
// Figures of area coordinate strings in the layers of the map library: one polygon entity per block
// (cut-out blocks too), grouped by a compound entity when there are several blocks. Figures are
// stored in decimal degrees: packed degrees are converted, Gauss plane points projected back with the
// zone taken from their y.

#include "mapengine/MapTypes.h"

#include <QString>
#include <vector>

namespace mapengine {
class MapLibrary;
}

namespace casecoords {

enum class DrawStatus {
  Drawn,          // the figure was stored; oid names it
  NoCoordinates,  // a blank text, or one without blocks: no figure, nothing to report
  Refused,        // the coordinates cannot make a sound figure; message says why, nothing was stored
  Failed          // the layer is missing or the library refused the write; nothing was stored
};

struct DrawResult {
  DrawStatus status = DrawStatus::NoCoordinates;
  qint64 oid = 0;   // the new figure's entity id (above 0) when drawn, else 0
  QString message;  // Refused and Failed: the text to show the user

  bool isDrawn() const { return status == DrawStatus::Drawn; }
};

/// The rings of an area coordinate string in decimal degrees, one closed ring per block, as
/// Draw_CoodEntity would store them (status Drawn); NoCoordinates or Refused (with its message and no
/// rings) by the rules below. Nothing of the map library is touched.
struct CoodRings {
  DrawStatus status = DrawStatus::NoCoordinates;
  std::vector<mapengine::Ring> rings;
  QString message;
};
CoodRings Cood_Rings(const QString& areaCoord);

/// Builds the figure of an area coordinate string in the named layer and returns its entity id: the
/// polygon of a one-block string, the compound entity of a string of several blocks. A point counts
/// as geographic when x and y are both below 360 and as plane when both exceed 10000; any other
/// point, a block of fewer than three points, a ring that crosses itself, or a string that ends
/// early refuses the whole figure (nothing is stored). All polygons and the compound entity are
/// stored in one write.
DrawResult Draw_CoodEntity(mapengine::MapLibrary& library, const QString& areaCoord, const QString& layerName);

/// Deletes a figure: a compound entity with all its members. An unknown id (0 included) is left
/// alone (None); otherwise the library's result.
mapengine::MapOutcome Delete_Entity(mapengine::MapLibrary& library, qint64 oid);

}  // namespace casecoords
