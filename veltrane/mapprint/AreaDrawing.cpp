/*
 * Turns a case's coordinate text into plane corner blocks and draws them, then the sheet around
 * them, into layers of a map view. read parses the text and corner brings each point to an easting
 * without zone digits; Draw_Area stores the blocks as one figure and returns its OID, from which
 * planeFigure gets the rectangle a sheet is laid out around. The layers hold geometry, while
 * colours, scale ranges and label texts go into the view's layer configurations. drawSheet lifts
 * the area and Note over BB1, so Draw_Area should have run before it.
 */
#include "veltrane/mapprint/AreaDrawing.h"

#include "veltrane/mapprint/SheetLegend.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/GaussZones.h"
#include "forms/coords/MapContext.h"
#include "forms/coords/MapView.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/MapLayers.h"

namespace mapprint {

using mapengine::EntityType;
using mapengine::MapLayer;

namespace {

const QColor kSheetBlue(0, 0, 250);
// The area's boundary stands out from the grid it may run along (corners on whole kilometres).
const QColor kBoundaryRed(255, 0, 0);
constexpr double kBoundaryWidth = 2;  // pixels at 96 per inch

// One corner: a plane point keeps its easting after the zone digits; a geographic one is taken into
// its 6° zone first.
AreaCorner corner(const QString& number, const QString& x, const QString& y, bool firstOfBlock, AreaBlocks& area) {
  // Degrees stay below 360, so the size of y tells the two forms apart. A y of 38512345.6 gives
  // the zone 38 and the easting 512345.6; x is the northing, so the two change places in the
  // corner.
  if (vb::val(y) >= 360) {
    // One zone serves the whole area: the first point of a later plane block overwrites it.
    if (firstOfBlock) area.zone = y.left(2);
    area.geographic = false;
    return {number, vb::val(y.mid(2)), vb::val(x)};
  }
  // Here x is the latitude and y the longitude, both in packed degrees.
  const forms::CoordPoint plane =
      forms::Trans_LB_To_XY(coords::DmsStr_To_Degree(vb::cStr(vb::val(x))), coords::DmsStr_To_Degree(y), 6);
  const QString easting = vb::cStr(plane.y);
  // The converted easting has its zone as the first two characters, cut off as text. Unlike a
  // plane block, each geographic point sets the zone again.
  area.zone = easting.left(2);
  area.geographic = true;
  return {number, vb::val(easting.mid(2)), plane.x};
}

void showUnclosed(const forms::MapContext& context) {
  ui::answerOf(context.ask, {QStringLiteral("坐标数据存在不闭合图形!"), ui::programTitle(), ui::MsgIcon::Information});
}

// The layer's configuration in the view's map, set by `edit`.
template <typename Edit>
bool configure(forms::MapView& view, const QString& layer, Edit&& edit) {
  // The edit works on a copy, which takes effect through update; a layer without a configuration
  // in this view gives false and edit is not called.
  std::optional<mapengine::LayerConfig> config = view.layerConfigs().config(layer);
  if (!config) return false;
  edit(*config);
  return view.layerConfigs().update(*config);
}

// The sheet's six text styles by name; the title is larger on paper.
QMap<QString, mapengine::AnnotationStyle> sheetStyles(bool printing) {
  // The keys must match the style names AreaSheet::drawing gives its texts, because drawSheet
  // looks the styles up by them.
  const QString sans = QStringLiteral("MS Sans Serif");
  const QColor black(0, 0, 0);
  return {{QStringLiteral("标注1"), printing ? SheetLegend::textStyle(QStringLiteral("宋体"), 6, 3, black, 1)
                                             : SheetLegend::textStyle(QStringLiteral("宋体"), 5, 2, black, 1)},
          {QStringLiteral("标注3"), SheetLegend::textStyle(sans, 2, 1, black, 1)},
          {QStringLiteral("标注8y1"), SheetLegend::textStyle(sans, 2, 1, black, 0)},
          {QStringLiteral("标注4"), SheetLegend::textStyle(sans, 2, 1, black, 7)},
          {QStringLiteral("标注5"), SheetLegend::textStyle(sans, 3, 2, black, 5)},
          {QStringLiteral("标注6"), SheetLegend::textStyle(sans, 3, 2, black, 6)}};
}

}  // namespace

AreaBlocks AreaDrawing::read(const QString& areaCoord) {
  AreaBlocks area;
  if (areaCoord.trimmed().isEmpty()) return area;
  coords::CoordTokenReader tokens(areaCoord);
  // A missing block count reads as 0, so the loop is skipped and the area stays empty.
  const int count = tokens.nextCount().value_or(0);
  for (int b = 0; b < count; ++b) {
    const std::optional<int> points = tokens.nextCount();
    if (!points) break;
    if (*points < 3) area.unclosed = true;
    std::vector<AreaCorner> block;
    for (int p = 0; p < *points; ++p) {
      // The three declarators are evaluated from left to right, which keeps the token order
      // number, x, y.
      const std::optional<QString> number = tokens.next(), x = tokens.next(), y = tokens.next();
      if (!number || !x || !y) break;
      block.push_back(corner(*number, *x, *y, p == 0, area));
    }
    // Compared before the block is moved away. A block cut short is still stored with the corners
    // it has, and then ends the reading.
    const bool complete = int(block.size()) == *points;
    area.blocks.push_back(std::move(block));
    // Four tokens follow a block's corners and are passed over; if they run out, the block just
    // stored remains.
    if (!complete || !tokens.skip(4)) break;
  }
  return area;
}

qint64 AreaDrawing::Draw_Area(forms::MapContext& context, forms::MapView& view, const AreaBlocks& area, bool numbers) {
  mapengine::MapLibrary& library = *context.library;
  MapLayer figures = library.layer(kAreaLayer);
  // The layer can exist in the library without a place in this view's map, in which case just its
  // configuration is created.
  if (!figures.isValid())
    figures = casecoords::Create_Maplayer(context, kAreaLayer, EntityType::Area, &view);
  else if (view.layerConfigs().position(kAreaLayer) < 0)
    view.layerConfigs().create(kAreaLayer);
  if (!figures.isValid()) return 0;
  // The OIDs are listed before the first deletion. The old figure goes before the new blocks are
  // checked, so an unclosed single block leaves the layer empty.
  const mapengine::OidList old = figures.entitiesOfType(EntityType::None);
  for (int i = 0; i < old.count(); ++i) library.deleteEntity(old.item(i));

  MapLayer note = casecoords::Create_Maplayer(context, kNoteLayer, EntityType::Line, &view);
  if (!note.isValid()) return 0;
  const bool single = area.blocks.size() == 1;
  if (single && area.unclosed) {
    showUnclosed(context);
    return 0;
  }
  // A single block's numbers stand a little off their corners; every number beside its corner's circle.
  const double offset = single ? 0.1 : 0;
  mapengine::AnnotationStyle labels = SheetLegend::textStyle(QStringLiteral("MS Sans Serif"), 3, 2, kSheetBlue, 9);
  mapengine::OidList parts;
  for (const std::vector<AreaCorner>& block : area.blocks) {
    if (block.size() < 3 && !single) showUnclosed(context);
    mapengine::Ring ring;
    for (const AreaCorner& c : block) {
      ring.push_back({c.easting, c.northing});
      const qint64 point = note.addPoint({c.easting + offset, c.northing + offset}).first();
      // Labels are keyed by the OID of their corner point, so a point that was not added (OID 0)
      // gets none.
      if (numbers && point) labels.texts.insert(point, c.number);
    }
    // A short block keeps its corner points and numbers in Note but adds no area; the other blocks
    // are still drawn.
    if (block.size() < 3) continue;
    if (const qint64 oid = figures.addFigure(mapengine::Figure::area(ring)).first()) parts.add(oid);
  }
  configure(view, kAreaLayer, [](mapengine::LayerConfig& config) {
    config.style.lineColour = kBoundaryRed;
    config.style.lineWidth = kBoundaryWidth;
    config.style.showOutline = true;
    config.style.showFill = false;  // the grid shows through the area
  });
  // This must follow the loop over the blocks, which fills the label texts copied into the
  // annotation here.
  configure(view, kNoteLayer, [&](mapengine::LayerConfig& config) {
    config.style.lineColour = kSheetBlue;
    config.style.showFill = false;
    config.style.symbolSize = 1;
    config.minScale = 10;
    config.maxScale = 1e10;
    config.annotations = {{QStringLiteral("标注8"), labels}};
  });
  // One part is returned as it is; two or more are joined so that the caller has a single OID for
  // the whole area.
  if (parts.count() <= 1 || single) return parts.item(0);
  return figures.createCompound(parts).first();
}

std::optional<mapengine::MapRect> AreaDrawing::planeFigure(const forms::MapContext& context, qint64 oid) {
  const mapengine::MapEntity entity = context.library->entity(oid);
  // A figure in degrees has a least x of at most 360 and is turned away, since the sheet's layout
  // works in metres.
  if (!entity.isValid() || entity.bounds().minX <= 10000) return std::nullopt;
  return entity.bounds();
}

bool AreaDrawing::drawSheet(forms::MapContext& context, forms::MapView& view, const AreaSheetDrawing& drawing,
                            bool printing) {
  MapLayer sheet = casecoords::Create_Maplayer(context, QStringLiteral("BB1"), EntityType::Line, &view);
  if (!sheet.isValid()) return false;
  // The lines and text points are added as one batch; the styling below waits for its commit, so a
  // failed commit returns before it.
  mapengine::MapLibrary::Batch batch(*context.library);
  for (const auto& [from, to] : drawing.lines) sheet.addLine({from, to});
  QMap<QString, mapengine::AnnotationStyle> styles = sheetStyles(printing);
  // A style name missing from the map would gain a default style here, as QMap's operator[]
  // inserts it.
  for (const SheetText& text : drawing.texts)
    if (const qint64 point = sheet.addPoint(text.at).first()) styles[text.style].texts.insert(point, text.text);
  if (batch.commit() != mapengine::MapError::None) return false;
  const bool configured = configure(view, sheet.name(), [&](mapengine::LayerConfig& config) {
    config.style.lineColour = kSheetBlue;
    config.style.showFill = false;
    config.style.symbolSize = 0;  // the texts' anchor points are not drawn
    config.minScale = 0;
    config.maxScale = 1e9;
    config.annotations = styles;
  });
  // The area and its corner numbers are drawn over the grid (position 0 is drawn last).
  mapengine::CompoundMap& configs = view.layerConfigs();
  // The area moves first and Note second, so Note ends at 0 and the area at 1, numbers above the
  // boundary. From BB1 0, Note 1, area 2 the order becomes Note, area, BB1. A layer missing from
  // the map (negative position) or already at 0 is left alone.
  for (const QString& layer : {kAreaLayer, kNoteLayer})
    if (const int at = configs.position(layer); at > 0) configs.move(at, 0);
  return configured;
}

}  // namespace mapprint
