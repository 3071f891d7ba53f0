// The completion of a cancellation: the registered right goes into the archive with its end date,
// leaves the register and the map, the application becomes 1090 and the log gets its line; a refusal
// or a cancelled confirmation leaves every store as it was, and a licence text written as SQL is only a
// text. The failures inside the unit are in the table over the kinds (CaseCompletionTest.cpp).
#include "tests/support/Reads.h"
#include "tests/support/veltrane/CaseWorld.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "veltrane/registration/finish/CancelledLicence.h"
#include "veltrane/registration/finish/FinishSubmit.h"

namespace {

using namespace testworld;

// Seeds rights and a cancellation, runs the completion, then reads register, archive, map and log
// back to see what moved. The fixture's helpers tie the general CaseWorld helpers to the
// cancellation table and to this log text, so a test names little more than serials and licences.
// Rights have to be added before the completion, because it looks the licence up in the register.
// The last test reaches the same completion from a submission file instead of a seeded row.
const QString kFinishLog = QStringLiteral("项目注销办理完成!");

class FinishCompletionTest : public CaseWorldTest {
 protected:
  // A registered right named after its serial, with its end of validity.
  void addRight(qint32 serial, const QString& licence, const QVariant& validTo = QVariant()) {
    // Serial 4 gets the name 矿4. Without validTo a null QVariant is written, which is how a right
    // without an end of validity is seeded.
    CaseWorld::addRight(schema::kRegisterTable, serial, licence, "矿" + QString::number(serial),
                        {{"有效期止", validTo}});
  }
  // Both flags default to the path that completes, so a test passes one only to leave that path.
  forms::CompletionOutcome complete(qint32 serial, bool confirm = true, bool upgraded = true) {
    return completeCancellation(serial, {{}, confirm, upgraded});
  }
  int logLines() { return CaseWorld::logLines(kFinishLog); }
  QStringList snapshot() { return CaseWorld::snapshot(schema::kCancellationTable, kFinishLog); }
  // Empties the stores but not the log: after four rounds of the first test, logLines() still
  // counts four lines.
  void clearAll() { emptyStores(schema::kCancellationTable); }
};

TEST_P(FinishCompletionTest, TheRightIsArchivedWithItsEndAndLeavesRegisterAndMap) {
  // The end is the issue date, or the right's own end of validity when that comes first.
  struct Case {
    const char* name;
    QVariant validTo;
    QDate end;
  };
  // The earlier of two dates is expected. Against the issue date 2008-05-01, a validity up to
  // 2010-01-01 gives 2008-05-01, while one that ended on 2007-03-01 keeps that date. With equal
  // dates either choice gives the same day.
  const Case cases[] = {{"no end of validity", QVariant(), QDate(2008, 5, 1)},
                        {"validity ends later", QDate(2010, 1, 1), QDate(2008, 5, 1)},
                        {"validity ended before", QDate(2007, 3, 1), QDate(2007, 3, 1)},
                        {"same day", QDate(2008, 5, 1), QDate(2008, 5, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rounds reuse serials 4, 6 and 1, so the rows of the round before must go first.
    clearAll();
    addRight(4, kRightLicence, c.validTo);
    // A bystander under another licence. It must keep its register row and its figure, which would
    // reveal a deletion not limited to the cancelled right.
    addRight(6, kOtherRightLicence);
    addCancellation(1, kRightLicence);
    const forms::CompletionOutcome done = complete(1);
    // Stops here on failure, since the reads below need the archived row; the messages shown to
    // the user are printed as the reason.
    ASSERT_EQ(done.status, forms::CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();
    EXPECT_EQ(data.count(schema::kRegisterTable, "申请序号=4"), 0);
    EXPECT_EQ(data.count(schema::kRegisterTable, "申请序号=6"), 1);
    // The right keeps its register serial in the archive, so 4 finds it there.
    const db::Record archived = row(schema::kArchiveTable, 4);
    EXPECT_EQ(FieldText(archived, "许可证号"), kRightLicence);
    EXPECT_EQ(archived.date("矿权终止时间"), c.end);
    // The cancellation itself stays in its own table; only its project type shows that it is done.
    EXPECT_EQ(row(schema::kCancellationTable, 1).number("项目类型"), 1090);
    EXPECT_EQ(maps.rows(schema::kRegisterTable, 4), 0);
    EXPECT_EQ(maps.rows(schema::kRegisterTable, 6), 1);
  }
  // Counted after the loop because the log runs on through the rounds: one line for each case.
  EXPECT_EQ(logLines(), int(std::size(cases)));
  // The name in the brackets is not that of the right, which addRight called 矿4.
  EXPECT_TRUE(TextFile::readLines(logPath()).lines.last().endsWith("【金山金矿】项目注销办理完成!"));
}

TEST_P(FinishCompletionTest, WithoutTheUpgradeTheEndIsNotStamped) {
  addRight(4, kRightLicence, QDate(2010, 1, 1));
  addCancellation(1, kRightLicence);
  // With the upgrade on, this right would end on the issue date, as in the case "validity ends
  // later" above. The null below shows that neither that date nor the validity is written.
  ASSERT_EQ(complete(1, true, false).status, forms::CompletionStatus::Completed);
  EXPECT_TRUE(row(schema::kArchiveTable, 4).isNull("矿权终止时间"));
}

TEST_P(FinishCompletionTest, RefusalsAndACancelledConfirmationChangeNothing) {
  struct Case {
    const char* name;
    QString licence;  // the cancellation's 原许可证号
    bool confirm;
    forms::CompletionStatus status;
    QString message;
  };
  // "pending only" has its licence in the register table, but on a row of project type 10, and is
  // refused with the same message as a licence that is missing altogether. The cancelled case
  // comes with a valid licence, so only the confirmation can stop it.
  const Case cases[] = {
      {"cancelled", kRightLicence, false, forms::CompletionStatus::Stopped, ""},
      {"not registered", "1100000510009", true, forms::CompletionStatus::Refused, "[原许可证号]在登记库内不存在!"},
      {"pending only", "1100000510003", true, forms::CompletionStatus::Refused, "[原许可证号]在登记库内不存在!"},
      {"licence written as SQL", kSqlInjection, true, forms::CompletionStatus::Refused,
       "[原许可证号]在登记库内不存在!"},
      {"no licence", "", true, forms::CompletionStatus::Refused, "[原许可证号]在登记库内不存在!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearAll();
    addRight(4, kRightLicence);
    addRight(5, kOtherRightLicence);
    // Serves the case "pending only" but is present in each round, so the snapshot is compared
    // with the same register contents each time.
    data.insert(schema::kRegisterTable, {{"申请序号", 7}, {"项目类型", 10}, {"许可证号", "1100000510003"}});
    addCancellation(1, c.licence);
    // Shown messages pile up over the rounds; cleared here, entry 0 below belongs to this round.
    scripted.messages.shown.clear();
    // Taken after the seeding, so that a difference can only come from complete().
    const QStringList before = snapshot();
    EXPECT_EQ(complete(1, c.confirm).status, c.status);
    // An empty message means the text is not checked, not that silence is required.
    if (!c.message.isEmpty()) {
      // value(0) yields an empty string when nothing was shown, so a missing message fails the
      // comparison instead of reading past the list.
      EXPECT_EQ(scripted.messages.texts().value(0), c.message);
    }
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_P(FinishCompletionTest, TheLookupTakesTheLicenceAsText) {
  addRight(4, kRightLicence);
  const registration::RegisteredLicence found =
      readValue(registration::cancelledlicence::find(data.conn(), kRightLicence));
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.serial, 4);
  EXPECT_EQ(found.archiveNo, "档" + kRightLicence);
  const registration::RegisteredLicence injected =
      readValue(registration::cancelledlicence::find(data.conn(), kSqlInjection));
  EXPECT_FALSE(injected.found);
  // A failed lookup carries -1, which cannot be mistaken for the serial of a seeded right.
  EXPECT_EQ(injected.serial, -1);
  EXPECT_FALSE(readValue(registration::cancelledlicence::find(data.conn(), kRightLicence + " ")).found);  // not trimmed
}

TEST_P(FinishCompletionTest, ASubmittedCancellationRunsToItsCompletion) {
  addRight(4, kRightLicence);
  // The licence line in this file ends in (注销). The lookup compares the exact text, as the test
  // above shows with a trailing blank, so the suffix has to be gone by the time the right is
  // looked up.
  const QString path = data.folder().filePath("zTempz.txt");
  ASSERT_TRUE(TextFile::writeLines(
                  path, {"[登记项目]", "***采矿注销登记项目内容***", "采矿权人=华北矿业公司", "矿山名称=金山金矿",
                         "申请注销采矿许可证证号=" + kRightLicence + "(注销)", "注销原因=资源枯竭"})
                  .ok());
  const forms::SubmitOutcome read = registration::readFinishFile(data.conn(), path, QDate(2008, 4, 1));
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  // What the clerk adds on the screen before completing: the issue date.
  ASSERT_TRUE(
      data.conn().execute("update 采矿注销登记 set 签发时间=? where 申请序号=?", {QDate(2008, 5, 1), read.serial}).ok);
  ASSERT_EQ(complete(read.serial).status, forms::CompletionStatus::Completed)
      << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(data.count(schema::kRegisterTable), 0);
  // Right 4 has no end of validity, so the issue date set by the update becomes its end.
  EXPECT_EQ(row(schema::kArchiveTable, 4).date("矿权终止时间"), QDate(2008, 5, 1));
  EXPECT_EQ(row(schema::kCancellationTable, read.serial).number("项目类型"), 1090);
}

// The TEST_P bodies run only through this instantiation, once for each value bothEngines() yields.
INSTANTIATE_TEST_SUITE_P(Engines, FinishCompletionTest, bothEngines(), engineParamName);

}  // namespace
