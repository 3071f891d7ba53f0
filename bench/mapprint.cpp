// Benchmarks of map-sheet printing on a library of 100 000 mining areas (the synthetic areas of
// bench_mapengine, one province): an A0 landscape sheet of the whole province at 1 : 1 000 000 and
// an A4 landscape sheet of one county at 1 : 50 000, each printed to a PDF file through the sheet's
// print routine (title, frame, border, map at true scale, foot labels, scale bar), with the file's
// size; beside them, in the same run, the map window's render of the same ground into a screen
// image (1920 × 1080 at 96 dpi), the baseline.
//
//   QT_QPA_PLATFORM=offscreen bench_mapprint [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/SyntheticAreas.h"

#include "common/core/db/SchemaNames.h"
#include "mapcanvas/MapCanvas.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/mapprint/CanvasSheetMap.h"
#include "veltrane/mapprint/MapSheetPrinter.h"
#include "veltrane/mapprint/SheetLayout.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace {

using mapengine::MapRect;

constexpr int kAreas = 100000;
constexpr int kA0 = 0, kA4 = 4;

struct PrintFixture {
  mapengine::MapLibrary library;
  mapengine::CompoundMap map;
  std::unique_ptr<mapcanvas::MapCanvas> canvas;
  MapRect province;
  MapRect county{111.3, 27.2, 111.75, 27.56, false};
};

PrintFixture& fixture() {
  static PrintFixture* shared = [] {
    auto* f = new PrintFixture;
    const QString path = bench::scratchFile(QStringLiteral("mapprint.gpkg"));
    if (mapengine::MapLibrary::createEmpty(path) != mapengine::MapError::None ||
        f->library.open(path) != mapengine::MapError::None)
      return f;
    bench::drawAreaFigures(f->library, schema::kRegisterTable, bench::makeAreaFigures(kAreas, 1));
    f->map.attach(f->library.handle());
    f->map.open(mapengine::EmptyLibrary::rightsMap());
    const bench::AreaExtent extent;
    f->province = {extent.west, extent.south, extent.east, extent.north, false};
    f->canvas = std::make_unique<mapcanvas::MapCanvas>();
    f->canvas->resize(1920, 1080);
    f->canvas->setCompoundMap(&f->map);
    f->canvas->setProjection(2, 1);
    return f;
  }();
  return *shared;
}

/// A landscape sheet of the paper at 1 : scale about the rectangle's centre, laid out as the
/// composer lays out its default page.
mapprint::MapSheet sheetOf(int paper, const MapRect& ground, double scale) {
  using namespace mapprint;
  MapSheet s;
  s.paper = paper;
  s.rt = previewScale(kPreviewWidth, paper, false);
  const PrintPosition p = paperPosition(paper, false);
  s.x0 = p.x0, s.y0 = p.y0, s.x1 = p.x1, s.y1 = p.y0 + (p.x1 - p.x0) * 0.6;
  for (const SheetSwitch on : {ShowScale, ShowDate, ShowUnit, ShowBorder, ShowAreas}) s.switches[on] = true;
  s.centreX = ground.centre().x, s.centreY = ground.centre().y, s.scale = scale;
  s.view = ground;
  s.title = QStringLiteral("矿业权分布图");
  s.elements.map = QRectF(s.x0 * s.rt, s.y0 * s.rt, (s.x1 - s.x0) * s.rt, (s.y1 - s.y0) * s.rt);
  s.elements.title = QRectF(1500, 150, 3000, 300);
  for (QRectF& f : s.elements.foot) f = QRectF(0, 0, 600, 135);
  s.footTexts = {QString(),
                 QString(),
                 QStringLiteral("1：%1").arg(scale),
                 QStringLiteral("2024年1月2日"),
                 QStringLiteral("Ostrovar"),
                 QString()};
  autoArrange(s.elements);
  return s;
}

void printSheet(benchmark::State& state, int paper, QPageSize::PageSizeId size, const MapRect& ground, double scale) {
  PrintFixture& f = fixture();
  if (!f.canvas) return state.SkipWithError("no map library fixture");
  const mapprint::MapSheet sheet = sheetOf(paper, ground, scale);
  const QString pdf = bench::scratchFile(QStringLiteral("sheet.pdf"));
  mapprint::CanvasSheetMap maps(f.canvas.get(), nullptr);
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFullPage(true);
    QPainter painter(&printer);
    mapprint::MapSheetPrinter::drawSheet(painter, printer.resolution(), sheet, maps, false);
    painter.end();
  }
  state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

/// The map window's render of the ground the sheet shows into a screen image.
void renderScreen(benchmark::State& state, int paper, const MapRect& ground, double scale) {
  PrintFixture& f = fixture();
  if (!f.canvas) return state.SkipWithError("no map library fixture");
  const mapprint::MapSheet sheet = sheetOf(paper, ground, scale);
  // The map box's ground at the sheet's scale, shown whole in the image.
  const double widthMm = sheet.x1 - sheet.x0, heightMm = sheet.y1 - sheet.y0;
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image holds the box's proportions at screen resolution: scale × box mm in 1920 pixels.
    const double screenScale = scale * widthMm / (1920 / 96.0 * 25.4);
    f.canvas->renderAtScale(painter, QSize(1920, int(1920 * heightMm / widthMm)), 96, ground.centre(), screenScale);
  }
}

void BM_PrintA0Province(benchmark::State& state) {
  printSheet(state, kA0, QPageSize::A0, fixture().province, 1000000);
}
BENCHMARK(BM_PrintA0Province)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenImageProvince(benchmark::State& state) {
  renderScreen(state, kA0, fixture().province, 1000000);
}
BENCHMARK(BM_ScreenImageProvince)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintA4County(benchmark::State& state) {
  printSheet(state, kA4, QPageSize::A4, fixture().county, 50000);
}
BENCHMARK(BM_PrintA4County)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenImageCounty(benchmark::State& state) {
  renderScreen(state, kA4, fixture().county, 50000);
}
BENCHMARK(BM_ScreenImageCounty)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the canvas is a widget
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
