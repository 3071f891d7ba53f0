// Storing an application and its licence number, and withdrawing it: the whole row or nothing, one
// number per authority, year and serial also when two clerks take it at once, and nothing logged or
// deleted beyond what happened.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceWriter.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

const QString kNewRegStoreRegister = QStringLiteral("采矿申请登记");
const QDate kNewRegStoreToday(2006, 3, 14);

class NewRegStoreTest : public testworld::RegisterTest {
 protected:
  // The draft of a pending application as the screen makes it: its mine name and an empty
  // acceptance box.
  static casestore::CaseDraft draft(const QString& mineName) {
    casestore::CaseDraft made;
    made.set("矿山名称", mineName);
    made.set("受理日期", QVariant());
    made.setAcceptance("受理日期", true, "");
    made.setProjectType(10);
    return made;
  }
  // The store of the screens, on a day of the test's own.
  casestore::SaveOutcome save(qint32 serial, const casestore::CaseDraft& made) {
    return casestore::RecordStore(data.conn(), kNewRegStoreRegister, kNewRegStoreToday).save(serial, made);
  }
  QVariant column(const QString& name, qint32 serial) {
    return readValue(data.conn().scalar(
        (QStringLiteral("select %1 from ") + schema::kRegisterTable + QStringLiteral(" where 申请序号=?")).arg(name),
        {serial}));
  }
};

TEST_P(NewRegStoreTest, NewApplicationIsNumberedAndAcceptedToday) {
  data.addRight(kNewRegStoreRegister, 7, "", 10, "甲矿");
  casestore::CaseDraft made = draft("乙矿");
  const casestore::SaveOutcome saved = save(-1, made);
  ASSERT_TRUE(saved.ok()) << saved.message().text.toStdString();
  EXPECT_EQ(saved.serial, 8);
  EXPECT_EQ(column("矿山名称", 8).toString(), "乙矿");
  EXPECT_EQ(column("项目类型", 8).toInt(), 10);
  EXPECT_EQ(saved.acceptance, "2006/03/14");
  EXPECT_EQ(QDate::fromString(column("受理日期", 8).toString().left(10).replace('-', '/'), "yyyy/MM/dd"),
            kNewRegStoreToday);

  made.set("电话", "010-12345678");
  const casestore::SaveOutcome updated = save(8, made);
  EXPECT_TRUE(updated.ok());
  EXPECT_EQ(updated.acceptance, "");  // a saved case keeps the acceptance its box shows
  EXPECT_EQ(column("电话", 8).toString(), "010-12345678");
  EXPECT_EQ(column("矿山名称", 8).toString(), "乙矿");
}

TEST_P(NewRegStoreTest, AnAcceptanceDateTheClerkGaveIsKept) {
  casestore::CaseDraft made = draft("乙矿");
  made.set("受理日期", QDate(2003, 5, 1));
  made.setAcceptance("受理日期", true, "2003/05/01");
  const casestore::SaveOutcome saved = save(-1, made);
  ASSERT_TRUE(saved.ok()) << saved.message().text.toStdString();
  EXPECT_EQ(saved.acceptance, "2003/05/01");
  EXPECT_EQ(column("受理日期", saved.serial).toString().left(10).replace('-', '/'), "2003/05/01");
}

TEST_P(NewRegStoreTest, AColumnTheDraftDoesNotWriteKeepsItsStoredValue) {
  data.addRight(kNewRegStoreRegister, 1, "1100000510001", 1010, "甲矿");
  casestore::CaseDraft made;
  made.set("电话", "010-12345678");
  made.markUnchanged("投资额");  // a box whose text is no number
  ASSERT_TRUE(save(1, made).ok());
  EXPECT_EQ(column("矿山名称", 1).toString(), "甲矿");
  EXPECT_EQ(column("许可证号", 1).toString(), "1100000510001");
  EXPECT_EQ(column("项目类型", 1).toInt(), 1010);
  EXPECT_EQ(column("电话", 1).toString(), "010-12345678");
}

TEST_P(NewRegStoreTest, ARefusedColumnWritesNothingAndIsNamed) {
  data.addRight(kNewRegStoreRegister, 1, "", 10, "甲矿");
  struct Case {
    const char* what;
    std::function<void(casestore::CaseDraft&)> spoil;
    QStringList refused;
  };
  const Case cases[] = {
      {"a text longer than its column", [](casestore::CaseDraft& d) { d.set("邮编", "1000001"); }, {"邮编"}},
      {"a value the screen refused", [](casestore::CaseDraft& d) { d.refuse("邮编"); }, {"邮编"}},
      {"a column the table lacks", [](casestore::CaseDraft& d) { d.set("无此列", 1); }, {"无此列"}},
      {"an unchanged column the table lacks", [](casestore::CaseDraft& d) { d.markUnchanged("无此列"); }, {"无此列"}},
      {"a number beyond single precision", [](casestore::CaseDraft& d) { d.set("设计规模", 1e300); }, {"设计规模"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    casestore::CaseDraft made = draft("改名矿");
    c.spoil(made);
    casestore::SaveOutcome saved = save(1, made);
    EXPECT_EQ(saved.status, casestore::SaveStatus::Refused);
    EXPECT_EQ(saved.columns, c.refused);
    EXPECT_EQ(column("矿山名称", 1).toString(), "甲矿");  // the other columns were not written either
    saved = save(-1, made);
    EXPECT_EQ(saved.status, casestore::SaveStatus::Refused);
    EXPECT_EQ(data.count(kNewRegStoreRegister), 1);
  }
  casestore::CaseDraft made = draft("改名矿");
  made.set("邮编", "1000001");
  EXPECT_EQ(save(1, made).message().text, "存记录时发现有非法数据。[邮编]");

  made.set("邮编", "100000");
  const casestore::SaveOutcome saved = save(5, made);  // the row is gone
  EXPECT_EQ(saved.status, casestore::SaveStatus::NotFound);
  EXPECT_EQ(saved.message().text, "无法更新数据! ");
}

TEST_P(NewRegStoreTest, LicenceNumberIsStoredOnlyWhenNoOtherRowHoldsIt) {
  data.addRight(kNewRegStoreRegister, 1, "1100000510001", 1010, "甲矿");
  data.addRight(kNewRegStoreRegister, 2, "", 10, "乙矿");
  data.addRight("项目档案", 3, "1100000520002", 1020, "丙矿");
  EXPECT_EQ(registration::Save_XKZ(data.conn(), 2, "1100000540001").status,
            registration::LicenceWriteStatus::UsedInRegister);
  EXPECT_EQ(registration::Save_XKZ(data.conn(), 2, "1100000510002").status,
            registration::LicenceWriteStatus::UsedInArchive);
  EXPECT_TRUE(column("许可证号", 2).isNull());
  EXPECT_EQ(registration::Save_XKZ(data.conn(), 9, "1100000510003").status, registration::LicenceWriteStatus::NotFound);

  ASSERT_TRUE(registration::Save_XKZ(data.conn(), 2, "1100000510003").ok());
  EXPECT_EQ(column("许可证号", 2).toString(), "1100000510003");
  EXPECT_EQ(column("项目档案号", 2).toString(), "1100000510003");
  // The case keeps its serial under another type digit.
  EXPECT_TRUE(registration::Save_XKZ(data.conn(), 2, "1100000540003").ok());
  const registration::LicenceWriteOutcome used = registration::Save_XKZ(data.conn(), 1, "1100000510003");
  EXPECT_EQ(used.message().text, "该许可证号在系统中已被使用!\n\r请重新配置许可证号!");
  EXPECT_EQ(registration::Save_XKZ(data.conn(), 2, "x' or '1'='1").status,
            registration::LicenceWriteStatus::Written);  // stored as text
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
    const registration::LicenceWriteOutcome written = registration::allocateLicenceNumber(data.conn(), 5, c.proposed);
    ASSERT_TRUE(written.ok()) << written.error.message.toStdString();
    EXPECT_EQ(written.number, c.stored);
    EXPECT_EQ(column("许可证号", 5).toString(), c.stored);
  }
  data.addRight(kNewRegStoreRegister, 6, "1100000519999", 1010, "己矿");
  const registration::LicenceWriteOutcome full = registration::allocateLicenceNumber(data.conn(), 5, "1100000519999");
  EXPECT_EQ(full.status, registration::LicenceWriteStatus::Failed);
  EXPECT_EQ(column("许可证号", 5).toString(), "1100000510008");  // unchanged
}

TEST_P(NewRegStoreTest, ChangeAndExtensionNumbersGoThroughTheSameWriter) {
  data.addRight(kNewRegStoreRegister, 1, "1100000510001", 1010, "甲矿");
  data.addRight(kNewRegStoreRegister, 2, "1100000510002", 1010, "乙矿");
  data.addRight("项目档案", 3, "1100000510004", 1010, "丙矿");
  data.addRight("采矿延续登记", 4, "1100000530005", 30, "丁矿");  // another clerk's pending extension
  data.addRight("采矿变更登记", 5, "1100000510001", 20, "甲矿");  // the change still holds the right's number
  struct Case {
    const char* number;
    registration::licenceno::LicenceChoice choice;
    registration::LicenceWriteStatus status;
    const char* stored;  // the change row's number afterwards
  };
  // A proposal another clerk took (in the register, the archive or a pending case) is proposed again
  // from what is stored, one above the extension's 0005; a free one is stored as proposed. A typed
  // number in use is refused, as the dialog refuses it; the row's own serial is kept with another
  // type digit.
  const Case cases[] = {
      {"1100000520002", registration::licenceno::LicenceChoice::Proposed, registration::LicenceWriteStatus::Written,
       "1100000520006"},
      {"1100000520004", registration::licenceno::LicenceChoice::Proposed, registration::LicenceWriteStatus::Written,
       "1100000520006"},
      {"1100000520005", registration::licenceno::LicenceChoice::Proposed, registration::LicenceWriteStatus::Written,
       "1100000520006"},
      {"1100000520003", registration::licenceno::LicenceChoice::Proposed, registration::LicenceWriteStatus::Written,
       "1100000520003"},
      {"1100000520002", registration::licenceno::LicenceChoice::Typed, registration::LicenceWriteStatus::UsedInRegister,
       "1100000520003"},
      {"1100000520004", registration::licenceno::LicenceChoice::Typed, registration::LicenceWriteStatus::UsedInArchive,
       "1100000520003"},
      {"1100000540003", registration::licenceno::LicenceChoice::Typed, registration::LicenceWriteStatus::Written,
       "1100000540003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) +
                 (c.choice == registration::licenceno::LicenceChoice::Typed ? " typed" : " proposed"));
    if (c.choice == registration::licenceno::LicenceChoice::Proposed) {
      ASSERT_TRUE(data.conn().execute("update 采矿变更登记 set 许可证号='1100000510001' where 申请序号=5"));
    }
    const registration::LicenceWriteOutcome written =
        registration::licenceno::storeLicenceNumber(data.conn(), "采矿变更登记", 5, c.number, c.choice);
    EXPECT_EQ(written.status, c.status) << written.message().text.toStdString();
    EXPECT_EQ(readValue(data.conn().scalar("select 许可证号 from 采矿变更登记 where 申请序号=5")).toString(), c.stored);
  }
  EXPECT_EQ(registration::licenceno::storeLicenceNumber(data.conn(), "采矿变更登记", 9, "1100000520008",
                                                        registration::licenceno::LicenceChoice::Typed)
                .status,
            registration::LicenceWriteStatus::NotFound);
}

TEST_P(NewRegStoreTest, TwoClerksTakingOneNumberCannotBothCommit) {
  data.addRight(kNewRegStoreRegister, 1, "", 10, "甲矿");
  data.addRight(kNewRegStoreRegister, 2, "", 10, "乙矿");
  // The second clerk begins while the first holds the number: it waits for the first to finish and
  // then finds the number taken, or proposes the next one.
  registration::LicenceWriteOutcome first;
  registration::LicenceWriteOutcome second;
  registration::LicenceWriteOutcome allocated;
  {
    registration::LicenceWriter a(data.conn());
    first = a.write(1, "1100000510005");
    std::thread clerk([&] {
      std::unique_ptr<db::Connection> other = data.openSecond();  // a connection belongs to its thread
      ASSERT_TRUE(other);
      {
        registration::LicenceWriter b(*other);
        second = b.write(2, "1100000510005");
      }
      allocated = registration::allocateLicenceNumber(*other, 2, "1100000510005");
      other->close();
    });
    if (first.ok()) first = a.commit();
    clerk.join();
  }
  EXPECT_TRUE(first.ok());
  EXPECT_EQ(second.status, registration::LicenceWriteStatus::UsedInRegister);
  EXPECT_TRUE(allocated.ok());
  EXPECT_EQ(allocated.number, "1100000510006");
  EXPECT_EQ(data.count(kNewRegStoreRegister, "许可证号 = ?", {"1100000510005"}), 1);
  EXPECT_EQ(data.count(kNewRegStoreRegister, "许可证号 = ?", {"1100000510006"}), 1);
}

TEST_P(NewRegStoreTest, WithdrawalRemovesTheRowAndOnRequestItsPriceRows) {
  data.addRight(kNewRegStoreRegister, 1, "1100000510001", 10, "甲矿");
  data.insert("采矿权价款", {{"许可证号", "1100000510001"}, {"期数", 1}});
  data.insert("采矿权价款", {{"许可证号", "1100000510009"}, {"期数", 1}});
  registration::WithdrawOutcome out = registration::withdrawApplication(data.conn(), 1, "x' or '1'='1");
  EXPECT_TRUE(out.removed);
  EXPECT_EQ(out.priceRows, 0);
  EXPECT_EQ(data.count("采矿权价款"), 2);

  data.addRight(kNewRegStoreRegister, 2, "1100000510001", 10, "乙矿");
  out = registration::withdrawApplication(data.conn(), 2, "1100000510001");
  EXPECT_TRUE(out.removed);
  EXPECT_EQ(out.priceRows, 1);
  EXPECT_EQ(data.count("采矿权价款"), 1);

  out = registration::withdrawApplication(data.conn(), 2, "1100000510009");  // nothing left to withdraw
  EXPECT_FALSE(out.removed);
  EXPECT_TRUE(out.error.ok);
  EXPECT_EQ(data.count("采矿权价款"), 1);
  EXPECT_EQ(registration::withdrawalLogText("甲矿", false), "【甲矿】采矿新立申请被撤单!");
  EXPECT_EQ(registration::withdrawalLogText("甲矿", true), "采矿申请登记库的【甲矿】项目被非法删除!");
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
          const registration::licenceno::SerialProposal proposal =
              registration::licenceno::nextSerial(*c, "110000", "05");
          const registration::LicenceWriteOutcome outcome = registration::Save_XKZ(*c, clerk * kCases + k,
                                                                                   "11000005"
                                                                                   "1" +
                                                                                       proposal.serial);
          if (outcome.ok()) break;
          if (outcome.status != registration::LicenceWriteStatus::UsedInRegister) {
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
  EXPECT_EQ(readValue(data.conn().scalar("select count(distinct 许可证号) from 采矿申请登记")).toInt(),
            kClerks * kCases);
}

INSTANTIATE_TEST_SUITE_P(Engines, NewRegStoreTest, bothEngines(), engineParamName);

}  // namespace
