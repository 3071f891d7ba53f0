#pragma once
// The legend sample of a map sheet and the list numbers on the preview map.
//
// The legend is a small drawing in its own coordinates: entry k (1 from the bottom) lies on the line
// y = k × 1000 with its sample figure about x = 1000 and its label anchored at x = 2000; the title
// "图  例" is anchored 1500 above the top entry, at x = 1500. The sample layers ("Leg" + the preview
// layer's name) and the label layer AnnoPointLayer are working layers in memory, drawn by the
// compound map legendsample (also in memory), and made anew by every build.

#include "mapengine/LayerConfig.h"
#include "mapengine/MapTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mapengine {
class CompoundMap;
class MapLibrary;
}  // namespace mapengine

namespace mapprint {

/// One layer configuration of the preview map, as the legend reads it.
struct LegendSource {
  QString name;
  bool shown = false;
  bool inLibrary = false;  // a library layer of that name exists (image layers have none)
  bool hidden = false;     // the library layer is kept out of legends
  mapengine::EntityType kind = mapengine::EntityType::None;
  QString text;  // the library layer's title, the entry's label
  mapengine::DrawingStyle style;
};

struct LegendEntry {
  QString layer;  // the preview layer's name; its sample layer is "Leg" + layer
  mapengine::EntityType kind = mapengine::EntityType::None;
  double y = 0;
  QString text;
  mapengine::DrawingStyle style;
};

struct LegendPlan {
  std::vector<QPair<QString, mapengine::EntityType>> sampleLayers;  // preview layers whose sample layer is made anew
  std::vector<LegendEntry> entries;                                 // bottom up
  mapengine::MapPoint titleAt;
  mapengine::MapRect view;  // the legend sample's view
};

class SheetLegend {
 public:
  static constexpr int kMaxLayers = 31;
  static inline const QString kMapName = QStringLiteral("legendsample");
  static inline const QString kLabelLayer = QStringLiteral("AnnoPointLayer");
  static inline const QString kTitle = QStringLiteral("图  例");

  /// The legend of the preview map's configurations (position 0 first, as the map lists them): only
  /// the first 31 count, taken from the last up; a layer without a library layer or kept out of
  /// legends is passed over; a layer not shown gets a sample layer but no entry.
  static LegendPlan plan(const std::vector<LegendSource>& preview);
  /// The preview map's configurations as plan() reads them.
  static std::vector<LegendSource> sources(const mapengine::MapLibrary& library, const mapengine::CompoundMap& preview);

  /// Opens `legend` on the compound map legendsample of the library, made in memory when missing.
  static bool openSampleMap(mapengine::MapLibrary& library, mapengine::CompoundMap& legend);
  /// Builds the legend of the preview map into `legend` (opened by openSampleMap). Returns the view
  /// to show; nullopt when the library refused a layer or a figure (what was built stays).
  static std::optional<mapengine::MapRect> Make_Legend(mapengine::MapLibrary& library,
                                                       const mapengine::CompoundMap& preview,
                                                       mapengine::CompoundMap& legend);

  /// Writes the list's numbers (rows: number, OID as text) on the listed figures, in the class
  /// SubjectAnno of that layer's configuration in the preview map (replacing the class). An empty or
  /// unreadable OID gives 0 (no figure). False when the map has no configuration of that layer.
  static bool Make_SubjectAnno(mapengine::CompoundMap& preview, const QString& layer,
                               const QList<QPair<QString, QString>>& rows);

  /// An annotation class: font, character height and width (mm), colour and placement code (see
  /// MapRenderer::textOffset).
  static mapengine::AnnotationStyle textStyle(const QString& font, double height, double width, const QColor& colour,
                                              int placement);
  /// The two annotation classes: the legend's labels and the list numbers.
  static mapengine::AnnotationStyle legendStyle();
  static mapengine::AnnotationStyle subjectStyle();
};

}  // namespace mapprint
