#pragma once
// The figure of a single mining-area sheet: a case's area coordinate string read into plane
// blocks (geographic points converted in 6° zones, zone digits taken off the eastings), drawn into
// the layer 当前项目 as one area (a compound area for several blocks), with the corner numbers as
// labels of points in the working layer Note.

#include "veltrane/mapprint/AreaSheet.h"

#include <QString>
#include <optional>
#include <vector>

namespace forms {
struct MapContext;
class MapView;
}  // namespace forms

namespace mapprint {

struct AreaCorner {
  QString number;
  double easting = 0;  // without zone digits
  double northing = 0;
};

struct AreaBlocks {
  std::vector<std::vector<AreaCorner>> blocks;
  QString zone = QStringLiteral("0");  // StrZone
  bool geographic = false;             // Flag_bltoxy: the last point read was geographic
  bool unclosed = false;               // a block has fewer than three points
};

class AreaDrawing {
 public:
  static inline const QString kAreaLayer = QStringLiteral("当前项目");
  static inline const QString kNoteLayer = QStringLiteral("Note");

  /// Reads an area coordinate string. A y of 360 or more is a plane point (the first point of a
  /// block gives the zone from its y's first two digits); a smaller one a geographic point in
  /// packed degrees. A string that ends before its counts are met gives the blocks read so far;
  /// a block count below 1, or an empty text, gives none.
  static AreaBlocks read(const QString& areaCoord);

  /// Draw_Area: clears 当前项目 (made in memory, with its place in the view's map, when missing),
  /// makes Note anew and draws the blocks, the corner points labelled when `numbers` is set. Shows
  /// "坐标数据存在不闭合图形!" for a block under three points (a single block then draws nothing).
  /// Returns the figure's OID; 0 when nothing was drawn.
  static qint64 Draw_Area(forms::MapContext& context, forms::MapView& view, const AreaBlocks& area, bool numbers);

  /// The sheet's figure: its rectangle when the entity exists and lies in plane metres (least
  /// easting above 10000).
  static std::optional<mapengine::MapRect> planeFigure(const forms::MapContext& context, qint64 oid);

  /// Draws the sheet's grid, frame and texts into BB1 (made anew) of the view's map; false (nothing
  /// drawn) when the library refuses the layer.
  static bool drawSheet(forms::MapContext& context, forms::MapView& view, const AreaSheetDrawing& drawing,
                        bool printing);
};

}  // namespace mapprint
