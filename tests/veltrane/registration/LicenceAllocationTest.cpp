// The licence-number rules of the allocation dialog: the proposal of the next serial over the case
// tables, the free-serial list, the in-use check, and the dialog itself.
#include "support/RegisterTest.h"
#include "tests/support/TestConstants.h"

#include "common/core/db/SchemaNames.h"

#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceNo.h"
#include "veltrane/registration/licence/LicenceUse.h"
#include "veltrane/registration/licence/xkz_no.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace registration::licenceno;

namespace {

using testworld::kOfficeCode;
using testworld::kYear;

// Fills the register and archive tables through addRight and compares what the licence functions
// and the dialog read back. A number such as 1100000510003 is authority 110000, year 05, type
// digit 1 and serial 0003, and the expected values below rest on that split. The TEST_P cases run
// on the engines of bothEngines(); the LicenceNoTest cases at the end pass plain values and need
// no database. The dialog case joins the proposal, the free list and the in-use check behind its
// buttons.
class LicenceAllocationTest : public testworld::RegisterTest {};

TEST_P(LicenceAllocationTest, ProposalIsOneAboveTheHighestSerialOfTheAuthorityAndYearOverTheCaseTables) {
  EXPECT_EQ(nextSerial(data.conn(), kOfficeCode, kYear).serial, "0001");  // nothing yet
  // Serials 0042 and 0050 below are higher than 0003, so a lost filter on year or authority would
  // show as 0043 or 0051 instead of 0004.
  data.addRight(schema::kRegisterTable, 1, "1100000510003", 1010, "甲矿");
  data.addRight(schema::kRegisterTable, 2, "1100000610042", 1010, "乙矿");  // another year
  data.addRight(schema::kRegisterTable, 3, "1101000510050", 1010, "丙矿");  // another authority
  EXPECT_EQ(nextSerial(data.conn(), kOfficeCode, kYear).serial, "0004");
  // Type digit 2 does not start a sequence of its own: 0007 here lifts the shared count to 0008.
  data.addRight(QStringLiteral("采矿变更登记"), 1, "1100000520007", 1020, "甲矿");
  const SerialProposal proposal = nextSerial(data.conn(), kOfficeCode, kYear);
  EXPECT_TRUE(proposal.result.ok);
  EXPECT_EQ(proposal.serial, "0008");  // the highest stands in the change table
  EXPECT_TRUE(proposal.malformed.isEmpty());
}

TEST_P(LicenceAllocationTest, ProposalNamesMalformedStoredNumbersAndGoesOn) {
  data.addRight(schema::kRegisterTable, 1, "11000000510012", 1010, "甲矿");  // 14 characters
  const SerialProposal proposal = nextSerial(data.conn(), kOfficeCode, kYear);
  EXPECT_EQ(proposal.malformed, QStringList{"11000000510012"});
  // The last four characters, 0012, still count, so a number of the wrong length is reported and
  // yet keeps its serial from being proposed again.
  EXPECT_EQ(proposal.serial, "0013");
}

TEST_P(LicenceAllocationTest, FreeSerialsSkipArchivedOnesAndStopBelowTheHighestRegistered) {
  for (auto [serial, number] : {std::pair{1, "1100000510001"}, {2, "1100000510004"}, {3, "1100000510009"}})
    data.addRight(schema::kRegisterTable, serial, number, 1010, QStringLiteral("矿%1").arg(serial));
  data.addRight(schema::kArchiveTable, 9, "1100000520006", 1020, "旧矿");
  const auto listed = listFreeSerials(data.conn(), "11000005");
  EXPECT_TRUE(listed.ok()) << listed.error().message.toStdString();
  // The highest registered serial is 9, so 1 to 8 are looked at: 1 and 4 are registered and 6 is
  // archived, which leaves 2 to 3, 5, and 7 to 8. A gap of one serial stands alone, without 至.
  EXPECT_EQ(*listed, (QStringList{"0002至0003", "0005", "0007至0008"}));
  // Year 06 has no registered number, hence no highest serial to stop below, and the list is empty
  // rather than open-ended.
  EXPECT_TRUE(listFreeSerials(data.conn(), "11000006")->isEmpty());
  const auto injected = listFreeSerials(data.conn(), testworld::kSqlInjection);
  EXPECT_TRUE(injected.ok());
  EXPECT_TRUE(injected->isEmpty());
}

TEST_P(LicenceAllocationTest, InUseOnAuthorityYearAndSerialWhateverTheTypeDigit) {
  data.addRight(schema::kRegisterTable, 1, "1100000510005", 1010, "甲矿");
  data.addRight(schema::kArchiveTable, 2, "1100000530006", 1030, "乙矿");
  // Stored with type digit 1 and asked for with 4: the digit is left out of the comparison, since
  // the types share one run of serials.
  EXPECT_TRUE(isUsed(data.conn(), schema::kRegisterTable, "1100000540005").value());
  EXPECT_FALSE(isUsed(data.conn(), schema::kRegisterTable, "1100000610005").value());
  EXPECT_EQ(checkAccepted(data.conn(), "", "1100000540005").status, AcceptStatus::UsedInRegister);
  EXPECT_EQ(checkAccepted(data.conn(), "", "1100000510006").status, AcceptStatus::UsedInArchive);
  EXPECT_EQ(checkAccepted(data.conn(), "", "1100000510007").status, AcceptStatus::Accepted);
  // The case keeps its own serial, with another type digit, without the in-use test.
  EXPECT_EQ(checkAccepted(data.conn(), "1100000510005", "1100000540005").status, AcceptStatus::Accepted);
  // Typed text never changes what a query selects.
  const auto injected = isUsed(data.conn(), schema::kRegisterTable, testworld::kSqlInjection + "'0005");
  // Text that broke the statement would come back as an error, so ok() is asserted apart from the
  // value.
  EXPECT_TRUE(injected.ok());
  EXPECT_FALSE(injected.value());
  EXPECT_EQ(nextSerial(data.conn(), testworld::kSqlInjection, "05").serial, "0001");
  EXPECT_EQ(nextSerial(data.conn(), "110000", testworld::kSqlInjection).serial, "0001");
}

TEST_P(LicenceAllocationTest, DialogProposesChecksAndHandsBackTheNumber) {
  data.addRight(schema::kRegisterTable, 1, "1100000510001", 1010, "甲矿");
  data.addRight(schema::kRegisterTable, 2, "1100000510004", 1010, "乙矿");
  registration::xkz_no dialog(data.conn(), {"110000 北京市国土资源局", "2005-3-1", schema::kRegisterTable, ""});
  EXPECT_EQ(dialog.Combo2()->count(), 2);
  EXPECT_EQ(dialog.Combo2()->itemText(1), "100000");
  EXPECT_EQ(dialog.Text2()->text(), "05");
  EXPECT_EQ(dialog.Combo1()->currentText(), "1 新立");
  // One above 0004; the gap at 0002 and 0003 is left to the free list.
  EXPECT_EQ(dialog.Text3()->text(), "0005");

  dialog.Command1(2)->click();  // 空号显示
  EXPECT_FALSE(dialog.Frame3()->isHidden());
  EXPECT_EQ(dialog.kong_list()->toPlainText(), "0002至0003\n");
  dialog.Command2()->click();
  EXPECT_TRUE(dialog.Frame3()->isHidden());

  dialog.Text3()->setText("0004");  // taken
  dialog.Command1(0)->click();
  ASSERT_FALSE(scripted.messages.shown.isEmpty());
  EXPECT_EQ(scripted.messages.shown.last().text, "该许可证号在系统中已被使用!\n\r请重新配置许可证号!");
  EXPECT_TRUE(dialog.number().isEmpty());
  dialog.Text3()->setText("10000");
  dialog.Command1(0)->click();
  EXPECT_EQ(scripted.messages.shown.last().text, "输入非法字符或长度不足!\r\n序号必须是四位数字。");
  dialog.Text3()->setText("0002");
  dialog.Command1(0)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.number(), "1100000510002");
  EXPECT_FALSE(dialog.proposalTaken());  // typed: stored as it is or refused

  registration::xkz_no proposed(data.conn(), {"110000 北京市国土资源局", "2005-3-1", schema::kRegisterTable, ""});
  // Handing back 0002 has not changed the highest serial, so 0005 is proposed again.
  EXPECT_EQ(proposed.Text3()->text(), "0005");
  // Another clerk takes the proposed number before 确 认: no refusal; the writer moves on when it stores it.
  data.addRight(schema::kRegisterTable, 3, "1100000510005", 1010, "丙矿");
  const qsizetype shown = scripted.messages.shown.size();
  proposed.Command1(0)->click();
  EXPECT_EQ(scripted.messages.shown.size(), shown) << scripted.messages.texts().join(u'|').toStdString();
  EXPECT_EQ(proposed.result(), QDialog::Accepted);
  EXPECT_EQ(proposed.number(), "1100000510005");
  EXPECT_TRUE(proposed.proposalTaken());
}

INSTANTIATE_TEST_SUITE_P(Engines, LicenceAllocationTest, bothEngines(), engineParamName);

TEST(LicenceNoTest, AuthorityCodesOfferTheNextHigherLevel) {
  // Each code is followed by the level above it, and by that one alone: 130102 gives 130100, and
  // 130100 gives 130000. A code such as 110000 goes to 100000, which itself has nothing above it.
  const struct {
    const char* unit;
    QStringList codes;
  } cases[] = {
      {"100000 国土资源部", {"100000"}},
      {"  110000 北京市", {"110000", "100000"}},
      {"130100 石家庄市", {"130100", "130000"}},
      {"130102 长安区", {"130102", "130100"}},
  };
  for (const auto& c : cases) EXPECT_EQ(authorityCodes(c.unit), c.codes) << c.unit;
}

TEST(LicenceNoTest, TypeDigitsFollowTheCaseTable) {
  EXPECT_EQ(typeEntries("采矿申请登记"), (QStringList{"1 新立", "4 换证"}));
  EXPECT_EQ(typeEntries("采矿变更登记"), QStringList{"2 变更"});
  EXPECT_EQ(typeEntries("采矿延续登记"), (QStringList{"3 延续", "8 补发"}));
  EXPECT_EQ(typeEntries("采矿转让登记"), QStringList{"6 转让"});
  EXPECT_TRUE(typeEntries("划定矿区范围").isEmpty());
}

TEST(LicenceNoTest, PartsMustBeDigitsOfTheirLength) {
  // Length alone is not enough: 1.0E+5 has six characters and " 001" has four, yet both are
  // refused for a character that is no digit.
  const struct {
    const char *code, *year, *serial, *fault;
  } cases[] = {
      {"110000", "05", "0001", ""},
      {"11000", "05", "0001", "审批机关代码必须是六位数字。"},
      {"1.0E+5", "05", "0001", "审批机关代码必须是六位数字。"},
      {"110000", "5", "0001", "年号必须是两位数字。"},
      {"110000", "05", "10000", "序号必须是四位数字。"},
      {"110000", "05", " 001", "序号必须是四位数字。"},
  };
  for (const auto& c : cases) {
    const QString fault = partsFault(c.code, c.year, c.serial);
    // The fault text opens with a general line; section drops it and keeps what follows the first
    // line break, the sentence about the part.
    EXPECT_EQ(fault.isEmpty() ? QString() : fault.section("\r\n", 1), QString::fromUtf8(c.fault)) << c.serial;
  }
}

TEST(LicenceNoTest, FreeSerialRuns) {
  // The first list holds registered serials, which set the upper end, and the second the archived
  // ones. With 1 and 5 registered, 2 to 4 are open and 0003 drops out, which splits the run in
  // two.
  EXPECT_EQ(freeSerialLines({1, 5}, {"0003"}), (QStringList{"0002", "0004"}));
  EXPECT_EQ(freeSerialLines({3}, {}), QStringList{"0001至0002"});
  EXPECT_EQ(freeSerialLines({2, 2, 3}, {}), QStringList{"0001"});
  EXPECT_EQ(freeSerialLines({4}, {"0001", "0002", "0003"}), QStringList{});
}

}  // namespace
