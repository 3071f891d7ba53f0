#include "mapcanvas/MapRenderer.h"

#include "common/core/runtime/OnCores.h"
#include "mapcanvas/Prefetch.h"
#include "mapcanvas/ProcessorBuild.h"
#include "mapcanvas/SmallAreaRaster.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace mapcanvas {

using mapengine::EntityType;

namespace {

// A layer with fewer visible figures than this is drawn on the calling thread.
constexpr size_t kParallelFrom = 6000;
// Horizontal bands per thread: more bands than threads even out clusters of figures.
constexpr int kBandsPerThread = 4;
// In a crowded view, areas below this many pixels both ways are drawn as blots (see blot()).
constexpr double kBlotPixels = 2;
// Blots are grouped by their top row in runs of this many rows: few enough groups that sorting the
// blots into them writes a few streams, not one per row of the image.
constexpr int kBlotRows = 8;
// How far a blot reaches beyond the figure's box, in pen widths: the outline's ink, which mostly
// covers the figure's inside at this size, spread over the blot.
constexpr double kBlotReach = 0.5;

/// Areas of a pixel or two drawn as blots of one colour, by their top row (in groups of
/// kBlotRows rows) so that a band of rows finds its own and the image is walked from the top down.
/// One colour blended over and over gives the same pixels (to a level) in any order, so the blots
/// need not keep the layer's.
struct Blots {
  struct Box {  // window coordinates, to a ten-thousandth of a pixel
    float left, top, right, bottom;
  };
  QRgb colour = 0;
  std::vector<Box> boxes;          // by group of top rows
  std::vector<size_t> groupStart;  // per group of rows of the image: the first of boxes; last: the count
  int tallest = 0;                 // rows the tallest blot reaches over
};

/// Blends a colour (premultiplied) over the pixels of a box of window coordinates within the rows
/// [top, bottom), each pixel by the share of its square the box covers.
MRR_INLINED_INTO_BOTH_BUILDS void blot(const SmallAreaRaster::Target& target, const Blots::Box& box, QRgb colour,
                                       int top, int bottom) {
  const int left = std::max(0, int(std::floor(box.left)));
  const int right = std::min(target.width, int(std::ceil(box.right)));
  top = std::max(top, int(std::floor(box.top)));
  bottom = std::min(bottom, int(std::ceil(box.bottom)));
  for (int y = top; y < bottom; ++y) {
    const float rowShare = std::min(box.bottom, float(y) + 1) - std::max(box.top, float(y));
    auto* row = reinterpret_cast<QRgb*>(target.bits + qsizetype(y) * target.bytesPerLine);
    for (int x = left; x < right; ++x) {
      const float share = rowShare * (std::min(box.right, float(x) + 1) - std::max(box.left, float(x)));
      const int coverage = int(share * 255 + 0.5f);
      if (coverage > 0) row[x] = SmallAreaRaster::over(row[x], colour, uint(coverage), target.opaque);
    }
  }
}

/// Rows [top, bottom) of an image, the dots and the figures meeting them, in the layer's order.
struct Band {
  int top = 0;
  int bottom = 0;
  std::vector<QPointF> dots;
  std::vector<int> figures;
};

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

  /// The ring's window points, the window's rows from `top` on, into the reused polygon (no
  /// allocation per figure once it is large).
  void ring(QPolygonF& polygon, const LayerFigures& figures, int firstPoint, int size, int top) const {
    polygon.resize(size);
    const QPointF* pts = figures.points().data() + firstPoint;
    // toWindow with the division taken out of the loop, written through the list's data once (no
    // detach check per point).
    const double k = 1 / view.unitsPerPixel;
    const double x0 = view.size.width() / 2.0 - view.centre.x * k,
                 y0 = view.size.height() / 2.0 + view.centre.y * k - top;
    QPointF* out = polygon.data();
    for (int i = 0; i < size; ++i) out[i] = QPointF(x0 + pts[i].x() * k, y0 - pts[i].y() * k);
  }

  /// Draws a figure whole, the window's rows from `top` on (a band's painter draws from its first
  /// row with no transform: Qt then maps no point); an area of a few pixels through the raster when
  /// one is given.
  void figure(QPainter& painter, QPolygonF& polygon, const LayerFigures& figures, const CachedFigure& f, int top,
              SmallAreaRaster* raster) const {
    const std::vector<int>& rings = figures.ringSizes();
    if (raster && rastered(f)) {
      int points = 0;
      for (int r = 0; r < f.ringCount; ++r) points += rings[size_t(f.firstRing + r)];
      ring(polygon, figures, f.firstPoint, points, top);
      if (raster->draw(polygon.constData(), rings.data() + f.firstRing, f.ringCount)) return;
    }
    if (f.type == EntityType::Point) {
      if (layer.config.style.symbolSize <= 0) return;  // anchors of texts only
      const QPointF& p = figures.points()[size_t(f.firstPoint)];
      const double r = symbolRadius();
      painter.drawEllipse(view.toWindow({p.x(), p.y()}) - QPointF(0, top), r, r);
      return;
    }
    if (f.type == EntityType::Line || f.ringCount == 1) {
      ring(polygon, figures, f.firstPoint, rings[size_t(f.firstRing)], top);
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
      ring(polygon, figures, first, size, top);
      path.addPolygon(polygon);
      path.closeSubpath();
      first += size;
    }
    painter.drawPath(path);
  }

  /// An area below kBlotPixels both ways (and not tiny).
  bool small(const CachedFigure& f) const {
    const double most = kBlotPixels * view.unitsPerPixel;
    return f.type == EntityType::Area && f.box.width() < most && f.box.height() < most;
  }

  /// Splits the visible figures (null: every figure) into those below a pixel (their window
  /// points) and the others. The lists are sized once (only what is written is touched).
  void split(const std::vector<int>* visible, std::vector<QPointF>& dots, std::vector<int>& shapes) const {
    const LayerFigures& figures = *layer.figures;
    const size_t count = visible ? visible->size() : figures.figures().size();
    dots.reserve(count);
    shapes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const int index = visible ? (*visible)[i] : int(i);
      const CachedFigure& f = figures.figures()[size_t(index)];
      if (tiny(f))
        dots.push_back(dotOf(f));
      else
        shapes.push_back(index);
    }
  }

  /// Where a figure below a pixel is drawn as a dot: its box's centre in the window.
  QPointF dotOf(const CachedFigure& f) const { return view.toWindow({f.box.center().x(), f.box.center().y()}); }

  /// The colour a small area shows as a whole (premultiplied): the outline's where one is drawn,
  /// else a solid fill's; none (0) when the style draws neither.
  QRgb blotColour() const {
    const mapengine::DrawingStyle& style = layer.config.style;
    if (style.showOutline && style.lineWidth > 0) return qPremultiply(style.lineColour.rgba());
    if (style.showFill && style.fillStyle == 1) return qPremultiply(style.fillColour.rgba());
    return 0;
  }

  /// How far a blot reaches beyond its figure's window box.
  double blotGrowth() const {
    const mapengine::DrawingStyle& style = layer.config.style;
    return style.showOutline ? kBlotReach * MapRenderer::pen(style, resolution).widthF() : 0;
  }
  /// The group of rows of a blot on an image of the height; -1 for one that does not show.
  static int blotGroup(const Blots::Box& box, int height) {
    if (box.bottom <= 0 || box.top >= float(height)) return -1;
    return std::clamp(int(std::floor(box.top)), 0, height - 1) / kBlotRows;
  }
  /// The rows a blot reaches over.
  static int blotRows(const Blots::Box& box) { return int(std::ceil(box.bottom - box.top)) + 1; }

  /// A small area's blot: its window box grown by the outline's reach.
  Blots::Box blotBox(const CachedFigure& f, double grow) const {
    const QPointF a = view.toWindow({f.box.left(), f.box.bottom()}), b = view.toWindow({f.box.right(), f.box.top()});
    return {float(a.x() - grow), float(a.y() - grow), float(b.x() + grow), float(b.y() + grow)};
  }

  /// Draws the blots meeting the rows [top, bottom) of the image, within those rows (those of the
  /// groups at either end that lie outside draw nothing).
  static void drawBlots(QImage& image, const Blots& blots, int top, int bottom) {
    if (blots.boxes.empty()) return;
    const int groups = int(blots.groupStart.size()) - 1;
    const size_t first = blots.groupStart[size_t(std::max(0, top - blots.tallest) / kBlotRows)];
    const size_t last = blots.groupStart[size_t(std::min(groups, (bottom + kBlotRows - 1) / kBlotRows))];
    const SmallAreaRaster::Target target = SmallAreaRaster::rowsOf(image, 0, image.height());
    inThisProcessorsBuild([&]() MRR_LAMBDA_INLINED_INTO_BOTH_BUILDS {
      for (size_t i = first; i < last; ++i) blot(target, blots.boxes[i], blots.colour, top, bottom);
    });
  }

  void drawDots(QPainter& painter, const std::vector<QPointF>& dots) const {
    if (dots.empty()) return;
    const mapengine::DrawingStyle& style = layer.config.style;
    painter.setPen(QPen(style.showOutline || !style.showFill ? style.lineColour : style.fillColour, 1));
    painter.drawPoints(dots.data(), int(dots.size()));
  }

  /// Whether an area is drawn through the raster, when there is one.
  bool rastered(const CachedFigure& f) const {
    return f.type == EntityType::Area &&
           SmallAreaRaster::takes(f.box.width() / view.unitsPerPixel, f.box.height() / view.unitsPerPixel);
  }

  /// The raster for the layer's areas of a few pixels on the rows [top, bottom) of an image, when
  /// the raster draws its style as the painter does: a solid fill or none, an outline of a pixel or
  /// none.
  std::optional<SmallAreaRaster> smallAreas(QImage& image, int top, int bottom) const {
    const mapengine::DrawingStyle& style = layer.config.style;
    const QPen pen = MapRenderer::pen(style, resolution);
    const QBrush brush = MapRenderer::brush(style);
    const bool line = pen.style() == Qt::SolidLine, fill = brush.style() == Qt::SolidPattern;
    if ((line && pen.widthF() != 1 && pen.widthF() != 0) || (!fill && brush.style() != Qt::NoBrush) || (!line && !fill))
      return std::nullopt;
    return SmallAreaRaster(SmallAreaRaster::rowsOf(image, top, bottom), fill ? qPremultiply(brush.color().rgba()) : 0,
                           line ? qPremultiply(pen.color().rgba()) : 0);
  }

  void setStyle(QPainter& painter) const {
    painter.setPen(MapRenderer::pen(layer.config.style, resolution));
    painter.setBrush(MapRenderer::brush(layer.config.style));
  }

  /// Draws the listed figures whole, in order, the window's rows from `top` on. The figures of a
  /// crowded view lie far apart in memory: each one's record is fetched kRecordsAhead figures, its
  /// points kPointsAhead figures, and the pixels of an area for the raster kPixelsAhead figures
  /// before it is drawn.
  void shapes(QPainter& painter, const std::vector<int>& indexes, int top = 0,
              SmallAreaRaster* raster = nullptr) const {
    constexpr size_t kRecordsAhead = 16, kPointsAhead = 8, kPixelsAhead = 4;
    const LayerFigures& figures = *layer.figures;
    const CachedFigure* records = figures.figures().data();
    const QPointF* points = figures.points().data();
    setStyle(painter);
    QPolygonF polygon;
    for (size_t i = 0; i < indexes.size(); ++i) {
      if ((i & 1023) == 0 && cancelled()) return;
      if (i + kRecordsAhead < indexes.size()) prefetch(records + size_t(indexes[i + kRecordsAhead]));
      if (i + kPointsAhead < indexes.size())
        prefetch(points + size_t(records[size_t(indexes[i + kPointsAhead])].firstPoint));
      if (raster && i + kPixelsAhead < indexes.size()) {
        const CachedFigure& ahead = records[size_t(indexes[i + kPixelsAhead])];
        if (rastered(ahead)) {
          const QPointF corner = view.toWindow({ahead.box.left(), ahead.box.bottom()});
          raster->fetchAhead(corner.x(), corner.y() - top, ahead.box.height() / view.unitsPerPixel);
        }
      }
      figure(painter, polygon, figures, records[size_t(indexes[i])], top, raster);
    }
  }

  /// Draws a band's dots, the blots meeting its rows and its figures (in that order, as a view
  /// drawn whole on one thread shows them) into the rows of the image, straight into those rows:
  /// the rows are this call's own, so that bands can be drawn at once. A view of blots draws its
  /// areas of a few pixels through the raster (the raster painter writes each figure as it is
  /// drawn, so the two keep the layer's order).
  void band(QImage& target, const Band& band, const Blots& blots, bool antialias) const {
    uchar* rows = const_cast<uchar*>(target.constBits()) + qsizetype(band.top) * target.bytesPerLine();
    QImage image(rows, target.width(), band.bottom - band.top, target.bytesPerLine(), target.format());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.translate(0, -band.top);
    drawDots(painter, band.dots);
    drawBlots(target, blots, band.top, band.bottom);  // the raster painter has written what it drew
    painter.resetTransform();
    std::optional<SmallAreaRaster> raster;
    if (blots.colour != 0) raster = smallAreas(target, band.top, band.bottom);
    shapes(painter, band.figures, band.top, raster ? &*raster : nullptr);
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

/// The bands of an image a figure drawn whole reaches into: the first and the last, of `count`
/// bands of rows of an image of the height.
class BandReach {
 public:
  BandReach(const LayerDraw& draw, int height, int count) : mView(draw.view), mHeight(height), mCount(count) {
    std::tie(mFigureReach, mPointReach) = draw.reach();
  }
  /// The bands a dot at a window row reaches into (a pixel each way).
  std::pair<int, int> ofDot(double y) const { return bandsOf(y - 1, y + 1); }
  std::pair<int, int> operator()(const CachedFigure& f) const {
    const double margin = f.type == EntityType::Point ? mPointReach : mFigureReach;
    return bandsOf(mView.toWindow({0, f.box.bottom()}).y() - margin, mView.toWindow({0, f.box.top()}).y() + margin);
  }

 private:
  /// The bands the window rows from top to bottom reach into.
  std::pair<int, int> bandsOf(double top, double bottom) const {
    // A band begins at a whole row below its exact share, hence the extra row.
    return std::pair(std::clamp(int(top * mCount / mHeight), 0, mCount - 1),
                     std::clamp(int((bottom + 1) * mCount / mHeight), 0, mCount - 1));
  }

  const ViewTransform& mView;
  int mHeight, mCount;
  double mFigureReach = 0, mPointReach = 0;
};

/// The visible figures of a crowded view on an image, parted by how they are drawn: the blots by
/// group of rows and, by band of rows, the dots and the figures drawn whole; each list in the
/// layer's order.
struct Parted {
  size_t shapes = 0;  // figures not drawn as dots (blots, hidden blots and figures drawn whole)
  Blots blots;
  std::vector<Band> bands;
};

/// Parts the figures on the cores: each stretch of them is counted, and then written at its own
/// place in each list, after the stretches before it. With fewer than `from` figures that are not
/// dots, only `shapes` is given.
class CrowdedView {
 public:
  CrowdedView(const LayerDraw& draw, const std::vector<int>* visible, bool blotting, int height, int bands)
      : mDraw(draw),
        mVisible(visible),
        mBlotting(blotting),
        mHeight(height),
        mGroups((height + kBlotRows - 1) / kBlotRows),
        mBands(std::min(height, bands)),
        mReach(draw, height, mBands),
        mGrow(draw.blotGrowth()) {}

  Parted part(int threads, size_t from) {
    const size_t count = mVisible ? mVisible->size() : mDraw.layer.figures->figures().size();
    const size_t perStretch = std::max<size_t>(4096, count / size_t(8 * threads) + 1);
    for (size_t first = 0; first < count; first += perStretch)
      mStretches.push_back({first, std::min(count, first + perStretch), 0, 0, {}, {}, {}});
    cores::forEachOnCores(mStretches, [this](Stretch& stretch) { countIn(stretch); });
    Parted parted;
    for (const Stretch& stretch : mStretches) parted.shapes += stretch.shapes;
    if (parted.shapes < from) return parted;
    placeStretches(parted);
    cores::forEachOnCores(mStretches, [this, &parted](Stretch& stretch) { writeOut(stretch, parted); });
    return parted;
  }

 private:
  struct Stretch {
    size_t first, last;  // of the visible figures
    size_t shapes = 0;
    int tallest = 0;
    std::vector<size_t> inGroup, inBand, dotsInBand;  // counted; then where the stretch writes next
  };

  /// Hands each figure of the stretch to the callback of how it is drawn.
  template <typename Dot, typename Blot, typename Whole>
  void walk(const Stretch& stretch, Dot&& dot, Blot&& blot, Whole&& whole) const {
    const std::vector<CachedFigure>& all = mDraw.layer.figures->figures();
    for (size_t i = stretch.first; i < stretch.last; ++i) {
      const int index = mVisible ? (*mVisible)[i] : int(i);
      const CachedFigure& f = all[size_t(index)];
      if (mDraw.tiny(f)) {
        dot(f);
      } else if (mBlotting && mDraw.small(f)) {
        const Blots::Box box = mDraw.blotBox(f, mGrow);
        if (const int group = LayerDraw::blotGroup(box, mHeight); group >= 0) blot(box, group);
      } else {
        const auto [firstBand, lastBand] = mReach(f);
        for (int band = firstBand; band <= lastBand; ++band) whole(index, band);
      }
    }
  }

  void countIn(Stretch& stretch) const {
    stretch.inGroup.assign(size_t(mGroups), 0);
    stretch.inBand.assign(size_t(mBands), 0);
    stretch.dotsInBand.assign(size_t(mBands), 0);
    size_t dots = 0;
    walk(
        stretch,
        [&](const CachedFigure& f) {
          ++dots;
          for (auto [band, last] = mReach.ofDot(mDraw.dotOf(f).y()); band <= last; ++band)
            ++stretch.dotsInBand[size_t(band)];
        },
        [&](const Blots::Box& box, int group) {
          ++stretch.inGroup[size_t(group)];
          stretch.tallest = std::max(stretch.tallest, LayerDraw::blotRows(box));
        },
        [&](int, int band) { ++stretch.inBand[size_t(band)]; });
    stretch.shapes = stretch.last - stretch.first - dots;
  }

  /// Sizes the lists and turns each stretch's counts into the places it writes at.
  void placeStretches(Parted& parted) {
    parted.blots = {mBlotting ? mDraw.blotColour() : 0, {}, std::vector<size_t>(size_t(mGroups) + 1, 0), 0};
    size_t blots = 0;
    for (const Stretch& stretch : mStretches) parted.blots.tallest = std::max(parted.blots.tallest, stretch.tallest);
    for (size_t group = 0; group < size_t(mGroups); ++group) {
      parted.blots.groupStart[group] = blots;
      for (Stretch& stretch : mStretches) blots += std::exchange(stretch.inGroup[group], blots);
    }
    parted.blots.groupStart.back() = blots;
    parted.blots.boxes.resize(blots);
    parted.bands.resize(size_t(mBands));
    for (size_t band = 0; band < size_t(mBands); ++band) {
      size_t dots = 0, figures = 0;
      for (Stretch& stretch : mStretches) {
        dots += std::exchange(stretch.dotsInBand[band], dots);
        figures += std::exchange(stretch.inBand[band], figures);
      }
      const int top = mHeight * int(band) / mBands, bottom = mHeight * (int(band) + 1) / mBands;
      parted.bands[band] = {top, bottom, std::vector<QPointF>(dots), std::vector<int>(figures)};
    }
  }

  void writeOut(Stretch& stretch, Parted& parted) const {
    walk(
        stretch,
        [&](const CachedFigure& f) {
          const QPointF dot = mDraw.dotOf(f);
          for (auto [band, last] = mReach.ofDot(dot.y()); band <= last; ++band)
            parted.bands[size_t(band)].dots[stretch.dotsInBand[size_t(band)]++] = dot;
        },
        [&](const Blots::Box& box, int group) { parted.blots.boxes[stretch.inGroup[size_t(group)]++] = box; },
        [&](int index, int band) { parted.bands[size_t(band)].figures[stretch.inBand[size_t(band)]++] = index; });
  }

  const LayerDraw& mDraw;
  const std::vector<int>* mVisible;  // null: every figure of the layer
  bool mBlotting;
  int mHeight, mGroups, mBands;
  BandReach mReach;
  double mGrow;
  std::vector<Stretch> mStretches;
};

void drawFigureLayer(QPainter& painter, const SceneLayer& layer, const MapRenderView& scene, double resolution,
                     const std::atomic<bool>* cancel) {
  const ViewTransform& view = scene.transform;
  const mapengine::MapRect visibleRect = view.visibleRect();
  // Half a symbol's width of slack so that points at the edge still show.
  const double slack = view.unitsPerPixel * (layer.config.style.symbolSize / 25.4 * resolution + 2);
  const QRectF rect(QPointF(visibleRect.minX - slack, visibleRect.minY - slack),
                    QPointF(visibleRect.maxX + slack, visibleRect.maxY + slack));
  // A view holding the whole layer needs no search.
  const bool whole = rect.contains(layer.figures->bounds());
  const std::vector<int> visible = whole ? std::vector<int>() : layer.figures->query(rect);
  const LayerDraw draw{layer, view, resolution, cancel, scene.textScale, scene.minTextMm};
  // The threads the frame may use: those of the pool (the frame may be drawn on one of them).
  const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
  const size_t count = whole ? layer.figures->figures().size() : visible.size();
  QImage* target = count < kParallelFrom ? nullptr : bandTarget(painter);
  // A crowded view on the screen shows its areas of a pixel or two as blots: as they look drawn
  // whole at that size, at a fraction of the cost.
  const bool blotting = target && target->format() != QImage::Format_ARGB32 && draw.blotColour() != 0 &&
                        painter.testRenderHint(QPainter::Antialiasing);
  if (target) {
    // On one core, one band of the whole image, drawn on this thread.
    const int bands = threads > 1 ? threads * kBandsPerThread : 1;
    Parted parted =
        CrowdedView(draw, whole ? nullptr : &visible, blotting, target->height(), bands).part(threads, kParallelFrom);
    if (parted.shapes >= kParallelFrom) {
      // Each band draws into its own rows of the image; no band overlaps another, so they need no
      // images of their own nor compositing, and every pixel sees the figures in the layer's order.
      const bool antialias = painter.testRenderHint(QPainter::Antialiasing);
      cores::forEachOnCores(parted.bands, [&](const Band& band) {
        if (!draw.cancelled()) draw.band(*target, band, parted.blots, antialias);
      });
      if (!layer.config.annotations.isEmpty()) draw.annotations(painter);
      return;
    }
  }
  // Few figures beside the dots: drawn on this thread, whole.
  std::vector<QPointF> dots;
  std::vector<int> shapes;
  draw.split(whole ? nullptr : &visible, dots, shapes);
  draw.drawDots(painter, dots);
  draw.shapes(painter, shapes);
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
