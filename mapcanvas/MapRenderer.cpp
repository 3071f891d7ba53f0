#include "mapcanvas/MapRenderer.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace mapcanvas {

using mapengine::EntityType;

namespace {

// A layer with fewer visible figures than this is drawn on the calling thread.
constexpr size_t kParallelFrom = 6000;

struct LayerDraw {
  const SceneLayer& layer;
  const ViewTransform& view;
  double resolution;
  const std::atomic<bool>* cancel;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  QPolygonF ring(const LayerFigures& figures, int firstPoint, int size) const {
    QPolygonF polygon;
    polygon.reserve(size);
    const std::vector<QPointF>& pts = figures.points();
    for (int i = 0; i < size; ++i) {
      const QPointF& p = pts[size_t(firstPoint + i)];
      polygon.append(view.toWindow({p.x(), p.y()}));
    }
    return polygon;
  }

  void figure(QPainter& painter, const LayerFigures& figures, const CachedFigure& f) const {
    const std::vector<int>& rings = figures.ringSizes();
    if (f.type == EntityType::Point) {
      const QPointF at =
          view.toWindow({figures.points()[size_t(f.firstPoint)].x(), figures.points()[size_t(f.firstPoint)].y()});
      const double r = std::max(1.0, layer.config.style.symbolSize / 25.4 * resolution / 2);
      painter.drawEllipse(at, r, r);
      return;
    }
    if (f.type == EntityType::Line) {
      painter.drawPolyline(ring(figures, f.firstPoint, rings[size_t(f.firstRing)]));
      return;
    }
    if (f.ringCount == 1) {
      painter.drawPolygon(ring(figures, f.firstPoint, rings[size_t(f.firstRing)]));
      return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    int first = f.firstPoint;
    for (int r = 0; r < f.ringCount; ++r) {
      const int size = rings[size_t(f.firstRing + r)];
      path.addPolygon(ring(figures, first, size));
      path.closeSubpath();
      first += size;
    }
    painter.drawPath(path);
  }

  /// Splits the visible figures into those below a pixel (their window points) and the others.
  void split(const std::vector<int>& visible, std::vector<QPointF>& dots, std::vector<int>& shapes) const {
    const LayerFigures& figures = *layer.figures;
    const double tiny = view.unitsPerPixel;
    for (int index : visible) {
      const CachedFigure& f = figures.figures()[size_t(index)];
      if (f.type != EntityType::Point && f.box.width() < tiny && f.box.height() < tiny)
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

  /// Draws the figures [from, to) of a list whole.
  void part(QPainter& painter, const std::vector<int>& shapes, size_t from, size_t to) const {
    const LayerFigures& figures = *layer.figures;
    painter.setPen(MapRenderer::pen(layer.config.style, resolution));
    painter.setBrush(MapRenderer::brush(layer.config.style));
    for (size_t i = from; i < to; ++i) {
      if ((i & 1023) == 0 && cancelled()) return;
      figure(painter, figures, figures.figures()[size_t(shapes[i])]);
    }
  }

  void annotations(QPainter& painter) const {
    const LayerFigures& figures = *layer.figures;
    for (const mapengine::AnnotationStyle& annotation : layer.config.annotations) {
      if (!annotation.enabled) continue;
      QFont font(annotation.fontName);
      font.setPixelSize(std::max(1, int(std::max(annotation.size1, 2.5) / 25.4 * resolution)));
      painter.setFont(font);
      painter.setPen(annotation.colour);
      for (auto it = annotation.texts.cbegin(); it != annotation.texts.cend(); ++it) {
        const CachedFigure* f = figures.find(it.key());
        if (!f) continue;
        painter.drawText(view.toWindow({f->box.center().x(), f->box.center().y()}), it.value());
      }
    }
  }
};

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

void drawFigureLayer(QPainter& painter, const SceneLayer& layer, const ViewTransform& view, double resolution,
                     const std::atomic<bool>* cancel) {
  const mapengine::MapRect visibleRect = view.visibleRect();
  // Half a symbol's width of slack so that points at the edge still show.
  const double slack = view.unitsPerPixel * (layer.config.style.symbolSize / 25.4 * resolution + 2);
  const QRectF rect(QPointF(visibleRect.minX - slack, visibleRect.minY - slack),
                    QPointF(visibleRect.maxX + slack, visibleRect.maxY + slack));
  const std::vector<int> visible = layer.figures->query(rect);
  const LayerDraw draw{layer, view, resolution, cancel};
  std::vector<QPointF> dots;
  std::vector<int> shapes;
  draw.split(visible, dots, shapes);
  draw.drawDots(painter, dots);
  const bool raster = painter.device() && painter.device()->devType() == QInternal::Image;
  const int threads = std::max(1, QThread::idealThreadCount());
  if (!raster || shapes.size() < kParallelFrom || threads == 1) {
    draw.part(painter, shapes, 0, shapes.size());
  } else {
    std::vector<std::pair<size_t, size_t>> parts;
    const size_t step = (shapes.size() + size_t(threads) - 1) / size_t(threads);
    for (size_t from = 0; from < shapes.size(); from += step)
      parts.emplace_back(from, std::min(shapes.size(), from + step));
    const QSize size = view.size;
    const bool antialias = painter.testRenderHint(QPainter::Antialiasing);
    const std::vector<QImage> images =
        QtConcurrent::blockingMapped<std::vector<QImage>>(parts, [&](const std::pair<size_t, size_t>& part) {
          QImage image(size, QImage::Format_ARGB32_Premultiplied);
          image.fill(Qt::transparent);
          QPainter partPainter(&image);
          partPainter.setRenderHint(QPainter::Antialiasing, antialias);
          draw.part(partPainter, shapes, part.first, part.second);
          return image;
        });
    for (const QImage& image : images) painter.drawImage(QPoint(0, 0), image);
  }
  if (!layer.config.annotations.isEmpty()) draw.annotations(painter);
}

}  // namespace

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
      drawFigureLayer(painter, layer, view.transform, resolution, cancel);
  }
}

}  // namespace mapcanvas
