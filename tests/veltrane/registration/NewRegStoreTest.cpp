// Storing an application and its licence number, and withdrawing it: the whole row or nothing, one
// number per authority, year and serial also when two clerks take it at once, and nothing logged or
// deleted beyond what happened.
#include "tests/support/veltrane/NewRegBoxes.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/newreg/ApplicationStore.h"
#include "veltrane/registration/newreg/Withdrawal.h"

#include <atomic>
#include <thread>

namespace {

const QString kNewRegStoreRegister = QStringLiteral("采矿申请登记");

class NewRegStoreTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  }
  ApplicationRecord record() { return ApplicationRecord(ui.boxes, {&data.conn(), "CK2.0", true, &minerals}); }
  QVariant column(const QString& name, qint32 serial) {
    return data.conn().scalar(QStringLiteral("select %1 from 采矿申请登记 where 申请序号=?").arg(name), {serial});
  }

  NewRegDatabase data{GetParam()};
  NewRegBoxes ui;
  std::vector<MineralCode> minerals;
  ScriptedMessages::Guard scripted;
};

TEST_P(NewRegStoreTest, NewApplicationIsNumberedAndAcceptedToday) {
  data.addRight(kNewRegStoreRegister, 7, "", 10, "甲矿");
  ApplicationRecord rec = record();
  ui.setP1(4, "乙矿");
  const SaveOutcome saved = Save_Data(data.conn(), -1, rec);
  ASSERT_TRUE(saved.ok()) << saved.message().text.toStdString();
  EXPECT_EQ(saved.serial, 8);
  EXPECT_EQ(column("矿山名称", 8).toString(), "乙矿");
  EXPECT_EQ(column("项目类型", 8).toInt(), 10);
  EXPECT_EQ(ui.sp(6), QDate::currentDate().toString("yyyy/MM/dd"));
  EXPECT_EQ(QDate::fromString(column("受理日期", 8).toString().left(10).replace('-', '/'), "yyyy/MM/dd"),
            QDate::currentDate());

  ui.setP1(1, "010-12345678");
  EXPECT_TRUE(Save_Data(data.conn(), 8, rec).ok());
  EXPECT_EQ(column("电话", 8).toString(), "010-12345678");
}

TEST_P(NewRegStoreTest, ARefusedColumnWritesNothingAndIsNamed) {
  data.addRight(kNewRegStoreRegister, 1, "", 10, "甲矿");
  ApplicationRecord rec = record();
  ui.setP1(4, "改名矿");
  ui.setP1(3, "1000001");  // 邮编 holds six characters
  SaveOutcome saved = Save_Data(data.conn(), 1, rec);
  EXPECT_EQ(saved.status, SaveStatus::Refused);
  EXPECT_EQ(saved.message().text, "存记录时发现有非法数据。[邮编]");
  EXPECT_EQ(column("矿山名称", 1).toString(), "甲矿");  // the other columns were not written either
  saved = Save_Data(data.conn(), -1, rec);
  EXPECT_EQ(saved.status, SaveStatus::Refused);
  EXPECT_EQ(data.count(kNewRegStoreRegister), 1);

  ui.setP1(3, "100000");
  saved = Save_Data(data.conn(), 5, rec);  // the row is gone
  EXPECT_EQ(saved.status, SaveStatus::NotFound);
  EXPECT_EQ(saved.message().text, "无法更新数据! ");
}

TEST_P(NewRegStoreTest, LicenceNumberIsStoredOnlyWhenNoOtherRowHoldsIt) {
  data.addRight(kNewRegStoreRegister, 1, "1100000510001", 1010, "甲矿");
  data.addRight(kNewRegStoreRegister, 2, "", 10, "乙矿");
  data.addRight("项目档案", 3, "1100000520002", 1020, "丙矿");
  EXPECT_EQ(Save_XKZ(data.conn(), 2, "1100000540001").status, LicenceWriteStatus::UsedInRegister);
  EXPECT_EQ(Save_XKZ(data.conn(), 2, "1100000510002").status, LicenceWriteStatus::UsedInArchive);
  EXPECT_TRUE(column("许可证号", 2).isNull());
  EXPECT_EQ(Save_XKZ(data.conn(), 9, "1100000510003").status, LicenceWriteStatus::NotFound);

  ASSERT_TRUE(Save_XKZ(data.conn(), 2, "1100000510003").ok());
  EXPECT_EQ(column("许可证号", 2).toString(), "1100000510003");
  EXPECT_EQ(column("项目档案号", 2).toString(), "1100000510003");
  // The case keeps its serial under another type digit.
  EXPECT_TRUE(Save_XKZ(data.conn(), 2, "1100000540003").ok());
  const LicenceWriteOutcome used = Save_XKZ(data.conn(), 1, "1100000510003");
  EXPECT_EQ(used.message().text, "该许可证号在系统中已被使用!\n\r请重新配置许可证号!");
  EXPECT_EQ(Save_XKZ(data.conn(), 2, "x' or '1'='1").status, LicenceWriteStatus::Written);  // stored as text
  EXPECT_EQ(column("许可证号", 1).toString(), "1100000510001");
}

TEST_P(NewRegStoreTest, AnAllocatedNumberIsTheProposalOrTheNextFreeSerial) {
  data.addRight(kNewRegStoreRegister, 1, "1100000510001", 1010, "甲矿");
  data.addRight(kNewRegStoreRegister, 2, "1100000510002", 1010, "乙矿");
  data.addRight("项目档案", 3, "1100000510004", 1010, "丙矿");
  data.addRight("项目档案", 7, "1100000510007", 1010, "庚矿");
  data.addRight("采矿变更登记", 4, "1100000520006", 20, "丁矿");
  data.addRight(kNewRegStoreRegister, 5, "", 10, "戊矿");
  struct Case {
    const char* proposed;  // the number the clerk accepted as proposed
    const char* stored;
  };
  // Free: stored as proposed. Taken meanwhile: proposed again from what is stored (one above the
  // change's 0006), then upwards past the archived 0007. A serial beyond four digits is refused.
  const Case cases[] = {{"1100000510003", "1100000510003"}, {"1100000510002", "1100000510008"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    ASSERT_TRUE(data.conn().execute("update 采矿申请登记 set 许可证号=null where 申请序号=5"));
    const LicenceWriteOutcome written = allocateLicenceNumber(data.conn(), 5, c.proposed);
    ASSERT_TRUE(written.ok()) << written.error.message.toStdString();
    EXPECT_EQ(written.number, c.stored);
    EXPECT_EQ(column("许可证号", 5).toString(), c.stored);
  }
  data.addRight(kNewRegStoreRegister, 6, "1100000519999", 1010, "己矿");
  const LicenceWriteOutcome full = allocateLicenceNumber(data.conn(), 5, "1100000519999");
  EXPECT_EQ(full.status, LicenceWriteStatus::Failed);
  EXPECT_EQ(column("许可证号", 5).toString(), "1100000510008");  // unchanged
}

TEST_P(NewRegStoreTest, TwoClerksTakingOneNumberCannotBothCommit) {
  data.addRight(kNewRegStoreRegister, 1, "", 10, "甲矿");
  data.addRight(kNewRegStoreRegister, 2, "", 10, "乙矿");
  // The second clerk begins while the first holds the number: it waits for the first to finish and
  // then finds the number taken, or proposes the next one.
  LicenceWriteOutcome first;
  LicenceWriteOutcome second;
  LicenceWriteOutcome allocated;
  {
    LicenceWriter a(data.conn());
    first = a.write(1, "1100000510005");
    std::thread clerk([&] {
      std::unique_ptr<db::Connection> other = data.openSecond();  // a connection belongs to its thread
      ASSERT_TRUE(other);
      {
        LicenceWriter b(*other);
        second = b.write(2, "1100000510005");
      }
      allocated = allocateLicenceNumber(*other, 2, "1100000510005");
      other->close();
    });
    if (first.ok()) first = a.commit();
    clerk.join();
  }
  EXPECT_TRUE(first.ok());
  EXPECT_EQ(second.status, LicenceWriteStatus::UsedInRegister);
  EXPECT_TRUE(allocated.ok());
  EXPECT_EQ(allocated.number, "1100000510006");
  EXPECT_EQ(data.count(kNewRegStoreRegister, "许可证号 = ?", {"1100000510005"}), 1);
  EXPECT_EQ(data.count(kNewRegStoreRegister, "许可证号 = ?", {"1100000510006"}), 1);
}

TEST_P(NewRegStoreTest, WithdrawalRemovesTheRowAndOnRequestItsPriceRows) {
  data.addRight(kNewRegStoreRegister, 1, "1100000510001", 10, "甲矿");
  data.insert("采矿权价款", {{"许可证号", "1100000510001"}, {"期数", 1}});
  data.insert("采矿权价款", {{"许可证号", "1100000510009"}, {"期数", 1}});
  WithdrawOutcome out = withdrawApplication(data.conn(), 1, "x' or '1'='1");
  EXPECT_TRUE(out.removed);
  EXPECT_EQ(out.priceRows, 0);
  EXPECT_EQ(data.count("采矿权价款"), 2);

  data.addRight(kNewRegStoreRegister, 2, "1100000510001", 10, "乙矿");
  out = withdrawApplication(data.conn(), 2, "1100000510001");
  EXPECT_TRUE(out.removed);
  EXPECT_EQ(out.priceRows, 1);
  EXPECT_EQ(data.count("采矿权价款"), 1);

  out = withdrawApplication(data.conn(), 2, "1100000510009");  // nothing left to withdraw
  EXPECT_FALSE(out.removed);
  EXPECT_TRUE(out.error.ok);
  EXPECT_EQ(data.count("采矿权价款"), 1);
  EXPECT_EQ(withdrawalLogText("甲矿", false), "【甲矿】采矿新立申请被撤单!");
  EXPECT_EQ(withdrawalLogText("甲矿", true), "采矿申请登记库的【甲矿】项目被非法删除!");
}

TEST_P(NewRegStoreTest, EightClerksAllocatingNumbersAtOnceNeverFail) {
  // Each clerk gives its own cases the next free number; a clerk who loses a race for a number is
  // told it is taken (and takes the next one), never shown a lock or serialization error.
  constexpr int kClerks = 8;
  constexpr int kCases = 4;
  for (int serial = 1; serial <= kClerks * kCases; ++serial) data.addRight(kNewRegStoreRegister, serial, "", 10, "矿");
  std::atomic<int> failures{0};
  std::vector<std::thread> clerks;
  for (int clerk = 0; clerk < kClerks; ++clerk) {
    clerks.emplace_back([&, clerk] {
      std::unique_ptr<db::Connection> c = data.openSecond();  // a connection belongs to its thread
      if (!c) {
        ++failures;
        return;
      }
      for (int k = 1; k <= kCases; ++k) {
        for (int attempt = 0; attempt < 100; ++attempt) {
          const licenceno::SerialProposal proposal = licenceno::nextSerial(*c, "110000", "05");
          const LicenceWriteOutcome outcome = Save_XKZ(*c, clerk * kCases + k,
                                                       "11000005"
                                                       "1" +
                                                           proposal.serial);
          if (outcome.ok()) break;
          if (outcome.status != LicenceWriteStatus::UsedInRegister) {
            ++failures;
            ADD_FAILURE() << outcome.error.message.toStdString();
            break;
          }
        }
      }
      c->close();
    });
  }
  for (std::thread& t : clerks) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(data.count(kNewRegStoreRegister, "许可证号 is not null"), kClerks * kCases);
  EXPECT_EQ(data.conn().scalar("select count(distinct 许可证号) from 采矿申请登记").toInt(), kClerks * kCases);
}

INSTANTIATE_TEST_SUITE_P(Engines, NewRegStoreTest, bothEngines(), engineParamName);

}  // namespace
