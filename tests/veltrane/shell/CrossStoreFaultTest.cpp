// Writes that span the register, the map library and its attribute database, with a failure injected
// at every step boundary of their unit of work, and a child process killed there: afterwards no figure
// lacks its row, no row lacks its figure, and the register agrees with the map. On SQLite and on the
// PostgreSQL test server.
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/CompletionFixture.h"
#include "tests/veltrane/shell/FaultPoints.h"
#include "tests/veltrane/shell/StoresAgree.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/shell/PendingLayer.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>

using namespace veltrane;

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const QString kOtherBlock = QStringLiteral(
    "1,4,1,117.4000,39.5400,2,117.4100,39.5400,3,117.4100,39.5300,4,117.4000,39.5300,850,600,1号矿体,1,");
constexpr int kKilledExit = 86;
const char* const kChildVariable = "MRR_CROSS_STORE_CHILD";

void failAt(mapengine::MapLibrary& library, FaultPoint point) {
  UnitOfWork::setFaultHook(library, [point](FaultPoint asked) { return asked == point; });
}

class CrossStoreFaultTest : public CompletionFixture {
 protected:
  void SetUp() override {
    CompletionFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    data.insert(schema::kRegisterTable, {{"申请序号", 1},
                                         {"项目类型", 10},
                                         {"矿山名称", "金山金矿"},
                                         {"许可证号", "1100000510001"},
                                         {"项目档案号", "1100000510001"},
                                         {"区域坐标", testworld::kRightBlock}});
    data.insert(schema::kRegisterTable,
                {{"申请序号", 2}, {"项目类型", 1010}, {"矿山名称", "银山银矿"}, {"区域坐标", kOtherBlock}});
    ASSERT_TRUE(Map_CN_Database_SL(maps.context, testworld::kPendingTable).ok);
    ASSERT_TRUE(drawRegistered(2));
  }

  // The registered right's figure, drawn as a completion would.
  bool drawRegistered(qint32 serial) {
    UnitOfWork unit(maps.library);
    const QString problem =
        casecoords::redrawCases(maps.context, unit, {{schema::kRegisterTable, QString::number(serial)}});
    return problem.isEmpty() && unit.commit().ok();
  }
  forms::CompletionStatus completeCase1() {
    show(1);
    return complete(1, "1100000510001", passing).status;
  }
};

TEST_P(CrossStoreFaultTest, ACompletionFailingAtAnyBoundaryLeavesTheStoresAgreeing) {
  for (FaultPoint point : kAllFaultPoints) {
    SCOPED_TRACE(faultPointName(point).toStdString());
    failAt(maps.library, point);
    const forms::CompletionStatus status = completeCase1();
    UnitOfWork::setFaultHook(maps.library, {});
    const bool survives = workSurvives(point);
    EXPECT_EQ(status, survives ? forms::CompletionStatus::Completed : forms::CompletionStatus::Failed);
    EXPECT_EQ(type(1), survives ? 1010 : 10);
    EXPECT_EQ(maps.rows(schema::kRegisterTable, 1), survives ? 1 : 0);
    EXPECT_EQ(maps.rows(testworld::kPendingTable, 1), survives ? 0 : 1);
    expectStoresAgree(data, maps);
    if (!survives) {
      EXPECT_FALSE(scripted.messages.texts().isEmpty());
    }
    if (point == FaultPoint::BeforeRegisterCommit) {
      EXPECT_TRUE(scripted.messages.texts().last().startsWith("错误代码: "))
          << scripted.messages.texts().last().toStdString();
    }
    if (survives) {  // the entry left behind is settled by the next start: nothing changes then
      const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(maps.context);
      EXPECT_EQ(recovered.settled, QStringList{"申请序号1办理完成"});
      EXPECT_EQ(type(1), 1010);
      expectStoresAgree(data, maps);
    }
  }
}

TEST_P(CrossStoreFaultTest, AWithdrawalFailingAtAnyBoundaryLeavesTheStoresAgreeing) {
  for (FaultPoint point : kAllFaultPoints) {
    SCOPED_TRACE(faultPointName(point).toStdString());
    failAt(maps.library, point);
    const registration::WithdrawOutcome outcome = registration::withdrawApplication(data.conn(), 1, {}, &maps.context);
    UnitOfWork::setFaultHook(maps.library, {});
    const bool survives = workSurvives(point);
    EXPECT_EQ(outcome.removed, survives);
    EXPECT_EQ(outcome.ok(), survives);
    EXPECT_EQ(data.count(schema::kRegisterTable, "申请序号 = 1"), survives ? 0 : 1);
    EXPECT_EQ(maps.rows(testworld::kPendingTable, 1), survives ? 0 : 1);
    expectStoresAgree(data, maps);
    if (survives) return;
  }
}

TEST_P(CrossStoreFaultTest, TheRebuildOfThePendingLayerFailingKeepsTheOldLayerWhole) {
  data.insert(schema::kRegisterTable, {{"申请序号", 3}, {"项目类型", 10}, {"区域坐标", kOtherBlock}});
  for (FaultPoint point : {FaultPoint::Begin, FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit}) {
    SCOPED_TRACE(faultPointName(point).toStdString());
    failAt(maps.library, point);
    const PendingLayerResult rebuilt = Map_CN_Database_SL(maps.context, testworld::kPendingTable);
    UnitOfWork::setFaultHook(maps.library, {});
    EXPECT_FALSE(rebuilt.ok);
    EXPECT_EQ(maps.rows(testworld::kPendingTable, 1), 1);  // the old layer, whole
    EXPECT_EQ(maps.rows(testworld::kPendingTable, 3), 0);
    EXPECT_EQ(maps.library.layer(testworld::kPendingTable).entityCount(), 1);
  }
  EXPECT_TRUE(Map_CN_Database_SL(maps.context, testworld::kPendingTable).ok);
  expectStoresAgree(data, maps);
}

// The kill test: a child process (this test program again) completes the case and ends itself at a
// boundary; the next start settles what it left, and the stores agree.
TEST_P(CrossStoreFaultTest, AProcessKilledAtAnyBoundaryIsSettledByTheNextStart) {
  for (FaultPoint point : kAllFaultPoints) {
    SCOPED_TRACE(faultPointName(point).toStdString());
    maps.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        kChildVariable,
        QStringList{faultPointName(point), engineName(GetParam()), data.folder().path(), data.schema()}.join('|'));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrossStoreChild.CompleteAndDie"});
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), kKilledExit) << child.readAllStandardOutput().toStdString();
    ASSERT_TRUE(maps.reopen());

    const casecoords::RecoveryResult recovered =
        casecoords::recoverUnfinishedWork(maps.context);  // what the login does first
    EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
    const bool libraryCommitted = point == FaultPoint::BeforeRegisterCommit || point == FaultPoint::BeforeJournalClear;
    EXPECT_EQ(recovered.settled.size(), libraryCommitted ? 1 : 0);
    const bool survives = workSurvives(point);
    EXPECT_EQ(type(1), survives ? 1010 : 10);
    EXPECT_EQ(maps.rows(schema::kRegisterTable, 1), survives ? 1 : 0);
    EXPECT_EQ(maps.rows(testworld::kPendingTable, 1), survives ? 0 : 1);
    expectStoresAgree(data, maps);
    if (survives) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CrossStoreFaultTest, bothEngines(), engineParamName);

// The child of the kill test: joins the parent's stores, arms the hook to end the process at the
// named boundary and completes case 1. Skipped unless started by the kill test.
TEST(CrossStoreChild, CompleteAndDie) {
  const QStringList args = qEnvironmentVariable(kChildVariable).split('|');
  if (args.size() < 4) GTEST_SKIP() << "run by the kill test only";
  ChildStores stores;
  ASSERT_TRUE(stores.open(args[1], args[2], args[3])) << stores.failure().toStdString();
  db::Connection& connection = stores.conn();
  forms::MapContext& context = stores.context();
  casestore::CaseDraft draft =
      storedDraft(readRows(connection.query("select * from 采矿申请登记 where 申请序号=1")).at(0));
  ScriptedMessages::Guard scripted;
  registration::PassingSpatialChecks passing;
  registration::CompletionRun run{
      connection, &context, passing, {}, registration::withFinishWindow(ui::askOver(nullptr), [] { return true; })};
  const QString point = args[0];
  UnitOfWork::setFaultHook(stores.library(), [point](FaultPoint asked) {
    if (faultPointName(asked) == point) std::_Exit(kKilledExit);  // no destructor, no rollback: as a kill
    return false;
  });
  registration::completeNewRegistration(run, draft, 1, "1100000510001", "金山金矿");
  UnitOfWork::setFaultHook(stores.library(), {});
  FAIL() << "the boundary was never reached";
}

}  // namespace
