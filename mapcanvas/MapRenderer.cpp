#include "mapcanvas/MapRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <numeric>

namespace mapcanvas {

using mapengine::EntityType;

namespace {

// A layer with fewer visible figures than this is drawn on the calling thread.
constexpr size_t kParallelFrom = 6000;
// Horizontal bands per thread: more bands than threads even out clusters of figures.
constexpr int kBandsPerThread = 4;

struct LayerDraw {
  const SceneLayer& layer;
  const ViewTransform& view;
  double resolution;
  const std::atomic<bool>* cancel;
  double textScale = 1;
  double minTextMm = 0;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  /// A point symbol's radius in device pixels.
  double symbolRadius() const { return std::max(1.0, layer.config.style.symbolSize / 25.4 * resolution / 2); }
  /// How far a text keeps off its point: the point's symbol, when one is drawn, and half a millimetre.
  double clearance(const CachedFigure& f) const {
    const bool symbol = f.type == EntityType::Point && layer.config.style.symbolSize > 0;
    return (symbol ? symbolRadius() : 0) + 0.5 / 25.4 * resolution;
  }
  /// How far the drawing of a line or area, and of a point, reaches beyond its box, in device
  /// pixels (pen or symbol, and a pixel of antialiasing).
  std::pair<double, double> reach() const {
    const double pen = MapRenderer::pen(layer.config.style, resolution).widthF() / 2;
    return {pen + 1, std::max(pen, symbolRadius()) + 1};
  }

  /// A figure below a pixel both ways (drawn as a dot).
  bool tiny(const CachedFigure& f) const {
    return f.type != EntityType::Point && f.box.width() < view.unitsPerPixel && f.box.height() < view.unitsPerPixel;
  }

  /// The ring's window points into the reused polygon (no allocation per figure once it is large).
  void ring(QPolygonF& polygon, const LayerFigures& figures, int firstPoint, int size) const {
    polygon.resize(size);
    const QPointF* pts = figures.points().data() + firstPoint;
    // toWindow with the division taken out of the loop, written through the list's data once (no
    // detach check per point).
    const double k = 1 / view.unitsPerPixel;
    const double x0 = view.size.width() / 2.0 - view.centre.x * k, y0 = view.size.height() / 2.0 + view.centre.y * k;
    QPointF* out = polygon.data();
    for (int i = 0; i < size; ++i) out[i] = QPointF(x0 + pts[i].x() * k, y0 - pts[i].y() * k);
  }

  void figure(QPainter& painter, QPolygonF& polygon, const LayerFigures& figures, const CachedFigure& f) const {
    const std::vector<int>& rings = figures.ringSizes();
    if (f.type == EntityType::Point) {
      if (layer.config.style.symbolSize <= 0) return;  // anchors of texts only
      const QPointF& p = figures.points()[size_t(f.firstPoint)];
      const double r = symbolRadius();
      painter.drawEllipse(view.toWindow({p.x(), p.y()}), r, r);
      return;
    }
    if (f.type == EntityType::Line || f.ringCount == 1) {
      ring(polygon, figures, f.firstPoint, rings[size_t(f.firstRing)]);
      if (f.type == EntityType::Line)
        painter.drawPolyline(polygon);
      else
        painter.drawPolygon(polygon);
      return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    int first = f.firstPoint;
    for (int r = 0; r < f.ringCount; ++r) {
      const int size = rings[size_t(f.firstRing + r)];
      ring(polygon, figures, first, size);
      path.addPolygon(polygon);
      path.closeSubpath();
      first += size;
    }
    painter.drawPath(path);
  }

  /// Splits the visible figures into those below a pixel (their window points) and the others.
  void split(const std::vector<int>& visible, std::vector<QPointF>& dots, std::vector<int>& shapes) const {
    const LayerFigures& figures = *layer.figures;
    for (int index : visible) {
      const CachedFigure& f = figures.figures()[size_t(index)];
      if (tiny(f))
        dots.push_back(view.toWindow({f.box.center().x(), f.box.center().y()}));
      else
        shapes.push_back(index);
    }
  }

  void drawDots(QPainter& painter, const std::vector<QPointF>& dots) const {
    if (dots.empty()) return;
    const mapengine::DrawingStyle& style = layer.config.style;
    painter.setPen(QPen(style.showOutline || !style.showFill ? style.lineColour : style.fillColour, 1));
    painter.drawPoints(dots.data(), int(dots.size()));
  }

  void setStyle(QPainter& painter) const {
    painter.setPen(MapRenderer::pen(layer.config.style, resolution));
    painter.setBrush(MapRenderer::brush(layer.config.style));
  }

  /// Draws the listed figures whole, in order.
  void shapes(QPainter& painter, const std::vector<int>& indexes) const {
    const LayerFigures& figures = *layer.figures;
    setStyle(painter);
    QPolygonF polygon;
    for (size_t i = 0; i < indexes.size(); ++i) {
      if ((i & 1023) == 0 && cancelled()) return;
      figure(painter, polygon, figures, figures.figures()[size_t(indexes[i])]);
    }
  }

  /// Draws figures into the rows [top, bottom) of the image, straight into those rows: the rows
  /// are this call's own, so that bands can be drawn at once.
  void band(QImage& target, int top, int bottom, const std::vector<int>& indexes, bool antialias) const {
    uchar* rows = const_cast<uchar*>(target.constBits()) + qsizetype(top) * target.bytesPerLine();
    QImage image(rows, target.width(), bottom - top, target.bytesPerLine(), target.format());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.translate(0, -top);
    shapes(painter, indexes);
  }

  void annotations(QPainter& painter) const {
    const LayerFigures& figures = *layer.figures;
    for (const mapengine::AnnotationStyle& annotation : layer.config.annotations) {
      if (!annotation.enabled) continue;
      QFont font(annotation.fontName);
      const double mm = std::max(annotation.size1 * textScale, minTextMm);
      font.setPixelSize(std::max(1, int(mm / 25.4 * resolution)));
      painter.setFont(font);
      painter.setPen(annotation.colour);
      const QFontMetricsF metrics(font, painter.device());
      for (auto it = annotation.texts.cbegin(); it != annotation.texts.cend(); ++it) {
        const CachedFigure* f = figures.find(it.key());
        if (!f) continue;
        const QPointF at = view.toWindow({f->box.center().x(), f->box.center().y()});
        painter.drawText(at + MapRenderer::textOffset(annotation.placement, metrics.horizontalAdvance(it.value()),
                                                      metrics.ascent(), metrics.descent(), clearance(*f)),
                         it.value());
      }
    }
  }
};

/// Rows [top, bottom) of an image and the figures meeting them, in the layer's order.
struct Band {
  int top = 0;
  int bottom = 0;
  std::vector<int> figures;
};

std::vector<int> allFigures(const LayerFigures& figures) {
  std::vector<int> all(figures.figures().size());
  std::iota(all.begin(), all.end(), 0);
  return all;
}

QTransform displayToWindow(const ViewTransform& view) {
  const double k = 1 / view.unitsPerPixel;
  return QTransform(k, 0, 0, -k, view.size.width() / 2.0 - view.centre.x * k,
                    view.size.height() / 2.0 + view.centre.y * k);
}

void drawImageLayer(QPainter& painter, const SceneLayer& layer, const ViewTransform& view) {
  if (layer.image.isNull()) return;
  painter.save();
  painter.setTransform(layer.imageToDisplay * displayToWindow(view), true);
  painter.drawImage(QPointF(0, 0), layer.image);
  painter.restore();
}

/// The painter's image when threads may draw into its rows themselves: a plain 32-bit image whose
/// pixels are the painter's, with no transform, clip or blending mode of the caller in the way.
QImage* bandTarget(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  const bool plain = format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32 ||
                     format == QImage::Format_ARGB32;
  if (!plain || !painter.deviceTransform().isIdentity() || painter.hasClipping() ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
    return nullptr;
  return image;
}

void drawFigureLayer(QPainter& painter, const SceneLayer& layer, const MapRenderView& scene, double resolution,
                     const std::atomic<bool>* cancel) {
  const ViewTransform& view = scene.transform;
  const mapengine::MapRect visibleRect = view.visibleRect();
  // Half a symbol's width of slack so that points at the edge still show.
  const double slack = view.unitsPerPixel * (layer.config.style.symbolSize / 25.4 * resolution + 2);
  const QRectF rect(QPointF(visibleRect.minX - slack, visibleRect.minY - slack),
                    QPointF(visibleRect.maxX + slack, visibleRect.maxY + slack));
  // A view holding the whole layer needs no search.
  const std::vector<int> visible =
      rect.contains(layer.figures->bounds()) ? allFigures(*layer.figures) : layer.figures->query(rect);
  const LayerDraw draw{layer, view, resolution, cancel, scene.textScale, scene.minTextMm};
  std::vector<QPointF> dots;
  std::vector<int> shapes;
  draw.split(visible, dots, shapes);
  draw.drawDots(painter, dots);
  const int threads = std::max(1, QThread::idealThreadCount());
  QImage* target = shapes.size() < kParallelFrom || threads == 1 ? nullptr : bandTarget(painter);
  if (!target) {
    draw.shapes(painter, shapes);
  } else {
    // Each band draws into its own rows of the image; no band overlaps another, so they need no
    // images of their own nor compositing, and every pixel sees the figures in the layer's order.
    const int height = target->height();
    const int count = std::min(height, threads * kBandsPerThread);
    const auto [figureReach, pointReach] = draw.reach();
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) bands[size_t(i)] = {height * i / count, height * (i + 1) / count, {}};
    for (int index : shapes) {
      const CachedFigure& f = layer.figures->figures()[size_t(index)];
      const double margin = f.type == EntityType::Point ? pointReach : figureReach;
      const double top = view.toWindow({0, f.box.bottom()}).y() - margin;
      const double bottom = view.toWindow({0, f.box.top()}).y() + margin;
      const int first = std::clamp(int(top * count / height), 0, count - 1);
      // A band begins at a whole row below its exact share, hence the extra row.
      const int last = std::clamp(int((bottom + 1) * count / height), 0, count - 1);
      for (int i = first; i <= last; ++i) bands[size_t(i)].figures.push_back(index);
    }
    const bool antialias = painter.testRenderHint(QPainter::Antialiasing);
    QtConcurrent::blockingMap(bands, [&](const Band& band) {
      if (!draw.cancelled()) draw.band(*target, band.top, band.bottom, band.figures, antialias);
    });
  }
  if (!layer.config.annotations.isEmpty()) draw.annotations(painter);
}

}  // namespace

QPointF MapRenderer::textOffset(int placement, double width, double ascent, double descent, double clearance) {
  switch (placement) {
    case 1:  // centred, standing on the point
      return {-width / 2, 0};
    case 5:  // centred below
      return {-width / 2, ascent};
    case 6:  // from the point rightwards, below
      return {0, ascent};
    case 7:  // from the point rightwards, centred on it
      return {0, (ascent - descent) / 2};
    case 8:  // centred on the point
      return {-width / 2, (ascent - descent) / 2};
    case 9:  // up and to the right, the whole text clear of the point's symbol
      return {clearance, -clearance - descent};
    default:  // 0: from the point rightwards, standing on it
      return {0, 0};
  }
}

bool MapRenderer::inScaleRange(const mapengine::LayerConfig& config, double scale) {
  return config.minScale <= scale && scale <= config.maxScale;
}

QPen MapRenderer::pen(const mapengine::DrawingStyle& style, double resolution) {
  if (!style.showOutline) return Qt::NoPen;
  QPen pen(style.lineColour, std::max(0.0, style.lineWidth) * resolution / 96);
  pen.setCosmetic(false);
  return pen;
}

QBrush MapRenderer::brush(const mapengine::DrawingStyle& style) {
  if (!style.showFill || style.fillStyle <= 0) return Qt::NoBrush;
  static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::CrossPattern,
                                            Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern};
  const Qt::BrushStyle pattern = style.fillStyle == 1 ? Qt::SolidPattern : kHatches[(style.fillStyle - 2) % 6];
  return QBrush(style.fillColour, pattern);
}

void MapRenderer::render(QPainter& painter, const MapRenderView& view, double resolution,
                         const std::atomic<bool>* cancel) {
  for (const SceneLayer& layer : view.layers) {
    if (cancel && cancel->load()) return;
    if (!layer.config.visible || !inScaleRange(layer.config, view.scale)) continue;
    if (layer.config.image)
      drawImageLayer(painter, layer, view.transform);
    else if (layer.figures)
      drawFigureLayer(painter, layer, view, resolution, cancel);
  }
}

}  // namespace mapcanvas
