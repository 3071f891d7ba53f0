// A new registration whose area overlaps a registered right: the overlap check asks whether to go
// on; No leaves the case pending, Yes completes it. On SQLite and the PostgreSQL test server.

#include "tests/veltrane/shell/CompletionFixture.h"

#include "common/core/db/SchemaNames.h"
#include "tests/support/TestConstants.h"
#include "veltrane/spatial/ProjectOverlap.h"

namespace {

const QString kOverlapping = QStringLiteral(
    "1,4,1,117.3030,39.5430,2,117.3130,39.5430,3,117.3130,39.5330,4,117.3030,39.5330,850,600,1号矿体,1,");

// The district check is left out here; the overlap check runs on the fixture's register.
class RegisterOverlapChecks : public registration::SpatialChecks {
 public:
  RegisterOverlapChecks(db::Connection& conn, db::Connection& mapDb) : mConn(conn), mMapDb(mapDb) {}
  forms::SpatialVerdict checkDistrict(const QString&, qint32) override { return {}; }
  forms::SpatialVerdict checkOverlap(const QString& table, qint32 sqxh) override {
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

 private:
  db::Connection& mConn;
  db::Connection& mMapDb;
};

class NewRegOverlapCompletionTest : public CompletionFixture {
 protected:
  void add(qint32 serial, int type, const QString& licence, const QString& cood) {
    data.insert(schema::kRegisterTable, {{"申请序号", serial},
                                         {"项目类型", type},
                                         {"矿山名称", "金山金矿"},
                                         {"许可证号", licence},
                                         {"项目档案号", licence},
                                         {"区域坐标", cood},
                                         {"东经起", 117.5},
                                         {"东经止", 117.5194},
                                         {"北纬起", 39.8917},
                                         {"北纬止", 39.9067}});
  }
};

TEST_P(NewRegOverlapCompletionTest, NoStopsTheCompletionAndYesCompletesIt) {
  add(1, 1010, "1100000510009", kOverlapping);          // a registered right
  add(2, 10, "1100000510002", testworld::kRightBlock);  // the application
  show(2);
  RegisterOverlapChecks checks(data.conn(), maps.mapDb);
  scripted.messages.answers = {ui::MsgAnswer::No};
  EXPECT_NE(complete(2, "1100000510002", checks).status, forms::CompletionStatus::Completed);
  EXPECT_TRUE(scripted.messages.texts().contains(QStringLiteral("申请区域与其他区域有重叠,是否继续?")));
  EXPECT_EQ(type(2), 10);
  EXPECT_EQ(checks.state.gOverlapLines.value(0), QStringLiteral("重叠矿区：金山金矿(1100000510009)"));

  show(2);
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  EXPECT_EQ(complete(2, "1100000510002", checks).status, forms::CompletionStatus::Completed);
  EXPECT_EQ(type(2), 1010);
}

INSTANTIATE_TEST_SUITE_P(Engines, NewRegOverlapCompletionTest, bothEngines(), engineParamName);

}  // namespace
