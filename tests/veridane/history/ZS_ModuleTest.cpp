/*
 * Runs the licence-history traces against a filled editing database, then checks a few rules of
 * the same module on plain values. In the database cases record() and former() write register,
 * archive, change and extension rows, a trace rebuilds the fixture's history from them, and ids()
 * flattens the result for comparison. One history serves successive traces within a test, so the
 * later expectations also show that nothing of the earlier trace remains. The data must be in
 * place before a trace runs, since the module reads it from the connection.
 */
#include "tests/veridane/editing/EditingDatabase.h"

#include "common/core/db/SchemaNames.h"
#include "support/ScriptedMessages.h"
#include "veridane/history/ZS_Module.h"

using namespace veridane;

using namespace editingtest;

namespace {

class ZS_ModuleTest : public EditingDatabaseTest {
 protected:
  /// A record of the register or the archive: serial, licence, 项目类型, archive number, issue date.
  void record(const QString& table, int serial, const QString& licence, int type, const QString& archiveNo,
              const QVariant& issued, const QVariant& validFrom = QDate(2005, 1, 1)) {
    // Names and values are paired by position, so both lists must change together.
    addRight(table, serial, licence, type, {"项目档案号", "签发时间", "有效期起"}, {archiveNo, issued, validFrom});
  }
  void former(const QString& table, int serial, const QString& licence, const QVariant& oldLicence) {
    // A failed ASSERT leaves just this helper; the calling test body runs on.
    ASSERT_TRUE(c().insertRow(table, {"申请序号", "许可证号", "原许可证号"}, {serial, licence, oldLicence}).ok);
  }
  // Gives "node:licence:children" per entry. The node id is two digits of row and two of position,
  // so 0101 is the second entry of row 1.
  QStringList ids() const {
    QStringList out;
    // Bounded by RowCount, not Rows.size(): an empty history still holds one row while RowCount is
    // 0.
    for (int r = 0; r < history.RowCount; ++r)
      for (const HistoryEntry& e : history.Rows[r].Entries) out << e.NodeId + u':' + e.licence + u':' + e.ChildIds;
    return out;
  }

  ScriptedMessages::Guard messages;
  ProjectHistory history;
};

TEST_P(ZS_ModuleTest, EmptyInputsAndAMissingArchiveNumberCollectNothing) {
  ZS_Module module(c());
  EXPECT_EQ(module.Trace_By_Archive_No(history, {}, {}), -1);
  EXPECT_EQ(module.Trace_By_Old_Licence(history, {}, {}), -1);
  EXPECT_EQ(history.Rows.size(), 1);
  EXPECT_EQ(history.RowCount, 0);
  EXPECT_TRUE(messages.messages.shown.isEmpty());
  record(kRegister, 1, "A", 1010, "", QDate(2005, 1, 1));
  EXPECT_EQ(module.Trace_By_Archive_No(history, "A", "1"), -1);
  EXPECT_EQ(module.Trace_By_Archive_No(history, "nowhere", {}), -1);
  // One notice for the empty archive number and one for the unknown licence; the calls with empty
  // inputs gave none.
  EXPECT_EQ(messages.messages.texts(), QStringList(2, QStringLiteral("无【项目档案号】！")));
}

TEST_P(ZS_ModuleTest, ArchiveNumberTraceArrangesGenerationsAlongTheFormerLicences) {
  // A new right A, changed into B; B extended into C (registered); B archived twice; an archived
  // record without issue date; the archive number found in the archive when the register has none.
  record(kArchive, 1, "A", 1010, "A", QDate(2003, 2, 1), QDate(2003, 2, 1));
  record(kArchive, 2, "B", 1020, "A", QDate(2004, 3, 1), QDate(2004, 3, 1));
  record(kArchive, 3, "B", 1020, "A", QDate(2004, 1, 1), QDate(2004, 1, 1));
  // A null value still typed as a date; D turns up in neither trace below.
  record(kArchive, 4, "D", 1020, "A", QVariant(QMetaType(QMetaType::QDate)));
  // C goes in without an archive number; the update that follows sets it to A on the register,
  // where C is the sole row.
  record(kRegister, 5, "C", 1030, "", QDate(2006, 1, 1), QDate(2006, 1, 1));
  ASSERT_TRUE(
      c().execute(QStringLiteral("update ") + schema::kRegisterTable + QStringLiteral(" set 项目档案号='A'")).ok);
  // This row bears serial 2, yet the B entry kept is serial 3 and still hangs under A: the link
  // goes by licence, not by serial.
  former(kChange, 2, "B", "A");
  former(kExtension, 5, "C", "B");

  ZS_Module module(c());
  EXPECT_EQ(module.Trace_By_Archive_No(history, "C", "5"), 1);
  EXPECT_EQ(history.archiveNo, QStringLiteral("A"));
  EXPECT_EQ(ids(), (QStringList{"0000:A:0100", "0100:B:0200", "0200:C:"}));
  // B's earliest issued archived record is the one kept.
  EXPECT_EQ(history.Rows[1].Entries[0].serial, QStringLiteral("3"));
  EXPECT_EQ(history.Rows[1].Entries[0].Kind, 2);
  EXPECT_EQ(history.Rows[2].Entries[0].State, 1);
  // Row and position of the record the trace started from, licence C with serial 5.
  EXPECT_EQ(history.TracedRow, 2);
  EXPECT_EQ(history.TracedPos, 0);
  EXPECT_EQ(history.EntryCount, 3);

  // Along the former licences both archived B records come, and the start stays A.
  EXPECT_EQ(module.Trace_By_Old_Licence(history, "C", "5"), 1);
  EXPECT_EQ(ids(), (QStringList{"0000:A:0100,0101", "0100:B:0200", "0101:B:", "0200:C:"}));
}

TEST_P(ZS_ModuleTest, CancellationsGoUnderTheirOwnLicenceAndStrayRecordsStayOut) {
  record(kArchive, 1, "A", 1010, "A", QDate(2003, 2, 1));
  record(kArchive, 2, "A", 1070, "A", QDate(2004, 2, 1));  // the cancellation of A
  record(kArchive, 3, "Z", 1020, "A", QDate(2004, 5, 1));  // its former licence was never collected
  former(kChange, 3, "Z", "Q");
  ZS_Module module(c());
  EXPECT_EQ(module.Trace_By_Old_Licence(history, "A", "1"), 1);
  EXPECT_EQ(ids(), (QStringList{"0000:A:0100", "0100:A:"}));
  EXPECT_EQ(history.Rows[1].Entries[0].Kind, 7);
  // No change or extension row names A as its own former licence; the cancellation gets it from
  // its type.
  EXPECT_EQ(history.Rows[1].Entries[0].oldLicence, QStringLiteral("A"));
  // The archive-number trace takes A's first record only, and Z fits nowhere.
  EXPECT_EQ(module.Trace_By_Archive_No(history, "A", "1"), 0);
  EXPECT_EQ(history.EntryCount, 1);
}

// A and B name each other as former licence, so the walk must stop at a licence it already has.
// The quote in B would break or widen a query that had it pasted in as text.
TEST_P(ZS_ModuleTest, TheLicenceWalkEndsOnALoopAndTakesLicencesAsValues) {
  record(kArchive, 1, "A", 1020, "A", QDate(2003, 2, 1));
  record(kArchive, 2, "B' or 1=1 --", 1020, "A", QDate(2004, 2, 1));
  former(kChange, 1, "A", "B' or 1=1 --");
  former(kExtension, 2, "B' or 1=1 --", "A");
  ZS_Module module(c());
  EXPECT_GE(module.Trace_By_Old_Licence(history, "A", "1"), 0);
  EXPECT_EQ(history.EntryCount, 2);
  // A change record with an empty former licence hides the extension's.
  former(kChange, 9, "E", QString());
  former(kExtension, 9, "E", "A");
  EXPECT_EQ(module.Get_Old_XKZ("E"), QString());
  // This licence has an extension row and no change row, so the answer comes from the extension
  // table.
  EXPECT_EQ(module.Get_Old_XKZ("B' or 1=1 --"), QStringLiteral("A"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ZS_ModuleTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

// The kind is the tens digit, 1070 giving 7; a single digit stands for itself and an empty type
// gives 0.
TEST(ZS_ModuleRulesTest, KindDigitAndGlossaryNames) {
  const struct {
    const char* type;
    int kind;
  } kinds[] = {{"1020", 2}, {"20", 2}, {"1070", 7}, {"", 0}, {"5", 5}};
  for (const auto& k : kinds) EXPECT_EQ(ZS_Module::kindOf(QString::fromUtf8(k.type)), k.kind) << k.type;
  const std::vector<glossary::DicEntry> cache{{1, 10, QStringLiteral("国有企业            ")},
                                              {2, 10, QStringLiteral("其它")}};
  // The padding blanks are returned untrimmed, and both numbers must match: 1 with 11 finds
  // nothing.
  EXPECT_EQ(ZS_Module::Get_Dic_Name2(cache, 1, 10), QStringLiteral("国有企业            "));
  EXPECT_EQ(ZS_Module::Get_Dic_Name2(cache, 1, 11), QString());
}

TEST(ZS_ModuleRulesTest, ARecordNamingTwoFormerLicencesGoesUnderTheFirstParentMet) {
  ProjectHistory history;
  history.archiveNo = QStringLiteral("X");  // no record carries it: the first record starts
  const auto entry = [](const char* licence, const char* old) {
    HistoryEntry e;
    e.licence = QString::fromUtf8(licence);
    e.serial = e.licence;
    e.oldLicence = QString::fromUtf8(old);
    return e;
  };
  // B and C become 0100 and 0101 under A. D names C first, but B is met first in row 1, so D
  // becomes its child and is counted once.
  ZS_Module::arrange(history, {entry("A", ""), entry("B", "A"), entry("C", "A"), entry("D", "C、B")});
  ZS_Module::locate(history, "D", {});
  ASSERT_EQ(history.RowCount, 3);
  EXPECT_EQ(history.Rows[1].Entries[0].ChildIds, QStringLiteral("0200"));
  EXPECT_EQ(history.Rows[2].Entries[0].ParentId, QStringLiteral("0100"));
  EXPECT_EQ(history.TracedRow, 2);
  EXPECT_EQ(history.EntryCount, 4);
}

}  // namespace
