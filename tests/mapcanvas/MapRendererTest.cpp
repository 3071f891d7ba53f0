#include "CanvasFixture.h"

#include "common/core/db/SchemaNames.h"
#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/MapCanvas.h"
#include "mapcanvas/ProcessorBuild.h"
#include "mapcanvas/ProjectionGrid.h"

#include <QPdfWriter>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>
#include <numeric>

namespace mapcanvas::test {
namespace {

using mapengine::MapPoint;

QColor pixelAt(const QImage& image, const DisplayProjection& projection, const mapengine::MapRect& display,
               MapPoint map) {
  const ViewTransform view = ViewTransform::fitting(display, image.size(), 96);
  EXPECT_TRUE(projection.forward(map, mapengine::ProjType::Geographic));
  return image.pixelColor(view.toWindow(map).toPoint());
}

TEST_F(CanvasFixture, FiguresAreDrawnWhereTheyLieAndNothingBetweenThem) {
  const DisplayProjection plane;
  const auto display = rect(110.0, 29.95, 110.4, 30.15);
  const QImage image = render(plane, display);
  EXPECT_EQ(pixelAt(image, plane, display, {110.05, 30.05}), QColor(Qt::red));
  EXPECT_EQ(pixelAt(image, plane, display, {110.35, 30.05}), QColor(Qt::red));
  EXPECT_EQ(pixelAt(image, plane, display, {110.2, 30.05}), QColor(Qt::white));
}

TEST_F(CanvasFixture, ProjectedDisplaysDrawTheSameFigureAtItsProjectedPlace) {
  for (int code : {1, 1002, 3002}) {
    const DisplayProjection projection(code, {110.2, 30.05});
    MapPoint a{110.0, 29.95}, b{110.4, 30.15};
    ASSERT_TRUE(projection.forward(a, mapengine::ProjType::Geographic));
    ASSERT_TRUE(projection.forward(b, mapengine::ProjType::Geographic));
    const auto display = rect(a.x, a.y, b.x, b.y);
    const QImage image = render(projection, display);
    EXPECT_EQ(pixelAt(image, projection, display, {110.05, 30.05}), QColor(Qt::red)) << code;
    EXPECT_EQ(pixelAt(image, projection, display, {110.2, 30.05}), QColor(Qt::white)) << code;
  }
}

TEST_F(CanvasFixture, PositionZeroIsDrawnOnTopAndHiddenOrOutOfScaleLayersAreLeftOut) {
  mapengine::test::addSquare(areas, 110.0, 30.0, 0.1);
  const DisplayProjection plane;
  const auto display = rect(110.0, 29.95, 110.4, 30.15);
  const MapPoint inside{110.05, 30.05};
  struct Case {
    const char* what;
    std::function<void()> change;
    QColor expected;
  };
  const Case cases[] = {
      {"delineations on top", [&] { map.move(map.position(schema::kDelineationTable), 0); }, Qt::blue},
      {"rights on top", [&] { map.move(map.position(schema::kRegisterTable), 0); }, Qt::red},
      {"rights hidden", [&] { map.setVisible(schema::kRegisterTable, false); }, Qt::blue},
      {"delineations out of scale", [&] { map.setScaleRange(schema::kDelineationTable, 1e9, 1e10); }, Qt::white},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(pixelAt(render(plane, display), plane, display, inside), c.expected) << c.what;
  }
}

TEST_F(CanvasFixture, FiguresBelowAPixelAreDrawnAsDots) {
  const qint64 tiny = mapengine::test::addSquare(rights, 110.2, 30.05, 0.00001);
  ASSERT_GT(tiny, 0);
  const DisplayProjection plane;
  const auto display = rect(110.0, 29.95, 110.4, 30.15);
  const QImage image = render(plane, display);
  EXPECT_EQ(pixelAt(image, plane, display, {110.2, 30.05}), QColor(Qt::red));
}

TEST_F(CanvasFixture, TheCacheFollowsTheLayersChangeCount) {
  const DisplayProjection plane;
  const quint64 before = rights.changeCount();
  EXPECT_EQ(cache.figures(rights, plane)->figures().size(), 2u);
  mapengine::test::addSquare(rights, 110.6, 30.0, 0.1);
  EXPECT_GT(rights.changeCount(), before);
  EXPECT_EQ(cache.figures(rights, plane)->figures().size(), 3u);
  ASSERT_EQ(temp.library.deleteEntity(first), mapengine::MapError::None);
  EXPECT_EQ(cache.figures(rights, plane)->figures().size(), 2u);
}

// Another program's commits that came into the library move the counts of the map's layers, and the
// cache brings in only the entities changed since, on the plane and in a projection, holding
// then what a fresh read holds.
TEST_F(CanvasFixture, TheCacheBringsInWhatAnotherProgramCommitted) {
  const DisplayProjection plane;
  const DisplayProjection projection(1, {110.2, 30.05});
  const auto display = rect(109.95, 29.95, 110.75, 30.15);
  render(plane, display);
  EXPECT_EQ(cache.figures(rights, projection)->figures().size(), 2u);
  const auto drawnCounts = FigureCache::layerCounts(map);
  mapengine::MapLibrary other;
  ASSERT_EQ(other.open(temp.path()), mapengine::MapError::None);
  const quint64 drawn = rights.changeCount();
  const qint64 third = mapengine::test::addSquare(other.layer(schema::kRegisterTable), 110.6, 30.0, 0.1);
  ASSERT_EQ(other.deleteEntity(first), mapengine::MapError::None);
  EXPECT_EQ(FigureCache::layerCounts(map), drawnCounts);  // nothing came in yet
  EXPECT_TRUE(temp.library.refresh().changed);
  EXPECT_NE(FigureCache::layerCounts(map), drawnCounts);
  EXPECT_EQ(rights.changedSince(drawn), (std::vector<qint64>{first, third}));
  const QImage image = render(plane, display);
  EXPECT_EQ(pixelAt(image, plane, display, {110.05, 30.05}), QColor(Qt::white));
  EXPECT_EQ(pixelAt(image, plane, display, {110.65, 30.05}), QColor(Qt::red));
  FigureCache fresh;
  for (const DisplayProjection* shown : {&plane, &projection}) {
    const auto patched = cache.figures(rights, *shown);
    const auto read = fresh.figures(rights, *shown);
    ASSERT_EQ(patched->figures().size(), 2u);
    EXPECT_EQ(patched->points(), read->points());
    EXPECT_EQ(patched->find(first), nullptr);
    EXPECT_NE(patched->find(third), nullptr);
  }
}

TEST_F(CanvasFixture, TheRTreeFindsOnlyFiguresMeetingTheRectangle) {
  const DisplayProjection plane;
  const auto figures = cache.figures(rights, plane);
  const std::vector<int> left = figures->query(QRectF(QPointF(109.9, 29.9), QPointF(110.2, 30.2)));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(figures->figures()[size_t(left[0])].oid, first);
  EXPECT_EQ(figures->query(QRectF(QPointF(111, 31), QPointF(112, 32))).size(), 0u);
  EXPECT_EQ(figures->query(QRectF(QPointF(100, 20), QPointF(120, 40))).size(), 2u);
}

/// A crowded layer of areas (and lines), with areas below a pixel among them on every row of the
/// image when asked, filling a view of 700 × 480 pixels.
MapRenderView crowdedView(bool withLines, bool withDots) {
  const DisplayProjection plane;
  SceneLayer layer;
  layer.config.style.fillColour = QColor(255, 200, 200);
  layer.config.style.lineColour = QColor(160, 0, 0);
  std::map<qint64, mapengine::Figure> figures = crowdedLayer(withLines);
  for (int i = 0; withDots && i < 4000; ++i) {
    const double x = (i * 37 % 680) + 0.35, y = i * 0.1171 - 2;
    figures[100'000 + i] = {
        mapengine::EntityType::Area, {}, {{{{x, y}, {x + 0.3, y}, {x + 0.3, y + 0.3}, {x, y}}, {}}}};
  }
  layer.figures = std::make_shared<LayerFigures>(figures, mapengine::ProjType::Geographic, plane);
  MapRenderView view;
  view.layers.push_back(layer);
  view.transform = ViewTransform::fitting({-5, -5, 680, 470, false}, QSize(700, 480), 96);
  view.scale = view.transform.scale(1);
  return view;
}

/// The view drawn on an image `shift` rows taller, `shift` rows down (a painter with a transform
/// keeps the layer on the calling thread); the view's rows of it.
QImage drawShifted(const MapRenderView& view, int shift) {
  QImage image(view.transform.size + QSize(0, shift), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(0, shift);
  MapRenderer::render(painter, view, 96);
  painter.end();
  return image.copy(0, shift, image.width(), image.height() - shift);
}

TEST(MapRenderer, ALayerDrawnOverTheCoresLooksAsDrawnOnOneThread) {
  // Lines are clipped to each band, which moves their antialiasing a little.
  const struct {
    const char* what;
    bool withLines;
    bool withDots;  // areas below a pixel among the others, on every row of the image
    double allowed;
  } cases[] = {
      {"areas and points", false, false, 0}, {"with lines", true, false, 0.005}, {"with dots", false, true, 0}};
  for (const auto& c : cases) {
    const MapRenderView view = crowdedView(c.withLines, c.withDots);
    const QImage banded = drawShifted(view, 0), single = drawShifted(view, 10);
    QImage blank(banded.size(), banded.format());
    blank.fill(Qt::white);
    EXPECT_GT(differingShare(banded, blank), 0.5) << "the figures cover most of the image: " << c.what;
    EXPECT_LE(differingShare(banded, single), c.allowed) << c.what;
  }
}

// The window draws its frames on the pool. With every other thread of the pool busy, or a pool of
// one thread (a machine of one core), a crowded frame is still drawn whole, on the frame's thread.
TEST(MapRenderer, ACrowdedFrameOnThePoolsOnlyFreeThreadIsDrawnWhole) {
  const MapRenderView view = crowdedView(false, true);
  const QImage onCores = drawShifted(view, 0);
  QThreadPool* pool = QThreadPool::globalInstance();
  const int threads = pool->maxThreadCount();
  for (const int poolThreads : {1, 2}) {
    pool->setMaxThreadCount(poolThreads);
    // The tasks own what they wait on and hand over: a semaphore must outlive a thread still
    // waking from it after the test went on.
    struct Handover {
      QSemaphore blockers, release, drawn;
      QImage onPool;
    };
    const auto handover = std::make_shared<Handover>();
    for (int i = 1; i < poolThreads; ++i)  // the other threads held busy until the frame is drawn
      pool->start([handover] {
        handover->blockers.release();
        handover->release.acquire();
      });
    ASSERT_TRUE(handover->blockers.tryAcquire(poolThreads - 1, 10'000));
    pool->start([handover, view] {
      handover->onPool = drawShifted(view, 0);
      handover->drawn.release();
    });
    const bool finished = handover->drawn.tryAcquire(1, 60'000);
    handover->release.release(poolThreads - 1);
    ASSERT_TRUE(finished) << "the frame never finished on a pool of " << poolThreads;
    // One band on a pool of one thread; the frame then looks as drawn in bands.
    EXPECT_LE(differingShare(handover->onPool, onCores), 0.0) << poolThreads;
  }
  pool->setMaxThreadCount(threads);
}

/// The mean over blocks of side × side pixels of how far apart they look in the two images.
double blockMeanDifference(const QImage& a, const QImage& b, int side) {
  const std::vector<double> differences = blockDifferences(a, b, side);
  return std::accumulate(differences.begin(), differences.end(), 0.0) / double(differences.size());
}

// In a crowded view the areas below two pixels are drawn as blots, the larger ones and those of a
// sparse view whole: from a few pixels off, the crowded view looks as drawn whole.
TEST(MapRenderer, SmallAreasOfACrowdedViewLookAsDrawnWhole) {
  std::map<qint64, mapengine::Figure> stars;
  quint64 seed = 7;
  const auto next = [&seed](double most) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return most * double(seed >> 11) / double(1ULL << 53);
  };
  // As crowded as a province's million rights at its whole view: a figure and more a pixel, most of
  // them between half a pixel and three across, a tenth larger.
  for (qint64 oid = 1; oid <= 80'000; ++oid) {
    const double x = next(320), y = next(200), radius = 0.25 + next(oid % 10 == 0 ? 4 : 1.15);
    const int corners = 5 + int(next(4));
    mapengine::Ring ring;
    for (int k = 0; k <= corners; ++k) {
      const double angle = 2 * M_PI * (k % corners) / corners, r = k % 2 ? radius * 0.6 : radius;
      ring.push_back({x + r * std::cos(angle), y + r * std::sin(angle)});
    }
    stars[oid] = mapengine::Figure{mapengine::EntityType::Area, {}, {{ring, {}}}};
  }
  const DisplayProjection plane;
  SceneLayer layer;
  layer.config.style.fillColour = QColor(255, 200, 200);
  layer.config.style.lineColour = QColor(160, 0, 0);
  layer.figures = std::make_shared<LayerFigures>(stars, mapengine::ProjType::Geographic, plane);
  // The whole layer, and a twentieth of it at the same scale: too few figures for blots.
  for (const QSize shown : {QSize(320, 200), QSize(80, 40)}) {
    MapRenderView view;
    view.layers.push_back(layer);
    view.transform = ViewTransform::fitting({0, 0, double(shown.width()), double(shown.height()), false}, shown, 96);
    view.scale = view.transform.scale(1);
    // Drawn with a transform on the painter, the view goes the general way: every figure whole.
    const auto draw = [&view](bool whole) {
      QImage image(view.transform.size + QSize(0, 1), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.translate(0, whole ? 1 : 0);
      MapRenderer::render(painter, view, 96);
      painter.end();
      return image.copy(0, whole ? 1 : 0, image.width(), image.height() - 1);
    };
    const QImage fast = draw(false), whole = draw(true);
    holdToBaselineBuild(true);
    const QImage fastOnAnyProcessor = draw(false);
    holdToBaselineBuild(false);
    EXPECT_EQ(fast, fastOnAnyProcessor) << "the builds for newer processors and for any draw the same";
    if (shown.width() < 320) {
      EXPECT_EQ(differingShare(fast, whole), 0);
      continue;
    }
    QImage blank(fast.size(), fast.format());
    blank.fill(Qt::white);
    EXPECT_GT(blockMeanDifference(whole, blank, 8), 60) << "the figures darken the view";
    EXPECT_GT(differingShare(fast, whole), 0.05) << "the small areas went the cheap way";
    // Each block of 8 pixels and the whole view within a few levels of the drawing of every figure
    // whole (their colours blend the same way; the blots come out a shade lighter here).
    EXPECT_LE(blockMeanDifference(fast, whole, 8), 12);
    EXPECT_LE(blockMeanDifference(fast, whole, 200), 12);
  }
}

// A layer large enough to be projected through the grid looks as drawn from its points projected
// one by one: at the whole view and at 1:500 about a corner of a figure.
TEST(MapRenderer, ALargeLayerLooksAsDrawnFromItsPointsProjectedOneByOne) {
  std::map<qint64, mapengine::Figure> degrees, projectedOneByOne;
  const DisplayProjection projection(1, {111.5, 27.3});
  for (int i = 0; i < 60'000; ++i) {
    const double x = 108.8 + (i % 173) * 0.0312 + (i % 7) * 0.001, y = 24.6 + (i / 173) * 0.0158;
    const double side = 0.004 + (i % 11) * 0.0013;
    const mapengine::Ring ring{{x, y}, {x + side, y + side / 3}, {x + side / 2, y + side}, {x, y}};
    mapengine::Figure figure{mapengine::EntityType::Area, {}, {{ring, {}}}};
    degrees[i + 1] = figure;
    for (MapPoint& p : figure.polygons[0].outer) ASSERT_TRUE(projection.forward(p, mapengine::ProjType::Geographic));
    projectedOneByOne[i + 1] = figure;
  }
  const DisplayProjection plane;
  SceneLayer throughGrid, exact;
  throughGrid.config.style.fillColour = exact.config.style.fillColour = QColor(255, 200, 200);
  throughGrid.config.style.lineColour = exact.config.style.lineColour = QColor(160, 0, 0);
  throughGrid.figures = std::make_shared<LayerFigures>(degrees, mapengine::ProjType::Geographic, projection);
  exact.figures = std::make_shared<LayerFigures>(projectedOneByOne, mapengine::ProjType::Geographic, plane);
  // The layer went through the grid: its points lie within the grid's tolerance, not all exactly.
  double worst = 0;
  for (size_t i = 0; i < exact.figures->points().size(); ++i) {
    const QPointF a = exact.figures->points()[i], b = throughGrid.figures->points()[i];
    worst = std::max({worst, std::abs(a.x() - b.x()), std::abs(a.y() - b.y())});
  }
  EXPECT_GT(worst, 0);
  EXPECT_LE(worst, ProjectionGrid::kTolerance);
  const QRectF whole = exact.figures->bounds();
  const MapPoint corner = projectedOneByOne[4321].polygons[0].outer[1];
  const mapengine::MapRect views[] = {{whole.left(), whole.top(), whole.right(), whole.bottom(), false},
                                      {corner.x - 90, corner.y - 50, corner.x + 90, corner.y + 50, false}};
  for (const mapengine::MapRect& display : views) {
    const auto draw = [&display](const SceneLayer& layer) {
      MapRenderView view;
      view.layers.push_back(layer);
      view.transform = ViewTransform::fitting(display, QSize(1366, 768), 96);
      view.scale = view.transform.scale(1);
      QImage image(view.transform.size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      MapRenderer::render(painter, view, 96);
      return image;
    };
    const QImage drawn = draw(throughGrid);
    QImage blank(drawn.size(), drawn.format());
    blank.fill(Qt::white);
    EXPECT_GT(differingShare(drawn, blank), 0.01) << display.minX;
    // A line's antialiasing follows its end points to a sixty-thousandth of a pixel: a long edge
    // may come out a few levels lighter or darker, nothing that shows.
    EXPECT_EQ(differingShare(drawn, draw(exact)), 0) << display.minX;
  }
}

TEST(MapRenderer, PointTextsFollowThePageScaleAndKeepTheMinimumOnlyOnTheMapWindow) {
  const DisplayProjection plane;
  mapengine::Figure anchor;
  anchor.type = mapengine::EntityType::Point;
  anchor.points = {{50, 50}};
  SceneLayer layer;
  layer.config.style.symbolSize = 0;  // the point only anchors its text
  layer.figures = std::make_shared<LayerFigures>(std::map<qint64, mapengine::Figure>{{1, anchor}},
                                                 mapengine::ProjType::Geographic, plane);
  mapengine::AnnotationStyle texts;
  texts.size1 = 4;  // millimetres on the sheet
  texts.placement = 8;
  texts.texts.insert(1, QStringLiteral("甲甲"));
  layer.config.annotations.insert(QStringLiteral("名称"), texts);
  // The height in pixels of what the text inks, at 96 dpi.
  const auto inkHeight = [&](double textScale, double minTextMm) {
    MapRenderView view;
    view.layers.push_back(layer);
    view.transform = ViewTransform::fitting({0, 0, 100, 100, false}, QSize(400, 400), 96);
    view.scale = view.transform.scale(1);
    view.textScale = textScale;
    view.minTextMm = minTextMm;
    QImage image(view.transform.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    MapRenderer::render(painter, view, 96);
    painter.end();
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return bottom - top + 1;
  };
  const int window = inkHeight(1, 2.5), page = inkHeight(0.25, 0), smallOnWindow = inkHeight(0.25, 2.5);
  const double pixelsPerMm = 96 / 25.4;
  EXPECT_NEAR(window, 4 * pixelsPerMm, 0.35 * 4 * pixelsPerMm);
  // A page shown at a quarter of its size draws its 4 mm text at 1 mm; the map window would not go
  // below 2.5 mm.
  EXPECT_LT(page, window / 2.5);
  EXPECT_GE(smallOnWindow, 2 * page);
}

// Until the resized view is drawn, the last frame stands in for it, blown up or shrunk, unless it
// would be blown up into blocks: the frame of a window not yet laid out or maximized.
TEST_F(CanvasFixture, TheLastFrameStandsInForAResizedViewUnlessBlownUpIntoBlocks) {
  const struct {
    QSize before;
    bool standsIn;
  } cases[] = {{{360, 180}, true}, {{40, 20}, false}};
  for (const auto& c : cases) {
    MapCanvas canvas;
    canvas.resize(c.before);
    canvas.setCompoundMap(&map);
    canvas.show();
    canvas.showWholeMap();
    canvas.waitForFrame();
    canvas.resize(400, 200);
    const QImage shown = canvas.grab().toImage();
    const auto at = canvas.mapToWindow({110.05, 30.05});
    ASSERT_TRUE(at) << c.before.width();
    EXPECT_EQ(shown.pixelColor(at->toPoint()) == QColor(Qt::red), c.standsIn) << c.before.width();
  }
}

TEST_F(CanvasFixture, ThePdfOfTheMapShowsTheFiguresAtTheirPlaces) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
  MapCanvas canvas;
  canvas.resize(400, 200);
  canvas.setCompoundMap(&map);
  canvas.setViewRect(110.0, 29.95, 110.4, 30.15);
  {
    QPdfWriter writer(pdf);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(400, 200), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    canvas.renderTo(painter, QSize(400, 200), 72);
  }
  QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                               QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
  const QImage page(dir.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(page.isNull());
  const ViewTransform view = ViewTransform::fitting(rect(110.0, 29.95, 110.4, 30.15), page.size(), 72);
  EXPECT_EQ(page.pixelColor(view.toWindow({110.05, 30.05}).toPoint()), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(view.toWindow({110.2, 30.05}).toPoint()), QColor(Qt::white));
}

}  // namespace
}  // namespace mapcanvas::test

namespace mapcanvas::test {

TEST_F(CanvasFixture, APlacedImageIsDrawnAndBelongsToTheWholeMap) {
  const QString path = temp.folder() + "/sheet.bmp";
  QImage green(10, 10, QImage::Format_RGB32);
  green.fill(Qt::green);
  ASSERT_TRUE(green.save(path, "BMP"));
  ASSERT_TRUE(map.addImageLayer("sheet_Image", path));
  MapCanvas canvas;
  canvas.resize(400, 200);
  canvas.setCompoundMap(&map);
  EXPECT_NEAR(canvas.fullExtent().maxX, 110.4, 1e-9);  // an image not yet placed lies in pixel units

  ASSERT_TRUE(map.georeference("sheet_Image", {MapPoint{0, 0}, {10, 0}, {0, 10}},
                               {MapPoint{110.6, 30.1}, {110.8, 30.1}, {110.6, 30.0}}));
  const mapengine::MapRect whole = canvas.fullExtent();
  EXPECT_NEAR(whole.minX, 110.0, 1e-9);
  EXPECT_NEAR(whole.maxX, 110.8, 1e-9);
  EXPECT_NEAR(whole.maxY, 30.1, 1e-9);
  const DisplayProjection plane;
  const mapengine::MapRect display = rect(109.95, 29.95, 110.85, 30.15);
  const QImage drawn = render(plane, display, {450, 100});
  EXPECT_EQ(pixelAt(drawn, plane, display, {110.7, 30.05}), QColor(Qt::green));
  EXPECT_EQ(pixelAt(drawn, plane, display, {110.5, 30.05}), QColor(Qt::white));
}

}  // namespace mapcanvas::test
