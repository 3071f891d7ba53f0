/*
 * Converts layer settings to JSON and back, one toJson() and fromJson() pair per type. LayerConfig
 * nests the drawing style, the annotations by key and the image projection, and leaves each part
 * to that type's own pair. Reading never fails: a missing or mistyped value falls back to a
 * default, so the key names on both sides must stay the same or a setting is silently lost.
 */
#include "mapengine/LayerConfig.h"

#include <QJsonArray>

namespace mapengine {

namespace {

// Gives #rrggbb without the alpha, so a half-transparent (255, 128, 0) is stored as #ff8000 and
// comes back opaque.
QString colourText(const QColor& colour) {
  return colour.name(QColor::HexRgb);
}

// A missing value, one that is not a string or an unknown colour name makes an invalid QColor, and
// the fallback is taken.
QColor colourOf(const QJsonValue& value, const QColor& fallback) {
  const QColor colour(value.toString());
  return colour.isValid() ? colour : fallback;
}

}  // namespace

QJsonObject DrawingStyle::toJson() const {
  return {{"styleCode", styleCode},   {"lineColour", colourText(lineColour)},
          {"lineWidth", lineWidth},   {"fillColour", colourText(fillColour)},
          {"fillStyle", fillStyle},   {"symbol", symbol},
          {"symbolSize", symbolSize}, {"showOutline", showOutline},
          {"showFill", showFill}};
}

DrawingStyle DrawingStyle::fromJson(const QJsonObject& json) {
  // A fresh style supplies the fallbacks, so an absent key keeps the default of its member.
  // toInt() also falls back for a fraction such as 2.5.
  DrawingStyle style;
  style.styleCode = json.value("styleCode").toInt(style.styleCode);
  style.lineColour = colourOf(json.value("lineColour"), style.lineColour);
  style.lineWidth = json.value("lineWidth").toDouble(style.lineWidth);
  style.fillColour = colourOf(json.value("fillColour"), style.fillColour);
  style.fillStyle = json.value("fillStyle").toInt(style.fillStyle);
  style.symbol = json.value("symbol").toInt(style.symbol);
  style.symbolSize = json.value("symbolSize").toDouble(style.symbolSize);
  style.showOutline = json.value("showOutline").toBool(style.showOutline);
  style.showFill = json.value("showFill").toBool(style.showFill);
  return style;
}

QJsonObject AnnotationStyle::toJson() const {
  QJsonObject textsJson;
  // JSON keys are text, so the numeric keys are written as decimal strings and parsed again in
  // fromJson().
  for (auto it = texts.begin(); it != texts.end(); ++it) textsJson.insert(QString::number(it.key()), it.value());
  return {{"fontName", fontName},   {"size1", size1},     {"size2", size2},    {"colour", colourText(colour)},
          {"placement", placement}, {"enabled", enabled}, {"texts", textsJson}};
}

AnnotationStyle AnnotationStyle::fromJson(const QJsonObject& json) {
  AnnotationStyle style;
  // Unlike in DrawingStyle, absent text and numbers become empty or 0 here instead of the member's
  // default; only the colour keeps its own.
  style.fontName = json.value("fontName").toString();
  style.size1 = json.value("size1").toDouble();
  style.size2 = json.value("size2").toDouble();
  style.colour = colourOf(json.value("colour"), style.colour);
  style.placement = json.value("placement").toInt();
  style.enabled = json.value("enabled").toBool(true);
  const QJsonObject textsJson = json.value("texts").toObject();
  for (auto it = textsJson.begin(); it != textsJson.end(); ++it)
    style.texts.insert(it.key().toLongLong(), it.value().toString());
  return style;
}

QJsonObject LayerConfig::toJson() const {
  QJsonObject annotationsJson;
  for (auto it = annotations.begin(); it != annotations.end(); ++it)
    annotationsJson.insert(it.key(), it.value().toJson());
  QJsonArray transform;
  for (double value : geoTransform) transform.append(value);
  return {{"name", name},
          {"visible", visible},
          {"usable", usable},
          {"minScale", minScale},
          {"maxScale", maxScale},
          {"style", style.toJson()},
          {"annotations", annotationsJson},
          {"image", image},
          {"imagePath", imagePath},
          {"sourcePath", sourcePath},
          {"projection", projection.toJson()},
          {"geoTransform", transform}};
}

LayerConfig LayerConfig::fromJson(const QJsonObject& json) {
  LayerConfig config;
  config.name = json.value("name").toString();
  config.visible = json.value("visible").toBool(true);
  config.usable = json.value("usable").toBool(true);
  config.minScale = json.value("minScale").toDouble(config.minScale);
  config.maxScale = json.value("maxScale").toDouble(config.maxScale);
  config.style = DrawingStyle::fromJson(json.value("style").toObject());
  const QJsonObject annotationsJson = json.value("annotations").toObject();
  for (auto it = annotationsJson.begin(); it != annotationsJson.end(); ++it)
    config.annotations.insert(it.key(), AnnotationStyle::fromJson(it.value().toObject()));
  config.image = json.value("image").toBool(false);
  config.imagePath = json.value("imagePath").toString();
  // Without a source path the image path stands in, so imagePath has to be read first.
  config.sourcePath = json.value("sourcePath").toString(config.imagePath);
  config.projection = ImageProjection::fromJson(json.value("projection").toObject());
  const QJsonArray transform = json.value("geoTransform").toArray();
  // Only a full set of six is taken, in the order t[0] to t[5]; any other length leaves the
  // default transform whole instead of half replaced.
  if (transform.size() == 6)
    for (int i = 0; i < 6; ++i) config.geoTransform[size_t(i)] = transform[i].toDouble();
  return config;
}

}  // namespace mapengine
