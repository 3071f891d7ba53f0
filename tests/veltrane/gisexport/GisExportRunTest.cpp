// A run of the GIS export window: the order of its checks, the target beside the chosen file, a
// condition that does not parse refused, the coordinate check stopping only the area file, a writer
// failure, and every file written read back by GDAL; on SQLite and on the PostgreSQL test server.
#include "support/GisFiles.h"
#include "support/RegisterTest.h"
#include "support/veltrane/NewRegFixture.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/gisexport/GisCondition.h"
#include "veltrane/gisexport/GisExportRun.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace gisexport;

// Runs runExport() on a register with two rights, once per database engine, and checks the
// outcome, the count and the files. SetUp() prepares a request that passes the checks and hooks
// that record dialog filters, stage texts and error lists, so a test can tell how far a run came.
// A test then alters the request, the data or `chosen` and compares the result. The GDAL
// comparisons come after the outcome checks and are skipped where ogrinfo gives no output.
const QString kSquare =
    QStringLiteral("1,4,1,116.3000,39.4500,2,116.3100,39.4500,3,116.3100,39.4400,4,116.3000,39.4400,1000,800,1号,1,");
// Only the first longitude, 141, and the label differ from kSquare, so a run stopped by this
// record is stopped by that vertex.
const QString kOutside =
    QStringLiteral("1,4,1,141.0000,39.4500,2,116.3100,39.4500,3,116.3100,39.4400,4,116.3000,39.4400,1000,800,2号,1,");

class GisExportRunTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp() returns only from that function. Without this line the inserts
    // below would run although the test has been skipped.
    if (IsSkipped()) return;
    addRight(1, kSquare, QStringLiteral("红山矿"));
    addRight(2, kSquare, QStringLiteral("O'Brien矿"));
    request.connection = &data.conn();
    request.table = schema::kRegisterTable;
    request.ticked = offeredColumns(data.conn(), request.table);
    request.caches = &caches;
    // Every call leaves its filter in the list, so an empty list proves that a run ended before it
    // asked for a file.
    hooks.askPath = [this](const QString& filter) -> std::optional<QString> {
      filters << filter;
      return chosen;
    };
    hooks.stage = [this](const QString& text) { stages << text; };
    hooks.showErrorList = [this](const QString& list) { errorLists << list; };
    chosen = QDir(dir.path()).filePath("out.shp");
  }
  void addRight(int serial, const QString& coords, const QString& name) {
    data.insert(schema::kRegisterTable, {{"申请序号", serial},
                                         {"项目类型", 1010},
                                         {"许可证号", QStringLiteral("L%1").arg(serial)},
                                         {"矿山名称", name},
                                         {"区域坐标", coords}});
  }

  QTemporaryDir dir;
  // `caches` is initialised from the two lists, and members are initialised in declaration order,
  // so both lists must stay above it.
  const std::vector<glossary::DicEntry> dic;
  const std::vector<glossary::MineralCode> minerals;
  const glossary::CodeCaches caches{dic, minerals};
  RunRequest request;
  RunHooks hooks;
  std::optional<QString> chosen;
  QStringList filters, stages, errorLists;
};

TEST_P(GisExportRunTest, TheShapefileRunWritesThreeFilesThatGdalReadsAlike) {
  const RunResult result = runExport(ExportFormat::Shapefile, request, hooks);
  ASSERT_EQ(result.outcome, RunOutcome::Written);
  EXPECT_EQ(result.count, 2);
  EXPECT_EQ(filters, QStringList{"ArcView Shape文件 (*.shp)|*.shp"});
  // The last stage text is empty; it closes the loading box after the work is done.
  EXPECT_EQ(stages, (QStringList{"正在进行图形数据转换...", "正在进行属性数据转换...", ""}));
  const QString shapes = test::ogrinfoAll(chosen.value());
  if (shapes.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(shapes.contains("Feature Count: 2")) << shapes.toStdString();
  const QString table = test::ogrinfoAll(QDir(dir.path()).filePath("out.dbf"));
  EXPECT_TRUE(table.contains("Feature Count: 2")) << table.toStdString();
  EXPECT_TRUE(table.contains(QStringLiteral("O'Brien矿"))) << table.toStdString();
  // The table's code-page mark says GBK: a reader that is not told gets the names right too.
  const QByteArray header = test::fileBytes(QDir(dir.path()).filePath("out.dbf"));
  // This has to be an ASSERT: a shorter file must end the test before the byte at index 29 is
  // read.
  ASSERT_GT(header.size(), 29);
  EXPECT_EQ(quint8(header[29]), 0x7A);
  const QString untold = test::ogrinfoAll(chosen.value(), false);
  EXPECT_TRUE(untold.contains(QStringLiteral("矿山名称 (String) = O'Brien矿"))) << untold.toStdString();
}

TEST_P(GisExportRunTest, TheAreaFileRunCountsTheSelectionAndItsTableOpensInGdal) {
  chosen = QDir(dir.path()).filePath("out.wap");
  // The condition matches one of the two rights, so a count of 1 shows that the selection is
  // counted and not the whole table.
  request.conditionText = QStringLiteral(" 许可证号 = 'L2' ");
  const RunResult result = runExport(ExportFormat::MapGis, request, hooks);
  ASSERT_EQ(result.outcome, RunOutcome::Written);
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(stages.first(), QStringLiteral("正在进行图形数据结构检错..."));
  EXPECT_TRUE(test::fileBytes(*chosen).startsWith("WMAP9023\r\n"));
  const QString table = test::ogrinfoAll(QDir(dir.path()).filePath("out.dbf"));
  if (table.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(table.contains("Feature Count: 1")) << table.toStdString();
}

TEST_P(GisExportRunTest, ChecksComeInTheOrderOfEachRun) {
  // Two obstacles are set at once: no column is ticked, and no record has serial 99. The outcome
  // therefore shows which check comes first in each format.
  request.ticked.clear();
  request.conditionText = QStringLiteral(" 申请序号 = 99 ");
  // The area file asks for a column first, the shapefile for a record first.
  EXPECT_EQ(runExport(ExportFormat::MapGis, request, hooks).outcome, RunOutcome::NoColumn);
  EXPECT_EQ(runExport(ExportFormat::Shapefile, request, hooks).outcome, RunOutcome::Empty);
  // With the condition gone the shapefile run finds its records and gets as far as the column
  // check.
  request.conditionText.clear();
  EXPECT_EQ(runExport(ExportFormat::Shapefile, request, hooks).outcome, RunOutcome::NoColumn);
  EXPECT_TRUE(filters.isEmpty());
}

TEST_P(GisExportRunTest, AConditionThatDoesNotParseNeverRuns) {
  // The texts hold a second statement, a trailing comment mark and a column the table does not
  // have. Each must be refused as a whole, and the row count below shows that the delete was not
  // carried out.
  for (const QString& text : {QStringLiteral(" 申请序号 = 1; delete from ") + schema::kRegisterTable,
                              QStringLiteral(" 矿山名称 = 'a' or 1=1 --"), QStringLiteral(" 无此字段 = 1 ")}) {
    request.conditionText = text;
    EXPECT_EQ(runExport(ExportFormat::Shapefile, request, hooks).outcome, RunOutcome::ConditionRefused)
        << text.toStdString();
  }
  EXPECT_EQ(data.count(schema::kRegisterTable), 2);
  // A quote typed into a builder value is quoted, so the clause selects its record.
  ClauseInput clause;
  clause.field = QStringLiteral("矿山名称");
  clause.adoType = db::ado::VarWChar;
  clause.op = QStringLiteral("=");
  clause.value = QStringLiteral("O'Brien矿");
  // clauseText() has to double the quote inside O'Brien矿. A count of 1 shows both that the clause
  // parses and that it still matches the stored name.
  request.conditionText = clauseText(clause).value();
  EXPECT_EQ(runExport(ExportFormat::Shapefile, request, hooks).count, 1);
}

TEST_P(GisExportRunTest, AVertexOutOfRangeStopsTheAreaFileBeforeTheDialogButNotTheShapefile) {
  addRight(3, kOutside, QStringLiteral("越界矿"));
  EXPECT_EQ(runExport(ExportFormat::MapGis, request, hooks).outcome, RunOutcome::CheckStopped);
  ASSERT_EQ(errorLists.size(), 1);
  // The entry names the record by serial, licence and project name, so the user can find the right
  // whose coordinates stopped the run.
  EXPECT_TRUE(errorLists[0].contains(QStringLiteral(" 1   申请序号:3,  许可证号:L3,  项目名称:越界矿")));
  EXPECT_TRUE(filters.isEmpty());
  // The same three records pass as a shapefile, as the range check belongs to the area file alone.
  EXPECT_EQ(runExport(ExportFormat::Shapefile, request, hooks).outcome, RunOutcome::Written);
}

TEST_P(GisExportRunTest, TheFileNameDecidesTheTableBesideIt) {
  // The folder is the chosen file's folder, even when its name holds the file's name.
  const QString folder = QDir(dir.path()).filePath("out.shp.d");
  ASSERT_TRUE(QDir().mkpath(folder));
  chosen = QDir(folder).filePath("out.shp");
  const RunResult written = runExport(ExportFormat::Shapefile, request, hooks);
  EXPECT_EQ(written.target.dbfPath, QDir(folder).filePath("out.dbf"));
  EXPECT_TRUE(QFileInfo::exists(written.target.dbfPath));

  struct Case {
    const char* name;
    RunOutcome outcome;
  };
  // The limit counts bytes, with two for a Chinese character: 矿区范围 has 4 x 2 = 8 and passes, while
  // 矿区范围图 has 10 and is too long, like the nine letters of abcdefghi. A name without a point is
  // refused with an outcome of its own.
  const Case cases[] = {{"abcdefgh.shp", RunOutcome::Written},
                        {"abcdefghi.shp", RunOutcome::StemTooLong},
                        {"矿区范围图.shp", RunOutcome::StemTooLong},
                        {"矿区范围.shp", RunOutcome::Written},
                        {"a.b.shp", RunOutcome::Written},
                        {"nopoint", RunOutcome::NoPoint}};
  for (const Case& c : cases) {
    chosen = QDir(dir.path()).filePath(QString::fromUtf8(c.name));
    EXPECT_EQ(runExport(ExportFormat::Shapefile, request, hooks).outcome, c.outcome) << c.name;
  }
  // The stem ends at the first point, so a.b.shp gets the table a.dbf and not a.b.dbf.
  EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("a.dbf")));
  chosen.reset();
  EXPECT_EQ(runExport(ExportFormat::Shapefile, request, hooks).outcome, RunOutcome::Cancelled);
}

TEST_P(GisExportRunTest, AFileThatCannotBeWrittenIsAFailureWithoutACount) {
  chosen = QDir(dir.path()).filePath("missing/out.wap");
  const RunResult result = runExport(ExportFormat::MapGis, request, hooks);
  EXPECT_EQ(result.outcome, RunOutcome::WriteFailed);
  // The table must not appear either, since a table without its area file would be half an export.
  EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("missing/out.dbf")));
  EXPECT_EQ(stages.last(), QString());  // the loading box is closed
}

TEST_P(GisExportRunTest, TheAreaFileTableHasOneRowPerAreaWritten) {
  // The first right loses its coordinates and so gives no area. If its row were still written, the
  // table would have two rows for one area and the rows would no longer line up with the areas.
  ASSERT_TRUE(data.conn().execute("update 采矿申请登记 set 区域坐标=NULL where 申请序号=1"));
  chosen = QDir(dir.path()).filePath("out.wap");
  const RunResult result = runExport(ExportFormat::MapGis, request, hooks);
  ASSERT_EQ(result.outcome, RunOutcome::Written) << errorLists.join('|').toStdString();
  EXPECT_TRUE(test::fileBytes(*chosen).startsWith("WMAP9023\r\n1\r\n"));  // one area: N = 1
  const QString table = test::ogrinfoAll(QDir(dir.path()).filePath("out.dbf"));
  if (table.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(table.contains("Feature Count: 1")) << table.toStdString();
  // The name must be that of the second right; a row taken by position from the full selection
  // would show 红山矿 instead.
  EXPECT_TRUE(table.contains(QStringLiteral("矿山名称 (String) = O'Brien矿"))) << table.toStdString();
  EXPECT_TRUE(table.contains(QStringLiteral("矿体标识 (String) = 1号"))) << table.toStdString();
}

// googletest runs the TEST_P bodies only through this instantiation, once for each engine that
// bothEngines() supplies.
INSTANTIATE_TEST_SUITE_P(Engines, GisExportRunTest, bothEngines(), engineParamName);

}  // namespace
