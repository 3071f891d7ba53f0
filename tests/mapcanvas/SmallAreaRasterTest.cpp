/*
 * Compares areas drawn by SmallAreaRaster with the same areas drawn by QPainter, and the raster's
 * two builds with each other. A fixed seed scatters small polygons and holed squares, both drawing
 * functions start from a white image, and the difference is measured over the pixels that at least
 * one of them painted. The last test covers the areas the raster must refuse without touching the
 * image.
 */
#include "CanvasFixture.h"

#include "mapcanvas/ProcessorBuild.h"
#include "mapcanvas/SmallAreaRaster.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mapcanvas::test {
namespace {

/// An area of one ring or more, in window coordinates.
struct Area {
  std::vector<QPointF> points;
  // The rings lie one after another in the points, so the sizes must add up to the number of
  // points. A ring may repeat its first point at the end or leave it out; both ways are drawn as
  // closed.
  std::vector<int> ringSizes;
};

/// Areas of up to `most` pixels across scattered over an image of the size (over its edges when
/// asked), each a polygon of 5 to 8 corners or, every third, a square with a square hole.
std::vector<Area> scatteredAreas(QSize size, double most, bool overEdges, int count) {
  // The fixed seed makes the areas the same on each call with the same arguments, so the limits on
  // the differences can be tight and a failure comes back on the next run.
  quint64 seed = 11;
  const auto next = [&seed](double upTo) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The upper 53 bits over 2^53 give a fraction below 1, so the result stays under upTo:
    // int(next(4)) is 0 to 3, which makes 5 to 8 corners.
    return upTo * double(seed >> 11) / double(1ULL << 53);
  };
  // Inside the image, the margin of a whole `most` leaves room for a square that extends right and
  // down from its point: at 160 wide and 16 across, x runs from 16 to 144. Over the edges, 12
  // across gives x from -6 to 166, so some areas are cut off at the sides.
  const double margin = overEdges ? -most / 2 : most;
  std::vector<Area> areas;
  for (int i = 0; i < count; ++i) {
    const double x = margin + next(size.width() - 2 * margin), y = margin + next(size.height() - 2 * margin);
    const double radius = 1 + next(most / 2 - 1);
    Area area;
    if (i % 3 == 0) {
      const double side = 2 * radius, hole = side / 3;
      // Both rings run the same way round, so it is the even-odd rule that leaves the hole empty;
      // a winding rule would fill it. With a side of 6, the hole spans 2 to 4 from the corner.
      area.points = {{x, y},
                     {x + side, y},
                     {x + side, y + side},
                     {x, y + side},
                     {x, y},
                     {x + hole, y + hole},
                     {x + 2 * hole, y + hole},
                     {x + 2 * hole, y + 2 * hole},
                     {x + hole, y + 2 * hole}};
      area.ringSizes = {5, 4};  // the hole's ring left open
    } else {
      const int corners = 5 + int(next(4));
      const double turn = next(2 * M_PI);
      for (int k = 0; k < corners; ++k) {
        // Every other corner is drawn in to 0.6 of the radius. With 7 or 8 corners that makes
        // dents, as the chord between the neighbouring outer corners passes at about 0.62 or 0.71
        // of it; with 5 or 6 corners the shape stays convex.
        const double angle = turn + 2 * M_PI * k / corners, r = k % 2 ? radius * 0.6 : radius;
        area.points.push_back({x + r * std::cos(angle), y + r * std::sin(angle)});
      }
      area.ringSizes = {corners};
    }
    areas.push_back(area);
  }
  return areas;
}

QImage blankImage(QSize size, QImage::Format format) {
  QImage image(size, format);
  image.fill(Qt::white);
  return image;
}

/// The areas as the painter draws them: antialiased, outlined a pixel wide, filled even-odd.
QImage drawnByPainter(const std::vector<Area>& areas, QSize size, QImage::Format format, const QColor& fill,
                      const QColor& line) {
  QImage image = blankImage(size, format);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(line.isValid() ? QPen(line, 1) : QPen(Qt::NoPen));
  painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
  for (const Area& area : areas) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    size_t first = 0;
    for (const int size : area.ringSizes) {
      path.addPolygon(QPolygonF(
          QList<QPointF>(area.points.begin() + qsizetype(first), area.points.begin() + qsizetype(first) + size)));
      // Closes rings whose first point is not repeated, such as the square's hole; without it the
      // outline would lack that side.
      path.closeSubpath();
      first += size_t(size);
    }
    painter.drawPath(path);
  }
  return image;
}

QImage drawnByRaster(const std::vector<Area>& areas, QSize size, QImage::Format format, const QColor& fill,
                     const QColor& line) {
  QImage image = blankImage(size, format);
  // The raster takes premultiplied colours, and 0 stands for no fill or no line. A green of 120 at
  // alpha 128 goes in as a green of 60.
  SmallAreaRaster raster(SmallAreaRaster::rowsOf(image, 0, image.height()),
                         fill.isValid() ? qPremultiply(fill.rgba()) : 0,
                         line.isValid() ? qPremultiply(line.rgba()) : 0);
  for (const Area& area : areas)
    EXPECT_TRUE(raster.draw(area.points.data(), area.ringSizes.data(), int(area.ringSizes.size())));
  return image;
}

struct Difference {
  double meanOverPainted = 0;  // levels, of the pixels either image painted
  double worstBlock = 0;       // the largest difference of a block of 4 × 4 pixels (blockDifferences)
  int painted = 0;
};

Difference difference(const QImage& a, const QImage& b) {
  Difference d;
  long total = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // Pixels white in both images are left out, or the bare background would dilute the mean.
      // This relies on both images starting white.
      if (p == 0xffffffffu && q == 0xffffffffu) continue;
      ++d.painted;
      // A pixel counts by its worst channel: differences of 2, 7 and 3 in red, green and blue add
      // 7.
      total += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  d.meanOverPainted = d.painted ? double(total) / d.painted : 0;
  const std::vector<double> blocks = blockDifferences(a, b, 4);
  d.worstBlock = *std::max_element(blocks.begin(), blocks.end());
  return d;
}

// The raster draws an area of a few pixels as the painter does: from a little way off the same, pixel
// by pixel within a few levels on average (the outline's antialiasing along slanted sides differs).
TEST(SmallAreaRaster, AreasOfAFewPixelsLookAsThePainterDrawsThem) {
  // The default-constructed colour is invalid, which both drawing functions take as no fill or no
  // line.
  const QColor pink(255, 200, 200), red(160, 0, 0), none;
  const struct {
    const char* what;
    double most;
    bool overEdges;
    QColor fill, line;
    QImage::Format format;
  } cases[] = {
      {"filled and outlined, up to 6 pixels", 6, false, pink, red, QImage::Format_ARGB32_Premultiplied},
      {"filled and outlined, up to 16 pixels", 16, false, pink, red, QImage::Format_ARGB32_Premultiplied},
      {"filled only", 10, false, QColor(40, 90, 200), none, QImage::Format_ARGB32_Premultiplied},
      {"outlined only", 10, false, none, red, QImage::Format_ARGB32_Premultiplied},
      {"a fill seen through", 10, false, QColor(0, 120, 0, 128), red, QImage::Format_ARGB32_Premultiplied},
      {"over the image's edges", 12, true, pink, red, QImage::Format_ARGB32_Premultiplied},
      {"an opaque image", 8, false, pink, red, QImage::Format_RGB32},
  };
  const QSize size(160, 120);
  for (const auto& c : cases) {
    const std::vector<Area> areas = scatteredAreas(size, c.most, c.overEdges, 120);
    const QImage painter = drawnByPainter(areas, size, c.format, c.fill, c.line);
    const QImage raster = drawnByRaster(areas, size, c.format, c.fill, c.line);
    const Difference d = difference(painter, raster);
    // Two blank images would have a mean of 0 and pass the limits below, so enough painted pixels
    // are asked for first.
    EXPECT_GT(d.painted, 2000) << c.what;
    EXPECT_LE(d.meanOverPainted, 5) << c.what;
    EXPECT_LE(d.worstBlock, 10) << c.what;
    if (c.format == QImage::Format_RGB32) {
      for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) ASSERT_EQ(qAlpha(raster.pixel(x, y)), 255) << x << "," << y;
    }
  }
}

// The build for every processor and the build for newer ones draw the same pixels, to the bit.
TEST(SmallAreaRaster, BothBuildsDrawTheSamePixels) {
  const QSize size(320, 240);
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    // 3000 areas on 76 800 pixels overlap heavily, and the half-transparent fill blends with what
    // lies beneath, so a rounding difference between the builds would show in the result.
    const std::vector<Area> areas = scatteredAreas(size, 16, true, 3000);
    holdToBaselineBuild(true);
    const QImage baseline = drawnByRaster(areas, size, format, QColor(0, 120, 0, 128), QColor(160, 0, 0));
    // Let go before the second drawing, or both images would come from the same build; the tests
    // that follow also run without the hold.
    holdToBaselineBuild(false);
    const QImage newer = drawnByRaster(areas, size, format, QColor(0, 120, 0, 128), QColor(160, 0, 0));
    EXPECT_EQ(baseline, newer) << format;
  }
}

TEST(SmallAreaRaster, AnAreaTooLargeFarOffOrNotANumberIsLeftToThePainter) {
  const double side = SmallAreaRaster::kMostPixels + 2;
  // One side over the limit is enough to refuse, however short the other is; the limit itself is
  // still taken.
  EXPECT_FALSE(SmallAreaRaster::takes(side, 3));
  EXPECT_TRUE(SmallAreaRaster::takes(SmallAreaRaster::kMostPixels, SmallAreaRaster::kMostPixels));
  QImage image = blankImage(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
  const QImage before = image;
  SmallAreaRaster raster(SmallAreaRaster::rowsOf(image, 0, image.height()), 0xff000000u, 0xff000000u);
  const std::vector<QPointF> square{{2, 2}, {2 + side, 2}, {2 + side, 2 + side}, {2, 2 + side}};
  const int ring = 4;
  EXPECT_FALSE(raster.draw(square.data(), &ring, 1));
  const double nan = std::nan("");
  // The NaN sits in one coordinate among good ones, where comparisons, being false for NaN, may
  // pass over it. The far triangle is just 3 by 3 pixels, so it must be refused for its position
  // and not its size.
  const std::vector<QPointF> broken{{2, 2}, {4, 2}, {nan, 4}, {2, 4}}, far{{-1e9, 2}, {-1e9 + 3, 2}, {-1e9, 5}};
  EXPECT_FALSE(raster.draw(broken.data(), &ring, 1));
  const int triangle = 3;
  EXPECT_FALSE(raster.draw(far.data(), &triangle, 1));
  // A refused area is the painter's to draw, so the refusal has to come before a pixel is written,
  // or parts of the area would be painted twice.
  EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace mapcanvas::test
