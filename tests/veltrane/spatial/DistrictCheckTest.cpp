// The district containment check of one case and of a district's licences, against a county of two
// polygons and a province of one, on a database file and on the office on the PostgreSQL test server.

#include "SpatialFixture.h"

#include "support/ScriptedMessages.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "mapengine/MapLayer.h"
#include "veltrane/spatial/DistrictBound.h"
#include "veltrane/spatial/DistrictCheck.h"

namespace {

using spatial::BoundAllResult;

// Builds the square map figures from which the fixture makes its districts, with the ring closed
// by repeating the first corner. Each parameterised test then starts with a county of two polygons
// under one OID and a province around it, both linked to their codes in the map database. The
// tests go up in layers: the rules for codes, the containment test of a prepared DistrictBound,
// the verdict on one case, and the batch over the register. Cases are placed by coordinates
// inside, across or outside those squares.
mapengine::Figure squareFigure(double x, double y, double size) {
  return mapengine::Figure::area({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
}

class DistrictCheckTest : public SpatialFixture {
 protected:
  void SetUp() override {
    SpatialFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here before the map library is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    // County 110101: two squares apart; province 110000: one square around both.
    mapengine::MapLayer counties = maps.library.layer(QStringLiteral("县行政区"));
    const qint64 a = counties.addFigure(squareFigure(116.0, 40.0, 1.0)).first();
    const qint64 b = counties.addFigure(squareFigure(117.0, 40.0, 1.0)).first();
    // The squares span 116 to 117 and 117 to 118 and meet at 117. Joining them in a compound gives
    // the county a single OID for its one row.
    const qint64 county = counties.createCompound(mapengine::OidList{a, b}).first();
    // This row ties the figure to its code. 110102 gets no such row and serves below as the
    // district that cannot be found.
    ASSERT_TRUE(maps.mapDb.insertRow(QStringLiteral("县行政区"), {QStringLiteral("OID"), QStringLiteral("geo_code")},
                                     {county, 110101}));
    // Spans 115 to 119 by 39 to 43, so an area across the county's inner edge still lies inside
    // the province, while one at 121 does not.
    const qint64 province =
        maps.library.layer(QStringLiteral("省行政区")).addFigure(squareFigure(115.0, 39.0, 4.0)).first();
    ASSERT_TRUE(maps.mapDb.insertRow(QStringLiteral("省行政区"), {QStringLiteral("OID"), QStringLiteral("geo_code")},
                                     {province, 110000}));
    // Holds addresses of fixture objects, so it is filled anew for each test. The unit code is the
    // number before the blank.
    services = {&data.conn(), &maps.mapDb, &maps.library, QStringLiteral("110101 两块县")};
  }

  spatial::DistrictServices services;
};

// Trailing zeros decide: 110000 gives the province layer and prefix 11, 110100 the prefecture
// layer and 1101. A code without them, even the short 11, goes to the county layer and is its own
// prefix.
TEST(DistrictLevelTest, TheCodeChoosesTheLayerAndTheLicencePrefix) {
  const struct {
    qint32 code;
    const char* layer;
    const char* prefix;
  } cases[] = {{110000, "省行政区", "11"},
               {110100, "地区级行政区", "1101"},
               {110101, "县行政区", "110101"},
               {11, "县行政区", "11"}};
  for (const auto& c : cases) {
    EXPECT_EQ(spatial::districtLayerOf(c.code), QString::fromUtf8(c.layer)) << c.code;
    EXPECT_EQ(spatial::districtPrefixOf(c.code), QString::fromUtf8(c.prefix)) << c.code;
  }
  EXPECT_EQ(spatial::districtCodeOf(QStringLiteral("110101 两块县")), 110101);
}

TEST_P(DistrictCheckTest, APolygonOfTheDistrictMustCoverTheWholeArea) {
  const spatial::DistrictBound county = spatial::DistrictBound::prepare(maps.library, maps.mapDb, 110101);
  ASSERT_EQ(county.status(), spatial::DistrictBound::Status::Found);
  EXPECT_TRUE(county.contains(square(116.2, 40.2, 0.2)));   // in the first polygon
  EXPECT_TRUE(county.contains(square(117.5, 40.5, 0.2)));   // in the second
  // The west and south sides lie exactly on the county's edge, and that still counts as contained.
  EXPECT_TRUE(county.contains(square(116.0, 40.0, 0.5)));   // along the boundary
  // Runs from 116.9 to 117.1 across the common edge. The two polygons cover it together, but
  // neither does alone.
  EXPECT_FALSE(county.contains(square(116.9, 40.2, 0.2)));  // straddling both
  // Each block fits a different polygon. The blocks are not judged singly: one polygon has to hold
  // them all.
  EXPECT_FALSE(county.contains(blocks({square(116.2, 40.2, 0.2), square(117.5, 40.5, 0.2)})));
  EXPECT_FALSE(county.contains(square(120.0, 40.0, 0.2)));
  // A district that cannot be found lets every area pass.
  EXPECT_TRUE(spatial::DistrictBound::prepare(maps.library, maps.mapDb, 110102).contains(square(120, 40, 0.2)));
}

TEST_P(DistrictCheckTest, TheCaseCheckTellsByMode) {
  addArea(schema::kRegisterTable, 1, square(116.2, 40.2, 0.2), {{QStringLiteral("矿山名称"), QStringLiteral("内矿")}});
  addArea(schema::kRegisterTable, 2, square(116.9, 40.2, 0.2), {{QStringLiteral("矿山名称"), QStringLiteral("跨矿")}});
  // A delineation keeps its name in 矿区名称, not 矿山名称, and the verdict must quote it from there.
  addArea(schema::kDelineationTable, 3, square(120.0, 40.0, 0.2),
          {{QStringLiteral("矿区名称"), QStringLiteral("外区")}});
  using Outcome = forms::SpatialVerdict::Outcome;
  struct Case {
    QString table;
    qint32 sqxh;
    // Mode 1 also announces a pass, mode 0 keeps it quiet. A refusal carries its text in either
    // mode.
    int mode;
    Outcome outcome;
    QStringList texts;
  };
  const auto textsOf = [](const forms::SpatialVerdict& verdict) {
    QStringList texts;
    for (const ui::Message& message : verdict.messages) texts << message.text;
    return texts;
  };
  // Serial 99 has no row in the register. It passes without a message even in mode 1, unlike a
  // real pass.
  const Case cases[] = {
      {schema::kRegisterTable, 1, 0, Outcome::Passed, {}},
      {schema::kRegisterTable, 1, 1, Outcome::Passed, {QStringLiteral("【内矿】矿区越界检验通过!")}},
      {schema::kRegisterTable, 2, 0, Outcome::Refused, {QStringLiteral("【跨矿】跨出本级行政区界")}},
      {schema::kDelineationTable, 3, 1, Outcome::Refused, {QStringLiteral("【外区】跨出本级行政区界")}},
      {schema::kRegisterTable, 99, 1, Outcome::Passed, {}},
  };
  for (const Case& c : cases) {
    const forms::SpatialVerdict verdict = spatial::districtVerdict(services, c.table, c.sqxh, c.mode);
    EXPECT_EQ(verdict.outcome, c.outcome) << c.sqxh << " mode " << c.mode;
    EXPECT_EQ(textsOf(verdict), c.texts) << c.sqxh << " mode " << c.mode;
  }
  // Case 2 was refused under the county code, so the silence here comes from the national code
  // alone. services is changed in place, which is why the table of cases has to run first.
  services.unitCode = QStringLiteral("100000 全国");
  EXPECT_TRUE(spatial::districtVerdict(services, schema::kRegisterTable, 2, 1).messages.isEmpty());
  // A district without a figure is told when a pass would be announced, not in the quiet mode; the
  // check then did not run.
  services.unitCode = QStringLiteral("110102 无图县");
  EXPECT_TRUE(spatial::districtVerdict(services, schema::kRegisterTable, 2, 0).messages.isEmpty());
  const forms::SpatialVerdict missing = spatial::districtVerdict(services, schema::kRegisterTable, 2, 1);
  EXPECT_EQ(missing.outcome, Outcome::NotRun);
  EXPECT_EQ(textsOf(missing), QStringList{QStringLiteral("行政区【110102】图形面元未生成！")});
  EXPECT_TRUE(scripted.messages.texts().isEmpty());  // the check itself shows nothing
}

TEST_P(DistrictCheckTest, TheBatchListsTheLicencesOfTheDistrictThatLeaveIt) {
  const QString rights = schema::kRegisterTable;
  addArea(rights, 1, square(116.2, 40.2, 0.2), {{QStringLiteral("许可证号"), QStringLiteral("1101010000001")}});
  addArea(rights, 2, square(116.9, 40.2, 0.2), {{QStringLiteral("许可证号"), QStringLiteral("1101010000002")}});
  addArea(rights, 3, square(121.0, 40.2, 0.2), {{QStringLiteral("许可证号"), QStringLiteral("1101010000003")}});
  // Lies in the same place as right 3, but its number begins 1201, so the licence prefix alone
  // keeps it out of the hits.
  addArea(rights, 4, square(121.0, 40.2, 0.2), {{QStringLiteral("许可证号"), QStringLiteral("1201010000004")}});
  // A row without any area: its licence belongs to the district, yet it must not be listed as
  // leaving it.
  data.insert(rights, {{QStringLiteral("申请序号"), 5}, {QStringLiteral("许可证号"), QStringLiteral("1101010000005")}});
  const QString hits = data.folder().filePath(QStringLiteral("kyqwk.txt"));
  int steps = 0;
  spatial::BoundAllOutcome county = spatial::Check_Bound_All(services, 110101, hits, [&](int, int maximum) {
    EXPECT_EQ(maximum, 5);
    ++steps;
  });
  // Failed means that at least one licence leaves the district, not that the run broke off.
  EXPECT_EQ(county.result, BoundAllResult::Failed);
  // One step for each licence beginning 110101, which are 1, 2, 3 and 5.
  EXPECT_EQ(steps, 4);
  QStringList lines = TextFile::readLines(hits).lines;
  // Sorted because the order of the lines in the file is not part of what is tested.
  lines.sort();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("采矿申请登记,2"), QStringLiteral("采矿申请登记,3")}));
  // The province takes licences beginning "11" and tests them against its own figure.
  EXPECT_EQ(spatial::Check_Bound_All(services, 110000, hits).result, BoundAllResult::Failed);
  // Right 2, from 116.9 to 117.1, lies within the province, so only right 3 is left. The single
  // line also shows that a run replaces the hits of the run before.
  EXPECT_EQ(TextFile::readLines(hits).lines, QStringList{QStringLiteral("采矿申请登记,3")});
  // The national code reads nothing and leaves the file; a district without a figure says so.
  EXPECT_EQ(spatial::Check_Bound_All(services, 100000, hits).result, BoundAllResult::Passed);
  EXPECT_EQ(TextFile::readLines(hits).lines.size(), 1);
  const spatial::BoundAllOutcome missing = spatial::Check_Bound_All(services, 11, hits);
  EXPECT_EQ(missing.result, BoundAllResult::DistrictMissing);
  EXPECT_EQ(missing.message, QStringLiteral("行政区【11】图形面元未生成！"));
}

// Runs each TEST_P once per engine. The code rules above need no database and are a plain TEST.
INSTANTIATE_TEST_SUITE_P(Engines, DistrictCheckTest, libraryEngines(), engineParamName);

}  // namespace
