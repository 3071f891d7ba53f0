// Benchmarks of the map layers' data and the GIS export files on the synthetic register of 100 000
// rights, each against a baseline in the same run:
//   - the export of a county query's hits with their related rows (文件 of the result list; the
//     register given fees, documents and changes) against the sqlite3 shell's ATTACH + INSERT …
//     SELECT of the same rows into a template copy;
//   - the rebuild of the layer 采矿申请登记 from the register against GDAL writing the same polygons
//     into a fresh GeoPackage layer in one transaction;
//   - the import of that layer with its attribute table into another library against ogr2ogr copying
//     the same layer;
//   - the export of the registered rights up to 申请序号 75 000 as .shp + .dbf and .wap + .dbf against
//     ogr2ogr writing the rebuilt layer's polygons (all registered rights) to a shapefile.
//
//   bench_maplayers [Google Benchmark options]       (MRR_BENCH_ROWS=<n> for a smaller register)

#include "support/BenchSupport.h"
#include "support/RelatedRows.h"
#include "support/SqliteShell.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "forms/coords/MapContext.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/gisexport/GisCondition.h"
#include "veltrane/gisexport/GisExportRun.h"
#include "veltrane/map/HitExport.h"
#include "veltrane/map/LayerRebuild.h"
#include "veltrane/map/LibraryLayerCopy.h"

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kLayer = schema::kRegisterTable;

/// A county-sized window (about 40 × 40 km) around a mining district of the generator's province.
struct Window {
  double west = 111.2, east = 111.6, south = 27.2, north = 27.56;
};

/// The 申请序号 of the registered rights whose box lies in the window, in 申请序号 order.
db::ReadResult<QStringList> countyHits(db::Connection& registerDb) {
  const Window w;
  QStringList serials;
  const auto rows = registerDb.query(
      QStringLiteral("select 申请序号 from 采矿申请登记 where 项目类型>1000 and 东经起>=? and 东经止<=? and "
                     "北纬起>=? and 北纬止<=? order by 申请序号"),
      {w.west, w.east, w.south, w.north});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) serials << row.text(QStringLiteral("申请序号"));
  return serials;
}

void BM_ExportCountyHits(benchmark::State& state) {
  db::Connection registerDb;
  if (!bench::openFixture(state, registerDb, bench::registerWithRelatedRows())) return;
  const auto hits = countyHits(registerDb);
  if (!hits) return state.SkipWithError(qPrintable(hits.error().message));
  const QStringList& serials = *hits;
  QStringList lines;
  for (const QString& serial : serials) lines << kLayer + u',' + serial;
  mapwindow::HitExportJob job;
  job.main = &registerDb;
  job.hitFile = bench::scratchFile(QStringLiteral("kyqwk.txt"));
  job.templatePath = bench::templateFile();
  if (!TextFile::writeLines(job.hitFile, lines).ok()) return state.SkipWithError("cannot write the hit file");
  for (auto _ : state) {
    job.path = bench::scratchFile(QStringLiteral("hits.mdb"));
    if (!mapwindow::HitExport::run(job, nullptr)) return state.SkipWithError("export failed");
  }
  state.counters["hits"] = double(serials.size());
}
BENCHMARK(BM_ExportCountyHits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same register rows, and the rows of the related tables that share their 项目档案号, copied by
// the sqlite3 shell.
void BM_ExportCountyHitsSqliteShell(benchmark::State& state) {
  if (bench::SqliteShell::program().isEmpty()) return state.SkipWithError("no sqlite3 shell");
  db::Connection registerDb;
  if (!bench::openFixture(state, registerDb, bench::registerWithRelatedRows())) return;
  const auto hits = countyHits(registerDb);
  if (!hits) return state.SkipWithError(qPrintable(hits.error().message));
  const QString list = hits->join(u',');
  const QString picked = (QStringLiteral("(select 项目档案号 from src.") + schema::kRegisterTable +
                          QStringLiteral(" where 申请序号 in (%1))"))
                             .arg(list);
  QStringList commands{
      QStringLiteral("attach '%1' as src;").arg(bench::registerWithRelatedRows()), QStringLiteral("begin;"),
      (QStringLiteral("insert into ") + schema::kRegisterTable + QStringLiteral(" select * from src.") +
       schema::kRegisterTable + QStringLiteral(" where 申请序号 in (%1);"))
          .arg(list)};
  for (const char* related : {"采矿变更登记", "采矿延续登记", "采矿权缴费", "采矿权价款", "发文记录"})
    commands << QStringLiteral("insert into %1 select * from src.%1 where 项目档案号 in %2;")
                    .arg(QString::fromUtf8(related), picked);
  commands << QStringLiteral("commit;");
  for (auto _ : state) {
    const QString target = bench::scratchFile(QStringLiteral("shell.mdb"));
    if (!bench::copyTemplate(target) || !bench::SqliteShell::run(target, commands))
      return state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_ExportCountyHitsSqliteShell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// A map library of its own with the layer 采矿申请登记 rebuilt from the synthetic register.
struct RebuiltLibrary {
  db::Connection registerDb, mapDb;
  mapengine::MapLibrary library;
  forms::MapContext context;
  QString failure;
  QString path;

  RebuiltLibrary() {
    failure = bench::openRegisterAndMap(registerDb, library, mapDb);
    context.library = &library;
    context.mapDb = &mapDb;
    context.mainConn = &registerDb;
    context.layerTplKind = forms::LayerTplKind::Geographic;
  }
  bool rebuild() {
    bool done = false;
    mapwindow::LayerRebuild::run(context, {kLayer}, nullptr,
                                 [&](const QString& message) { done = message.contains(QStringLiteral("导入完成")); });
    return done;
  }
};

/// The library rebuilt once per process: by BM_RebuildRegisterLayer, or on first use.
RebuiltLibrary* gRebuilt = nullptr;

void finishRebuilt(RebuiltLibrary& made, bool rebuilt) {
  if (made.failure.isEmpty() && !rebuilt) made.failure = QStringLiteral("rebuild failed");
  made.path = made.library.path();
  made.library.close();
  gRebuilt = &made;
}

RebuiltLibrary& rebuiltFixture() {
  if (!gRebuilt) {
    auto* made = new RebuiltLibrary;
    finishRebuilt(*made, made->failure.isEmpty() && made->rebuild());
  }
  return *gRebuilt;
}

void BM_RebuildRegisterLayer(benchmark::State& state) {
  if (gRebuilt) return state.SkipWithError("the layer was rebuilt already");
  for (auto _ : state) {
    state.PauseTiming();
    auto* made = new RebuiltLibrary;
    if (!made->failure.isEmpty()) return state.SkipWithError(qPrintable(made->failure));
    state.ResumeTiming();
    const bool rebuilt = made->rebuild();
    state.PauseTiming();
    finishRebuilt(*made, rebuilt);
    if (!rebuilt) return state.SkipWithError("rebuild failed");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RebuildRegisterLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

using DatasetPtr = std::unique_ptr<void, decltype(&GDALClose)>;

/// The polygons of the rebuilt layer, read once through OGR.
std::vector<OGRGeometryH>& layerPolygons() {
  static std::vector<OGRGeometryH> polygons = [] {
    std::vector<OGRGeometryH> out;
    const QByteArray file = rebuiltFixture().path.toUtf8();
    DatasetPtr source(GDALOpenEx(file.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr),
                      &GDALClose);
    OGRLayerH layer = source ? GDALDatasetGetLayerByName(source.get(), kLayer.toUtf8().constData()) : nullptr;
    if (!layer) return out;
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
      if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature)) out.push_back(OGR_G_Clone(geometry));
      OGR_F_Destroy(feature);
    }
    return out;
  }();
  return polygons;
}

void BM_RebuildGdalBaseline(benchmark::State& state) {
  if (!rebuiltFixture().failure.isEmpty()) return state.SkipWithError(qPrintable(rebuiltFixture().failure));
  const std::vector<OGRGeometryH>& polygons = layerPolygons();
  if (polygons.empty()) return state.SkipWithError("no polygons read from the rebuilt layer");
  GDALDriverH driver = GDALGetDriverByName("GPKG");
  for (auto _ : state) {
    const QByteArray path = bench::scratchFile(QStringLiteral("gdal.gpkg")).toUtf8();
    DatasetPtr target(GDALCreate(driver, path.constData(), 0, 0, 0, GDT_Unknown, nullptr), &GDALClose);
    OGRLayerH layer = GDALDatasetCreateLayer(target.get(), "areas", nullptr, wkbMultiPolygon, nullptr);
    OGRFieldDefnH key = OGR_Fld_Create("申请序号", OFTString);
    OGR_L_CreateField(layer, key, TRUE);
    OGR_Fld_Destroy(key);
    GDALDatasetStartTransaction(target.get(), FALSE);
    qint64 serial = 0;
    for (OGRGeometryH polygon : polygons) {
      OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
      OGR_F_SetFieldString(feature, 0, QByteArray::number(++serial).constData());
      OGR_F_SetGeometry(feature, polygon);
      const OGRErr written = OGR_L_CreateFeature(layer, feature);
      OGR_F_Destroy(feature);
      if (written != OGRERR_NONE) return state.SkipWithError("a feature could not be written");
    }
    GDALDatasetCommitTransaction(target.get());
  }
  state.counters["polygons"] = double(polygons.size());
}
BENCHMARK(BM_RebuildGdalBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ImportLayer(benchmark::State& state) {
  if (!rebuiltFixture().failure.isEmpty()) return state.SkipWithError(qPrintable(rebuiltFixture().failure));
  const QString source = rebuiltFixture().path;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh library without the layer of that name, which the copy would refuse.
    db::Connection registerDb, mapDb;
    mapengine::MapLibrary target;
    const QString failure = bench::openRegisterAndMap(registerDb, target, mapDb);
    if (!failure.isEmpty()) return state.SkipWithError(qPrintable(failure));
    target.deleteLayer(kLayer);
    forms::MapContext context;
    context.library = &target;
    context.mapDb = &mapDb;
    context.mainConn = &registerDb;
    mapwindow::LibraryLayerCopy copy(context);
    state.ResumeTiming();
    if (!copy.open(source)) return state.SkipWithError("cannot open the rebuilt library");
    if (copy.importLayer(kLayer).status != mapwindow::LibraryLayerCopy::Status::Copied)
      return state.SkipWithError("the layer was not copied");
    copy.close();
  }
}
BENCHMARK(BM_ImportLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

db::DbResult runTool(const QString& name, const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(name);
  if (program.isEmpty()) return db::DbResult::failure(name + QStringLiteral(" is not installed"));
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(-1) || process.exitCode() != 0)
    return db::DbResult::failure(QString::fromUtf8(process.readAllStandardError()));
  return {};
}

void BM_ImportOgr2ogrBaseline(benchmark::State& state) {
  if (!rebuiltFixture().failure.isEmpty()) return state.SkipWithError(qPrintable(rebuiltFixture().failure));
  for (auto _ : state) {
    const QString target = bench::scratchFile(QStringLiteral("ogr.gpkg"));
    const db::DbResult r = runTool(QStringLiteral("ogr2ogr"), {"-f", "GPKG", target, rebuiltFixture().path, kLayer});
    if (!r) return state.SkipWithError(qPrintable(r.message));
  }
}
BENCHMARK(BM_ImportOgr2ogrBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_GisExport(benchmark::State& state, gisexport::ExportFormat format) {
  db::Connection registerDb;
  if (!bench::openFixture(state, registerDb, bench::syntheticRegisterFile())) return;
  const std::vector<glossary::DicEntry> dic;
  const std::vector<glossary::MineralCode> minerals;
  const glossary::CodeCaches caches{dic, minerals};
  gisexport::RunRequest request;
  request.connection = &registerDb;
  request.table = kLayer;
  request.ticked = gisexport::offeredColumns(registerDb, kLayer);
  request.caches = &caches;
  // The table's running number is a 5-digit field: an area file of the whole register (about 122 000
  // areas) would not fit it, so both runs take the registered rights up to 申请序号 75 000.
  request.conditionText = QStringLiteral(" 项目类型 > 1000  And  申请序号 <= 75000 ");
  const QString suffix = format == gisexport::ExportFormat::MapGis ? QStringLiteral("wap") : QStringLiteral("shp");
  gisexport::RunHooks hooks;
  hooks.stage = [](const QString&) {};
  hooks.showErrorList = [](const QString&) {};
  int count = 0;
  for (auto _ : state) {
    const QString folder = bench::scratchFile(QStringLiteral("gis"));
    QDir().mkpath(folder);
    hooks.askPath = [&](const QString&) { return std::optional<QString>(folder + QStringLiteral("/reg.") + suffix); };
    const gisexport::RunResult result = gisexport::runExport(format, request, hooks);
    if (result.outcome != gisexport::RunOutcome::Written)
      return state.SkipWithError(
          qPrintable(QStringLiteral("the export did not write: outcome %1").arg(int(result.outcome))));
    count = result.count;
  }
  state.counters["records"] = count;
}
BENCHMARK_CAPTURE(BM_GisExport, shapefile, gisexport::ExportFormat::Shapefile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_GisExport, mapgis, gisexport::ExportFormat::MapGis)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_GisExportOgr2ogrBaseline(benchmark::State& state) {
  if (!rebuiltFixture().failure.isEmpty()) return state.SkipWithError(qPrintable(rebuiltFixture().failure));
  for (auto _ : state) {
    const QString folder = bench::scratchFile(QStringLiteral("ogrshp"));
    QDir().mkpath(folder);
    const db::DbResult r = runTool(QStringLiteral("ogr2ogr"),
                                   {"-f", "ESRI Shapefile", folder + "/reg.shp", rebuiltFixture().path, kLayer});
    if (!r) return state.SkipWithError(qPrintable(r.message));
  }
}
BENCHMARK(BM_GisExportOgr2ogrBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  GDALAllRegister();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
