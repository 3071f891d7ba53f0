// Penalties: the checks of a new penalty, its save and deletion, the decision's save refused without
// a loaded licence, and the revocation of a licence as one unit over register, archive and map,
// with a fault injected at each step; a number held by an application in progress refused throughout.
#include "support/Reads.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "mapengine/UnitOfWork.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/PenaltyStore.h"
#include "veltrane/documents/Revocation.h"
#include "veltrane/documents/XMCF.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace documents;
using mapengine::FaultPoint;
using mapengine::UnitOfWork;

namespace {

// A block with four numbered corners for register row 2, while row 1 takes the shared right block.
const QString kOtherBlock = QStringLiteral(
    "1,4,1,117.4000,39.5400,2,117.4100,39.5400,3,117.4100,39.5300,4,117.4000,39.5300,850,600,1号矿体,1,");

// Sets up one licence held by two register rows, so that a revocation has to deal with several
// rows and figures at once.
class PenaltyTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp does not leave this function, so it is asked for before any insert.
    if (IsSkipped()) return;
    // Two registration rows of one licence (a right registered, then changed), each with a figure.
    for (int serial : {1, 2})
      data.insert(schema::kRegisterTable, {{"申请序号", serial},
                                           {"项目类型", 1010},
                                           {"许可证号", testworld::kRightLicence},
                                           {"项目档案号", testworld::kRightLicence},
                                           {"申请人", "甲公司"},
                                           {"区域坐标", serial == 1 ? testworld::kRightBlock : kOtherBlock}});
    // The file template brings the penalty types; the server schema starts without them.
    if (data.count("综合词表", "类别=8") == 0) {
      // The position gives the code: names[0] is stored as 1 and names[5] as 6. The tests choose
      // types by texts such as "6. 吊销许可证", so the order must stay.
      const char* names[] = {"警告", "罚款", "没收违法所得", "没收采出的矿产品", "责令停止开采", "吊销许可证"};
      for (int code = 1; code <= 6; ++code)
        data.insert("综合词表", {{"类别", 8}, {"代码", code}, {"名称", QString::fromUtf8(names[code - 1])}});
    }
  }
  // Draws the figures of the given cases in one unit of work. It is true when the redraw reports
  // nothing and the commit succeeds; after a reported problem the commit is not attempted.
  bool drawFigures(NewRegMap& maps, const QList<mapengine::CaseRef>& cases = {{schema::kRegisterTable, "1"},
                                                                              {schema::kRegisterTable, "2"}}) {
    UnitOfWork unit(maps.library);
    return casecoords::redrawCases(maps.context, unit, cases).isEmpty() && unit.commit().ok();
  }
};

TEST_P(PenaltyTest, ChecksInOrderAndSaveWithDefaults) {
  const QStringList types = readValue(penaltyTypes(data.conn()));  // the template's category 8
  // The template may bring more than six types. Six are needed because index 5 is read below.
  ASSERT_GE(types.size(), 6);
  EXPECT_EQ(types.first(), QStringLiteral("1. 警告"));
  EXPECT_EQ(types[5], QStringLiteral("6. 吊销许可证"));
  // Each refused entry is wrong in one field, so the reported field shows which check caught it.
  // An empty date and an empty amount pass; 五百 is no number, and 1899/12/31 is refused as a date.
  // The licence with quotes must be reported as a licence problem.
  const struct {
    PenaltyEntry entry;
    PenaltyField field;
  } cases[] = {
      {{"", "", "1. 警告", "", "", ""}, PenaltyField::Licence},
      {{"x' or '1'='1", "", "1. 警告", "", "", ""}, PenaltyField::Licence},
      {{testworld::kRightLicence, "", "", "", "", ""}, PenaltyField::Type},
      {{testworld::kRightLicence, "", "1. 警告", "五百", "", ""}, PenaltyField::Amount},
      {{testworld::kRightLicence, "1899/12/31", "1. 警告", "", "", ""}, PenaltyField::Date},
      {{testworld::kRightLicence, "", "1. 警告", "", "", ""}, PenaltyField::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(checkPenalty(data.conn(), c.entry).field, c.field) << c.entry.licence.toStdString();

  // Covers the defaults: the empty date takes the day passed in, the type is reduced to its code
  // 6, and the spaces around the reason are dropped.
  const db::SerialResult first =
      savePenalty(data.conn(), {testworld::kRightLicence, "", "6. 吊销许可证", "", " 越界 ", ""}, QDate(2006, 1, 2));
  ASSERT_TRUE(first.ok);
  // This entry brings its own date, so the day passed in can stay empty.
  const db::SerialResult second = savePenalty(
      data.conn(), {testworld::kRightLicence, "2005/3/4", "1. 警告", "500", "", testworld::kRightLicence}, {});
  ASSERT_TRUE(second.ok);
  // Serials run on by one from the last penalty stored.
  EXPECT_EQ(second.serial, first.serial + 1);
  const Penalty p = *readValue(readPenalty(data.conn(), first.serial));
  EXPECT_EQ(p.date, QStringLiteral("2006/01/02"));
  EXPECT_EQ(p.type, QStringLiteral("6"));
  EXPECT_EQ(p.amount, QString());
  EXPECT_EQ(p.reason, QStringLiteral("越界"));
  // The comparison with QString() above would accept an empty text as well. This count shows that
  // the empty amount and file number are stored as null.
  EXPECT_EQ(data.count("项目处罚", "处罚金额 is null and 项目档案号 is null"), 1);
  ASSERT_TRUE(deletePenalty(data.conn(), first.serial).ok);
  // The penalty saved second must survive the deletion of the first.
  EXPECT_EQ(penalties(data.conn())->size(), 1);
}

TEST_P(PenaltyTest, DecisionWithoutLoadedLicenceIsNotStored) {
  DocumentDraft decision;
  decision.type = kPenaltyDecisionType;
  decision.table = schema::kRegisterTable;
  decision.texts.date = QStringLiteral("2006年1月2日");
  EXPECT_FALSE(saveRefusal(decision).isEmpty());
  // Refused by the store itself as well, so a caller that does not ask saveRefusal beforehand
  // still cannot write the record.
  EXPECT_FALSE(saveDocument(data.conn(), decision).ok);
  // The serial and the licence are what the draft lacked; with both set, the same draft is stored.
  decision.sqxh = 1;
  decision.licence = testworld::kRightLicence;
  EXPECT_TRUE(saveDocument(data.conn(), decision).ok);
  // The refused attempt must not have left a record under serial 0.
  EXPECT_EQ(data.count("发文记录", "申请序号=0"), 0);
}

TEST_P(PenaltyTest, RevocationWithoutMapArchivesAndDeletesAllRows) {
  // A null map context is allowed: the register and the archive are then changed without any
  // figures.
  const RevocationOutcome out = Revoke_Licence(data.conn(), nullptr, testworld::kRightLicence);
  ASSERT_TRUE(out.ok) << out.failure.toStdString();
  // Counts register rows and not licences: one licence with two rows gives 2.
  EXPECT_EQ(out.rows, 2);
  EXPECT_EQ(data.count(schema::kRegisterTable), 0);
  EXPECT_EQ(data.count("项目档案", "许可证号=?", {testworld::kRightLicence}), 2);
}

TEST_P(PenaltyTest, ALicenceNoLongerRegisteredIsNeverReportedRevoked) {
  ASSERT_TRUE(Revoke_Licence(data.conn(), nullptr, testworld::kRightLicence).ok);
  // Revoked again, with the row the window loaded before or without one: refused, nothing written.
  struct Case {
    // The serial of the register row the window had loaded, or 0 when it had loaded none. It
    // decides which refusal is given: serial 1 means the row was taken meanwhile, 0 that the
    // number is not registered.
    qint32 opened;
    QString said;
  };
  const Case cases[] = {
      {1, caserecheck::takenMeanwhileText()},
      {0, QStringLiteral("许可证号[") + testworld::kRightLicence + QStringLiteral("]在登记库中不存在!")}};
  for (const Case& c : cases) {
    const RevocationOutcome out = Revoke_Licence(data.conn(), nullptr, testworld::kRightLicence, c.opened);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.failure, c.said);
    // Still the two rows of the first revocation: a refused repeat must not archive them again.
    EXPECT_EQ(data.count("项目档案", "许可证号=?", {testworld::kRightLicence}), 2);
  }
}

TEST_P(PenaltyTest, RevocationFailingAtAnyStepChangesNothing) {
  NewRegMap maps(data);
  ASSERT_TRUE(maps.isOpen());
  // Both figures must be in the map first, or the later checks that they survived would prove
  // nothing.
  ASSERT_TRUE(drawFigures(maps));
  // The faults lie at the start of the unit, at an attribute write and just before each of the two
  // commits, so both the map side and the register side get their turn.
  for (FaultPoint point : {FaultPoint::Begin, FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit,
                           FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    // The hook is asked at every fault point and answers true for the one under test, which makes
    // the unit fail there.
    UnitOfWork::setFaultHook(maps.library, [point](FaultPoint asked) { return asked == point; });
    const RevocationOutcome out = Revoke_Licence(data.conn(), &maps.context, testworld::kRightLicence);
    // Removed straight after the call, before any check, so the fault cannot reach the next round
    // or the final run.
    UnitOfWork::setFaultHook(maps.library, {});
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.failure.isEmpty());
    EXPECT_EQ(data.count(schema::kRegisterTable), 2);
    EXPECT_EQ(data.count("项目档案"), 0);
    // The figures are checked along with the rows: a failure must leave register, archive and map
    // agreeing with each other.
    EXPECT_EQ(maps.rows(schema::kRegisterTable, 1), 1);
    EXPECT_EQ(maps.rows(schema::kRegisterTable, 2), 1);
  }
  // The same register and library have been through four failed attempts. The revocation must now
  // succeed, so none of them may have left anything that blocks it.
  const RevocationOutcome out = Revoke_Licence(data.conn(), &maps.context, testworld::kRightLicence);
  ASSERT_TRUE(out.ok) << out.failure.toStdString();
  EXPECT_EQ(data.count(schema::kRegisterTable), 0);
  EXPECT_EQ(data.count("项目档案", "许可证号=?", {testworld::kRightLicence}), 2);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 1), 0);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 2), 0);
  // Removing the figures must not leave entities of type None behind in the register's layer.
  EXPECT_TRUE(maps.library.layer(schema::kRegisterTable).entitiesOfType(mapengine::EntityType::None).isEmpty());
}

TEST_P(PenaltyTest, WindowRecordsRevokesAndDeletes) {
  // With no penalty stored the window opens ready for entry, which is why both buttons are enabled
  // before anything is typed.
  XMCF window(data.conn(), {});
  EXPECT_EQ(window.List1()->count(), 0);
  EXPECT_TRUE(window.Command1(3)->isEnabled());  // ready for a first entry
  EXPECT_TRUE(window.Command1(5)->isEnabled());
  window.Text1(XMCF::Licence)->setText(testworld::kRightLicence);
  window.Command1_Click(5);  // 调库..
  EXPECT_EQ(window.Text1(XMCF::Holder)->text(), QStringLiteral("甲公司"));
  // Both register rows carry this licence; the window takes serial 1.
  EXPECT_EQ(window.licenceSerial(), 1);
  window.Combo1()->setCurrentIndex(window.Combo1()->findText(QStringLiteral("6. 吊销许可证")));
  // Queued before the click, because the question is asked and answered while Command1_Click is
  // still running.
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  window.Command1_Click(3);  // << 入库, then Yes to the revocation
  ASSERT_EQ(window.List1()->count(), 1);
  // The entry is now a stored penalty, so saving is switched off and a second click cannot record
  // it twice.
  EXPECT_FALSE(window.Command1(3)->isEnabled());
  EXPECT_TRUE(scripted.messages.texts().last().startsWith(QStringLiteral("对【甲公司】的处罚为[吊销许可证]。")));
  // The revocation follows the save: both register rows have moved to the archive and the penalty
  // itself stays recorded.
  EXPECT_EQ(data.count(schema::kRegisterTable), 0);
  EXPECT_EQ(data.count("项目档案"), 2);
  EXPECT_EQ(data.count("项目处罚"), 1);

  window.Command1_Click(2);  // 删 除 the only penalty: back to entry
  EXPECT_EQ(window.List1()->count(), 0);
  EXPECT_EQ(data.count("项目处罚"), 0);
  EXPECT_TRUE(window.Text1(XMCF::Licence)->text().isEmpty());
  EXPECT_TRUE(window.Command1(3)->isEnabled());
  // Nothing is left to delete, so the button goes off together with the return to entry.
  EXPECT_FALSE(window.Command1(2)->isEnabled());
}

// An application that was given its licence number but is not completed: its row, its figure among
// the pending ones. Also on the office, as a clerk.
class PendingLicenceTest : public PenaltyTest {
 protected:
  // Adds row 3 to the two registered rows. It lies in the same register table, and its type 10 is
  // what marks it as an application in progress.
  void SetUp() override {
    PenaltyTest::SetUp();
    if (IsSkipped()) return;
    data.insert(schema::kRegisterTable, {{"申请序号", 3},
                                         {"项目类型", 10},
                                         {"许可证号", kPendingLicence},
                                         {"申请人", "乙公司"},
                                         {"区域坐标", kPendingBlock}});
  }
  // Initialised when the fixture is constructed, so both texts are ready before SetUp inserts the
  // row.
  const QString kPendingLicence = QStringLiteral("1100000610009");
  const QString kPendingBlock = QStringLiteral(
      "1,4,1,117.5000,39.6400,2,117.5100,39.6400,3,117.5100,39.6300,4,117.5000,39.6300,850,600,1号矿体,1,");
};

TEST_P(PendingLicenceTest, ANumberHeldByAnApplicationInProgressTakesNoPenaltyNorRevocation) {
  NewRegMap maps(data);
  ASSERT_TRUE(maps.isOpen());
  // The row lies in the register table, but its figure belongs to the layer of the pending cases
  // and is drawn and counted there.
  ASSERT_TRUE(drawFigures(maps, {{testworld::kPendingTable, "3"}}));
  // The number is known but gives no right: found is false, pending is true, and the serial stays
  // 0 so that no caller can act on the row.
  const LicenceInfo info = readValue(loadLicenceInfo(data.conn(), kPendingLicence));
  EXPECT_FALSE(info.found);
  EXPECT_TRUE(info.pending);
  EXPECT_EQ(info.sqxh, 0);
  const PenaltyCheck check = checkPenalty(data.conn(), {kPendingLicence, "", "6. 吊销许可证", "", "", ""});
  EXPECT_EQ(check.field, PenaltyField::Licence);
  EXPECT_EQ(check.message, pendingLicenceText(kPendingLicence));
  // Tried without a map and with one, since the refusal must not depend on it. The cast gives both
  // list elements the same type, which the braced list needs.
  for (forms::MapContext* map : {static_cast<forms::MapContext*>(nullptr), &maps.context}) {
    const RevocationOutcome out = Revoke_Licence(data.conn(), map, kPendingLicence);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.failure, pendingLicenceText(kPendingLicence));
  }
  EXPECT_EQ(data.count(schema::kRegisterTable, "申请序号=3 and 项目类型=10"), 1);
  EXPECT_EQ(data.count(schema::kArchiveTable), 0);
  EXPECT_EQ(maps.rows(testworld::kPendingTable, 3), 1);

  // The window refuses it on 调库.. and on << 入库, and records nothing.
  XMCF window(data.conn(), {});
  window.Text1(XMCF::Licence)->setText(kPendingLicence);
  window.Command1_Click(5);
  EXPECT_EQ(scripted.messages.texts().value(0), pendingLicenceText(kPendingLicence));
  EXPECT_TRUE(window.Text1(XMCF::Holder)->text().isEmpty());
  // Entered again so that the second refusal starts from the number in the field, whatever the
  // first one did with it.
  window.Text1(XMCF::Licence)->setText(kPendingLicence);
  window.Combo1()->setCurrentIndex(window.Combo1()->findText(QStringLiteral("6. 吊销许可证")));
  window.Command1_Click(3);
  // value() is used because a missing message then fails the comparison and does not read past the
  // end of the list.
  EXPECT_EQ(scripted.messages.texts().value(1), pendingLicenceText(kPendingLicence));
  EXPECT_EQ(data.count(schema::kPenaltyTable), 0);
}

TEST_P(PendingLicenceTest, ARevocationTakesTheRightAndLeavesAnApplicationHoldingItsNumber) {
  NewRegMap maps(data);
  ASSERT_TRUE(maps.isOpen());
  // Gives the application the number of the registered right, so three rows now share it and the
  // type alone tells them apart.
  ASSERT_TRUE(data.conn().execute(QStringLiteral("update 采矿申请登记 set 许可证号=? where 申请序号=3"),
                                  {testworld::kRightLicence}));
  ASSERT_TRUE(drawFigures(
      maps, {{schema::kRegisterTable, "1"}, {schema::kRegisterTable, "2"}, {testworld::kPendingTable, "3"}}));
  // Of the rows sharing the number, the lookup must return a registered one and not the
  // application.
  EXPECT_EQ(readValue(loadLicenceInfo(data.conn(), testworld::kRightLicence)).sqxh, 1);
  const RevocationOutcome out = Revoke_Licence(data.conn(), &maps.context, testworld::kRightLicence, 1);
  ASSERT_TRUE(out.ok) << out.failure.toStdString();
  // Two rows and not three: row 3 is neither archived nor deleted.
  EXPECT_EQ(out.rows, 2);
  EXPECT_EQ(data.count(schema::kArchiveTable, "申请序号 in (1, 2)"), 2);
  EXPECT_EQ(data.count(schema::kRegisterTable), 1);
  EXPECT_EQ(data.count(schema::kRegisterTable, "申请序号=3 and 项目类型=10"), 1);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 1), 0);
  // The figures of the right leave the register's layer, while the application's figure stays in
  // the pending one.
  EXPECT_EQ(maps.rows(testworld::kPendingTable, 3), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, PenaltyTest, bothEngines(), engineParamName);
// A derived fixture does not inherit its parent's instantiation, so its tests need their own, here
// with a different set of engines.
INSTANTIATE_TEST_SUITE_P(Engines, PendingLicenceTest, officeEngines(), engineParamName);

}  // namespace
