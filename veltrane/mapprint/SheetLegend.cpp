/*
 * Builds the legend drawing from the preview map's layers and puts list numbers on one of those
 * layers. sources() reads the configurations, plan() turns them into positions without touching
 * the library, and Make_Legend() creates the working layers, draws the sample figures and attaches
 * the texts. openSampleMap() must have succeeded on the legend map before that. Texts are tied to
 * figures by object id, so a figure has to be added before its text can be stored.
 */
#include "veltrane/mapprint/SheetLegend.h"

#include "common/core/runtime/VbNumbers.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"

#include <algorithm>
#include <cmath>

namespace mapprint {

using mapengine::EntityType;
using mapengine::MapPoint;

namespace {

constexpr double kSampleScale = 500000;
const QString kLegendClass = QStringLiteral("LegendAnno");
const QString kSubjectClass = QStringLiteral("SubjectAnno");

// The prefix keeps the working layer apart from the preview layer it stands for. makeLayer deletes
// by name, so using the bare name would delete the real layer.
QString sampleName(const QString& layer) {
  return QStringLiteral("Leg") + layer;
}

// Deletes any library layer of the name and makes it anew, empty, in memory.
mapengine::MapLayer makeLayer(mapengine::MapLibrary& library, const QString& name, EntityType kind) {
  library.deleteLayer(name);
  // A refused creation comes back as an invalid layer, which callers must test with isValid().
  if (library.createLayer(name, kind, kSampleScale, mapengine::LayerStorage::Memory) != mapengine::MapError::None)
    return {};
  return library.layer(name);
}

// Figures are centred on the entry's line. An area at y = 2000 spans 1700 to 2300 and the next one
// starts at 2700, so neighbours stay 400 apart. Other kinds draw nothing but count as success, so
// their entry still gets its label.
bool addSample(mapengine::MapLayer& layer, const LegendEntry& entry) {
  const double y = entry.y;
  switch (entry.kind) {
    case EntityType::Point:
      return layer.addPoint({1000, y}).ok();
    case EntityType::Line:
      return layer.addLine({{500, y}, {1500, y}}).ok();
    case EntityType::Area:
      return layer
          .addFigure(mapengine::Figure::area({{500, y - 300}, {1500, y - 300}, {1500, y + 300}, {500, y + 300}}))
          .ok();
    default:
      return true;
  }
}

// Adds a layer's configuration to the legend map (anew), styled as given.
bool showLayer(mapengine::CompoundMap& legend, const QString& name, const mapengine::DrawingStyle& style,
               const QMap<QString, mapengine::AnnotationStyle>& annotations = {}) {
  legend.remove(name);
  if (!legend.create(name)) return false;
  std::optional<mapengine::LayerConfig> config = legend.config(name);
  if (!config) return false;
  config->style = style;
  config->annotations = annotations;
  // The edits above were made on the fetched configuration; update() hands them back to the map.
  return legend.update(*config);
}

}  // namespace

mapengine::AnnotationStyle SheetLegend::textStyle(const QString& font, double height, double width,
                                                  const QColor& colour, int placement) {
  mapengine::AnnotationStyle style;
  style.fontName = font;
  style.size1 = height;
  style.size2 = width;
  style.colour = colour;
  style.placement = placement;
  return style;
}

mapengine::AnnotationStyle SheetLegend::legendStyle() {
  return textStyle(QStringLiteral("Times New Roman"), 2.4, 1.6, QColor(0, 0, 0), 7);
}

mapengine::AnnotationStyle SheetLegend::subjectStyle() {
  return textStyle(QStringLiteral("Times New Roman"), 3.6, 2.4, QColor(255, 0, 0), 8);
}

LegendPlan SheetLegend::plan(const std::vector<LegendSource>& preview) {
  LegendPlan plan;
  // The limit applies before layers are passed over, so hidden or image layers among the first 31
  // use up places.
  const int count = std::min(int(preview.size()), kMaxLayers);
  int n = 0;
  // Walking backwards puts position 0 at the top of the legend. For a shown, b not shown and c
  // shown, c gets y = 1000 and a gets 2000, while b gets no entry and leaves no gap. The title
  // anchor is then at 3500.
  for (int i = count - 1; i >= 0; --i) {
    const LegendSource& layer = preview[size_t(i)];
    if (!layer.inLibrary || layer.hidden) continue;
    plan.sampleLayers.push_back({layer.name, layer.kind});
    if (!layer.shown) continue;
    ++n;
    plan.entries.push_back({layer.name, layer.kind, n * 1000.0, layer.text, layer.style});
  }
  const double top = (n + 1) * 1000.0;
  plan.titleAt = {1500, top + 500};
  plan.view = {4000.0 - 32 * (kMaxLayers - n), 0, 5000, top + 500 + 1500, false};
  return plan;
}

std::vector<LegendSource> SheetLegend::sources(const mapengine::MapLibrary& library,
                                               const mapengine::CompoundMap& preview) {
  std::vector<LegendSource> layers;
  for (int i = 0; i < preview.count(); ++i) {
    const std::optional<mapengine::LayerConfig> config = preview.at(i);
    if (!config) continue;
    LegendSource source{config->name, config->visible, false, false, EntityType::None, {}, config->style};
    // Image layers are not looked up, even if a library layer has the same name. They stay in the
    // result with inLibrary false, which keeps the positions plan() counts.
    const mapengine::MapLayer layer = config->image ? mapengine::MapLayer() : library.layer(config->name);
    if (layer.isValid()) {
      source.inLibrary = true;
      source.hidden = layer.legendHidden();
      source.kind = layer.kind();
      source.text = layer.title();
    }
    layers.push_back(source);
  }
  return layers;
}

bool SheetLegend::openSampleMap(mapengine::MapLibrary& library, mapengine::CompoundMap& legend) {
  // The creation result is not tested here; if the map could not be made, the outcome shows in
  // open() below.
  if (!library.compoundMapNames().contains(kMapName, Qt::CaseInsensitive))
    library.createCompoundMap(kMapName, mapengine::LayerStorage::Memory);
  return legend.attach(library.handle()) && legend.open(kMapName);
}

std::optional<mapengine::MapRect> SheetLegend::Make_Legend(mapengine::MapLibrary& library,
                                                           const mapengine::CompoundMap& preview,
                                                           mapengine::CompoundMap& legend) {
  mapengine::MapLayer labels = makeLayer(library, kLabelLayer, EntityType::Point);
  if (!labels.isValid()) return std::nullopt;
  const LegendPlan plan = SheetLegend::plan(sources(library, preview));
  bool ok = true;
  for (const auto& [name, kind] : plan.sampleLayers) {
    // The old configuration leaves the legend map before its layer is deleted and remade. Layers
    // without an entry go through this too, so a figure from an earlier build does not linger.
    legend.remove(sampleName(name));
    // The call stands before "&& ok" so that the remaining layers are still made after one has
    // failed.
    ok = makeLayer(library, sampleName(name), kind).isValid() && ok;
  }
  mapengine::AnnotationStyle texts = legendStyle();
  for (const LegendEntry& entry : plan.entries) {
    mapengine::MapLayer sample = library.layer(sampleName(entry.layer));
    ok = sample.isValid() && showLayer(legend, sample.name(), entry.style) && addSample(sample, entry) && ok;
    // The point's id is the key of its label text; 0 counts as a failure.
    const qint64 anchor = labels.addPoint({2000, entry.y}).first();
    ok = anchor && ok;
    texts.texts.insert(anchor, entry.text);
  }
  const qint64 title = labels.addPoint(plan.titleAt).first();
  texts.texts.insert(title, kTitle);
  // The label layer's anchors are not drawn, only their texts.
  mapengine::DrawingStyle anchors;
  anchors.showOutline = false;
  anchors.showFill = false;
  ok = title && showLayer(legend, kLabelLayer, anchors, {{kLegendClass, texts}}) && ok;
  if (!ok) return std::nullopt;
  return plan.view;
}

bool SheetLegend::Make_SubjectAnno(mapengine::CompoundMap& preview, const QString& layer,
                                   const QList<QPair<QString, QString>>& rows) {
  std::optional<mapengine::LayerConfig> config = preview.config(layer);
  if (!config) return false;
  mapengine::AnnotationStyle numbers = subjectStyle();
  // Rows go in from last to first, so where two rows share an OID the upper one is written last.
  // With (1, "57") and (4, "57"), 4 is written first and 1 after it. Empty rows leave the class
  // without texts.
  for (qsizetype i = rows.size() - 1; i >= 0; --i)
    numbers.texts.insert(qint64(std::llround(vb::val(rows[i].second))), rows[i].first);
  config->annotations.insert(kSubjectClass, numbers);
  return preview.update(*config);
}

}  // namespace mapprint
