// The completion of a delineation: the record stored first, the overlap check asked about the stored
// case, then 1010 and the figure in the layer 划定矿区范围 in one unit of work, and the log line. An
// overlap answered No leaves the case saved and pending; a failed save or a failure inside the unit
// leaves every store as it was; a submission file runs to its completion.
#include "common/core/cases/RecordStore.h"
#include "tests/support/veltrane/CaseWorld.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "support/Reads.h"
#include "veltrane/registration/caselogic/RecordWrites.h"
#include "veltrane/registration/prearea/PreAreaCompletion.h"
#include "veltrane/registration/prearea/PreAreaSubmit.h"

namespace {

using namespace testworld;
using mapengine::FaultPoint;
using mapengine::UnitOfWork;

// Runs completeDelineation against register, map and log, with the overlap verdict set by the
// test. The draft is built in SetUp; complete() passes it on with the connections, the checks and
// the answers, then takes the project type back out of it. Draft, type and checks therefore live
// on between calls in one test, and a loop that completes a case has to set the type back. A type
// of 10 marks a pending case, 1010 a completed one.
const QString kDelineationLog = QStringLiteral("划定矿区申请登记办理完成!");

// The overlap check as the spatial area answers it, recording what it was asked.
class RecordingChecks : public registration::SpatialChecks {
 public:
  // An empty verdict lets the case through, and nothing is recorded, so asked lists overlap
  // questions only.
  forms::SpatialVerdict checkDistrict(const QString&, qint32) override { return {}; }
  forms::SpatialVerdict checkOverlap(const QString& table, qint32 sqxh) override {
    // Noted before the verdict is chosen, so refused checks are listed as well; case 42 appears as
    // 划定矿区范围:42.
    asked << table + ':' + QString::number(sqxh);
    // Refused does not end the completion by itself: it leads to the question whether to go on,
    // and a Yes still completes the case.
    if (overlaps) return {forms::SpatialVerdict::Outcome::Refused, {}};
    return {};
  }
  bool overlaps = false;
  QStringList asked;
};

class PreAreaCompletionTest : public CaseWorldTest {
 protected:
  void SetUp() override {
    CaseWorldTest::SetUp();
    // A fatal failure in the base SetUp returns only from there, like a skip, and would otherwise
    // let this one go on with a half-built world.
    if (IsSkipped() || HasFatalFailure()) return;
    draft.set("申请人", "华北矿业公司");
    draft.set("矿区名称", "金山矿区");
    draft.set("受理日期", QDate(2004, 3, 1));
    draft.setAcceptance("受理日期", true, "2004/03/01");
    registration::recordwrites::applyCoordinates(draft, kRightBlock);
  }
  // The screen's save: the draft with the project type of the run, whole or nothing.
  bool save(qint32& serial) {
    draft.setProjectType(type);
    const casestore::SaveOutcome saved =
        casestore::RecordStore(data.conn(), schema::kDelineationTable).save(serial, draft);
    // The serial is changed only after a successful save, so a failed one leaves the caller's
    // value as it was.
    if (!saved.ok()) return false;
    serial = saved.serial;
    return true;
  }
  forms::CompletionOutcome complete(qint32 serial, bool confirm = true) {
    // The finish window is answered by confirm, other questions by the scripted messages. A test
    // can thus accept an overlap and still cancel at the end.
    registration::CompletionRun run{
        data.conn(), &map, checks, logPath(),
        registration::withFinishWindow(ui::askOver(nullptr), [confirm] { return confirm; })};
    draft.setProjectType(type);
    const forms::CompletionOutcome done = registration::completeDelineation(run, draft, serial, "金山矿区");
    // The completion hands the new type back in the draft; value_or keeps the old one if the draft
    // has none. After a failure this is how a test sees that the draft, too, was left at 10.
    type = draft.projectType().value_or(type);
    return done;
  }
  db::Record row(qint32 serial) { return CaseWorld::row(schema::kDelineationTable, serial); }
  int logLines() { return CaseWorld::logLines(kDelineationLog); }
  // One list for the three stores: a pending case 3 gives "3|10|金山矿区", its figure would add
  // "figure 3", and the number of log lines comes last. Both queries are ordered, so two lists can
  // be compared directly.
  QStringList snapshot() {
    QStringList out;
    for (const db::Record& r :
         readRows(data.conn().query("select 申请序号, 项目类型, 矿区名称 from 划定矿区范围 order by 申请序号")))
      out << r.value(0).toString() + '|' + r.value(1).toString() + '|' + r.value(2).toString();
    for (const db::Record& r : readRows(maps.mapDb.query("select 申请序号 from 划定矿区范围 order by 申请序号")))
      out << "figure " + r.value(0).toString();
    out << QString::number(logLines());
    return out;
  }

  casestore::CaseDraft draft;
  RecordingChecks checks;
  qint16 type = 10;
};

TEST_P(PreAreaCompletionTest, ANewCaseIsStoredCheckedCompletedAndDrawn) {
  // An older row with serial 41 makes the new case 42, which shows that the number continues from
  // what is stored.
  data.insert(schema::kDelineationTable, {{"申请序号", 41}, {"矿区名称", "旧矿区"}});
  // The serial -1 stands for a case not yet saved; the completion has to store it before it can
  // ask about it.
  const forms::CompletionOutcome done = complete(-1);
  ASSERT_EQ(done.status, forms::CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(done.serial, 42);
  // The stored case, after its first save; checked before the unit and again inside it.
  EXPECT_EQ(checks.asked, (QStringList{"划定矿区范围:42", "划定矿区范围:42"}));
  EXPECT_EQ(row(42).number("项目类型"), 1010);
  // The type has to change in the draft as well as in the row, or the screen would go on showing a
  // pending case.
  EXPECT_EQ(type, 1010);
  EXPECT_EQ(maps.rows(schema::kDelineationTable, 42), 1);
  EXPECT_EQ(logLines(), 1);
  EXPECT_TRUE(TextFile::readLines(logPath()).lines.last().endsWith("【金山矿区】划定矿区申请登记办理完成!"));
}

TEST_P(PreAreaCompletionTest, AnOverlapAnsweredNoOrACancelLeavesTheCaseSavedAndPending) {
  struct Case {
    const char* name;
    bool overlaps;
    bool confirm;
    QStringList messages;
  };
  // Both ways end as Stopped, so the messages tell them apart: only the overlap raises a question
  // before the finish window.
  const Case cases[] = {{"overlap, No", true, true, {"申请区域与其他区域有重叠,是否继续?"}},
                        {"no overlap, cancelled", false, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.conn().execute("delete from 划定矿区范围");
    data.insert(schema::kDelineationTable, {{"申请序号", 3}, {"矿区名称", "金山矿区"}});  // imported: no 项目类型
    checks.overlaps = c.overlaps;
    scripted.messages.shown.clear();
    // Used in the first case only; without an overlap the question is not put and the list of
    // messages stays empty.
    scripted.messages.answers = {ui::MsgAnswer::No};
    EXPECT_EQ(complete(3, c.confirm).status, forms::CompletionStatus::Stopped);
    EXPECT_EQ(scripted.messages.texts(), c.messages);
    EXPECT_EQ(row(3).number("项目类型"), 10);  // stored again before the check
    EXPECT_EQ(type, 10);
    EXPECT_EQ(maps.rows(schema::kDelineationTable, 3), 0);
    // The log is not emptied between the cases, so this also holds for the round before.
    EXPECT_EQ(logLines(), 0);
  }
}

TEST_P(PreAreaCompletionTest, AnOverlapAnsweredYesCompletes) {
  checks.overlaps = true;
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  ASSERT_EQ(complete(-1).status, forms::CompletionStatus::Completed);
  // The register was empty, so the new case has serial 1.
  EXPECT_EQ(row(1).number("项目类型"), 1010);
  EXPECT_EQ(maps.rows(schema::kDelineationTable, 1), 1);
}

TEST_P(PreAreaCompletionTest, AFailedSaveStopsTheCompletion) {
  data.insert(schema::kDelineationTable, {{"申请序号", 3}, {"矿区名称", "金山矿区"}, {"项目类型", 10}});
  draft.set("邮编", "1234567");  // does not fit 邮编
  const QStringList before = snapshot();
  // Failed, not Stopped: the user did not turn back, the store refused the record.
  EXPECT_EQ(complete(3).status, forms::CompletionStatus::Failed);
  // The save comes before the overlap check, so a record that cannot be stored raises no question
  // about its area.
  EXPECT_TRUE(checks.asked.isEmpty());
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(type, 10);
}

TEST_P(PreAreaCompletionTest, AFailureInsideTheUnitLeavesEveryStoreAsBefore) {
  // Three places at which the unit can break: while the attributes are written, before the map
  // library commits and before the register commits. The last is the hardest to undo, as the map's
  // part is already finished by then.
  for (const FaultPoint point :
       {FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit, FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    data.conn().execute("delete from 划定矿区范围");
    data.insert(schema::kDelineationTable, {{"申请序号", 3}, {"矿区名称", "金山矿区"}, {"项目类型", 10}});
    // The repeat at the end of the round before left the type at 1010.
    type = 10;
    qint32 serial = 3;
    // Stored once in advance, so the completion's own save writes the same values again and a
    // difference in the snapshot points to the unit.
    ASSERT_TRUE(save(serial));
    // Holds the log lines of earlier rounds as well, so the count is compared with this one and
    // not with zero.
    const QStringList before = snapshot();
    // The hook answers true only for the point of this round, and the unit fails there.
    UnitOfWork::setFaultHook(maps.library, [point](FaultPoint asked) { return asked == point; });
    EXPECT_EQ(complete(3).status, forms::CompletionStatus::Failed);
    // Removed before the repeat below, which would otherwise fail at the same point.
    UnitOfWork::setFaultHook(maps.library, {});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(type, 10);
    // A repeat completes the case with one figure.
    ASSERT_EQ(complete(3).status, forms::CompletionStatus::Completed);
    EXPECT_EQ(maps.rows(schema::kDelineationTable, 3), 1);
    // The next round draws serial 3 again and expects a single figure.
    maps.mapDb.execute("delete from 划定矿区范围");
  }
}

TEST_P(PreAreaCompletionTest, ASubmittedDelineationRunsToItsCompletion) {
  const QString path = data.folder().filePath("zTempz.txt");
  ASSERT_TRUE(TextFile::writeLines(
                  path, {"[登记项目]", "***采矿划定矿区范围登记内容***", "申请人=华北矿业公司", "矿山名称=金山矿区",
                         "矿区范围拐点坐标与标高的总行数= 5", "XY001=1,117.3000,39.5400", "XY002=2,117.3100,39.5400",
                         "XY003=3,117.3100,39.5300", "XY004=4,117.3000,39.5300", "XY005=标高,850,600,1号矿体,1"})
                  .ok());
  const forms::SubmitOutcome read =
      registration::readPreAreaFile(data.conn(), path, QDate(2004, 3, 1), ui::askOver(nullptr));
  ASSERT_EQ(read.status, forms::SubmitStatus::Added) << scripted.messages.texts().join('\n').toStdString();
  const db::Record imported = row(read.serial);
  EXPECT_FALSE(db::FieldText(imported, "区域坐标").isEmpty());
  // The file has no line for the area, so a value here was worked out from the corner coordinates.
  EXPECT_GT(imported.number("矿区面积"), 0.5);
  // The screen shows the row and the clerk completes it.
  draft = storedDraft(imported);
  // An imported row may have no project type yet; it then counts as pending, 10, as a new case
  // does.
  type = imported.isNull("项目类型") ? qint16(10) : qint16(imported.number("项目类型"));
  ASSERT_EQ(complete(read.serial).status, forms::CompletionStatus::Completed)
      << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(row(read.serial).number("项目类型"), 1010);
  EXPECT_EQ(maps.rows(schema::kDelineationTable, read.serial), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, PreAreaCompletionTest, bothEngines(), engineParamName);

}  // namespace
