// Reads that fail are seen: while another clerk holds the register locked beyond this clerk's wait,
// no licence number is proposed or accepted as free, no serial is taken as the highest, no right is
// said to be missing, no case is read as gone, no letter is composed in place of the stored one, and
// the licence picker shows the failure rather than an empty list. On SQLite
// and on the PostgreSQL test server.
#include "support/BoxUnderLock.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/SerialNumbers.h"
#include "forms/cases/CaseRecheck.h"
#include "veltrane/documents/TransferLetter.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/finish/CancelledLicence.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceLookup.h"

#include <QListWidget>
#include <functional>
#include <optional>

using namespace registration::licenceno;

namespace {

// The tables the licence reads touch, as another clerk's write holds them.
const QStringList kHeldTables{QStringLiteral("采矿申请登记"), QStringLiteral("项目档案"), schema::kChangeTable,
                              schema::kExtensionTable,        schema::kTransferTable,     schema::kCancellationTable};

class FailedReadsTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    data.addRight(QStringLiteral("采矿申请登记"), 1, "1100000510003", 1010, "甲矿");
    other = data.openSecond();
    ASSERT_TRUE(other && other->isOpen());
    // This clerk waits a tenth of a second for another clerk's lock.
    ASSERT_TRUE(data.conn().execute(file() ? QStringLiteral("pragma busy_timeout=100")
                                           : QStringLiteral("set lock_timeout = 100")));
  }
  bool file() { return data.conn().isFileDatabase(); }
  db::DbResult hold() {
    if (file()) return other->execute(QStringLiteral("begin exclusive"));
    if (db::DbResult r = other->beginTransaction(); !r) return r;
    otherProgram.emplace();  // the other clerk's transaction is its own program's
    return other->execute(QStringLiteral("lock table %1 in access exclusive mode").arg(kHeldTables.join(u',')));
  }
  db::DbResult release() {
    if (file()) return other->execute(QStringLiteral("rollback"));
    otherProgram.reset();
    return other->rollback();
  }

  std::unique_ptr<db::Connection> other;
  std::optional<OtherProgramsLock> otherProgram;
};

TEST_P(FailedReadsTest, AReadThatFailsNeverPassesForNoRowsOrAFreeNumber) {
  struct Case {
    const char* what;
    std::function<bool(db::Connection&)> seen;  // the failure came through as a failure
  } cases[] = {
      {"the next serial is not proposed",
       [](db::Connection& c) {
         const SerialProposal proposal = nextSerial(c, "110000", "05");
         return !proposal.result.ok && proposal.serial.isEmpty();
       }},
      {"a number is not accepted as free",
       [](db::Connection& c) {
         const AcceptResult accepted = checkAccepted(c, "", "1100000510007");
         return accepted.status == AcceptStatus::Failed && !accepted.message().isEmpty();
       }},
      {"the free serials are not listed as none",
       [](db::Connection& c) {
         const auto lines = listFreeSerials(c, "11000005");
         return !lines.ok() && lines->isEmpty();
       }},
      {"no serial is taken as the highest",
       [](db::Connection& c) { return !db::GetMaxSerial(c, schema::kRegisterTable).ok; }},
      {"a registered right is not said to be missing",
       [](db::Connection& c) { return !registeredExists(c, "1100000510003").ok(); }},
      {"the right of a change or transfer is not said to be missing",
       [](db::Connection& c) { return !registration::rightlookup::find(c, "1100000510003").ok(); }},
      {"the right of a cancellation is not said to be missing",
       [](db::Connection& c) { return !registration::cancelledlicence::find(c, "1100000510003").ok(); }},
      {"a case's state is not read as no row",
       [](db::Connection& c) { return !caserecheck::readProjectType(c, schema::kTransferTable, 1, false).ok(); }},
      {"a transfer letter is not composed from nothing",
       [](db::Connection& c) { return !documents::transferLetterDraft(c, 1, "", QDate(2005, 6, 1)).ok(); }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(hold()) << c.what;
    const bool seen = c.seen(data.conn());
    ASSERT_TRUE(release()) << c.what;
    EXPECT_TRUE(seen) << c.what;
  }
  // The same reads go through once the lock is gone.
  EXPECT_EQ(nextSerial(data.conn(), "110000", "05").serial, "0004");
  EXPECT_EQ(checkAccepted(data.conn(), "", "1100000510007").status, AcceptStatus::Accepted);
}

TEST_P(FailedReadsTest, TheLicencePickerShowsTheFailureNotAnEmptyList) {
  QString curXkzh;
  ASSERT_TRUE(hold());
  registration::ID_SELECT picker(data.conn(), curXkzh, QString());
  ASSERT_TRUE(release());
  EXPECT_EQ(picker.LISTVIEW1()->count(), 0);
  ASSERT_EQ(scripted.messages.shown.size(), 1);
  EXPECT_EQ(scripted.messages.shown.front().icon, ui::MsgIcon::Critical);
  EXPECT_FALSE(scripted.messages.shown.front().text.isEmpty());

  scripted.messages.shown.clear();
  picker.Fill_ID_List();  // the lock is gone: the right is listed, nothing is said
  EXPECT_EQ(picker.LISTVIEW1()->count(), 1);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, FailedReadsTest, bothEngines(), engineParamName);

}  // namespace
