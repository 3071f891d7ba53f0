// A delineation whose area overlaps a registered right: its completion asks the spatial overlap check
// about the stored delineation (table 划定矿区范围), which finds the right; No leaves the case saved and
// pending, Yes completes it with its figure. On SQLite and the PostgreSQL test server.

#include "common/core/cases/RecordStore.h"
#include "tests/support/veltrane/NewRegFixture.h"
#include "veltrane/registration/caselogic/RecordWrites.h"

#include "common/core/ui/MessageService.h"
#include "veltrane/registration/prearea/PreAreaCompletion.h"
#include "veltrane/spatial/ProjectOverlap.h"

namespace {

const QString kPreAreaOverlapCompletionTable = QStringLiteral("划定矿区范围");
const QString kPreAreaOverlapCompletionBlock = QStringLiteral(
    "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");
const QString kPreAreaOverlapCompletionOverlapping = QStringLiteral(
    "1,4,1,117.3030,39.5430,2,117.3130,39.5430,3,117.3130,39.5330,4,117.3030,39.5330,850,600,1号矿体,1,");

class SpatialOverlapChecks : public registration::SpatialChecks {
 public:
  SpatialOverlapChecks(db::Connection& conn, db::Connection& mapDb) : mConn(conn), mMapDb(mapDb) {}
  forms::SpatialVerdict checkDistrict(const QString&, qint32) override { return {}; }
  forms::SpatialVerdict checkOverlap(const QString& table, qint32 sqxh) override {
    asked << table;
    coords::CurrentProject project;
    return spatial::overlapVerdict(
        spatial::Check_Project_Overlap({&mConn, &mMapDb, nullptr}, state, project, table, sqxh));
  }
  // Inside the unit: the same check without writing 重叠信息 (its write would wait for the unit's lock).
  forms::SpatialVerdict recheckOverlap(const QString& table, qint32 sqxh) override {
    spatial::OverlapState scratch = state;
    coords::CurrentProject project;
    return spatial::overlapVerdict(
        spatial::Check_Project_Overlap({&mConn, nullptr, nullptr}, scratch, project, table, sqxh));
  }
  spatial::OverlapState state;
  QStringList asked;

 private:
  db::Connection& mConn;
  db::Connection& mMapDb;
};

class PreAreaOverlapCompletionTest : public RegisterMapTest {
 protected:
  forms::CompletionOutcome complete(registration::SpatialChecks& checks, qint32 serial) {
    registration::CompletionRun run{data.conn(), &maps.context, checks, data.folder().filePath("VOR.LOG"),
                                    registration::withFinishWindow(ui::askOver(nullptr), [] { return true; })};
    draft.setProjectType(type);
    const forms::CompletionOutcome done = registration::completeDelineation(run, draft, serial, "金山矿区");
    type = draft.projectType().value_or(type);
    return done;
  }

  casestore::CaseDraft draft;
  qint16 type = 10;
};

TEST_P(PreAreaOverlapCompletionTest, NoLeavesTheCaseSavedAndYesCompletesIt) {
  data.insert("采矿申请登记", {{"申请序号", 1},
                               {"项目类型", 1010},
                               {"矿山名称", "金山金矿"},
                               {"许可证号", "1100000510009"},
                               {"区域坐标", kPreAreaOverlapCompletionOverlapping},
                               {"东经起", 117.5},
                               {"东经止", 117.5194},
                               {"北纬起", 39.8917},
                               {"北纬止", 39.9067}});
  draft.set("矿区名称", "金山矿区");
  registration::recordwrites::applyCoordinates(draft, kPreAreaOverlapCompletionBlock);
  SpatialOverlapChecks checks(data.conn(), maps.mapDb);

  scripted.messages.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(complete(checks, -1).status, forms::CompletionStatus::Stopped);
  EXPECT_EQ(checks.asked, QStringList{kPreAreaOverlapCompletionTable});
  EXPECT_TRUE(scripted.messages.texts().contains("申请区域与其他区域有重叠,是否继续?"));
  EXPECT_EQ(data.count(kPreAreaOverlapCompletionTable, "项目类型=10"), 1);
  EXPECT_EQ(maps.rows(kPreAreaOverlapCompletionTable, 1), 0);

  // The case was stored: the second run rewrites it and completes it after Yes.
  type = 10;
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  ASSERT_EQ(complete(checks, 1).status, forms::CompletionStatus::Completed)
      << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(data.count(kPreAreaOverlapCompletionTable, "项目类型=1010"), 1);
  EXPECT_EQ(maps.rows(kPreAreaOverlapCompletionTable, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, PreAreaOverlapCompletionTest, bothEngines(), engineParamName);

}  // namespace
