// The repairs of the page "关联数据项" on SQLite and on the PostgreSQL test server: what each action
// moves, rewrites or deletes, and a failure part-way that leaves every table as it was.
#include "EditingDatabase.h"

#include "support/Reads.h"
#include "veridane/editing/CleanUpActions.h"

using namespace veridane;

using namespace editing;
using namespace editingtest;

namespace {

class CleanUpActionsTest : public EditingDatabaseTest {
 protected:
  int rows(const QString& table, const QString& condition, const QVariantList& params) {
    return value(table, "count(*)", condition, params).toInt();
  }
};

TEST_P(CleanUpActionsTest, DuplicateIsArchivedOrDeleted) {
  addRight(kRegister, 1, "C001", 1010);
  addRight(kRegister, 2, "C001", 1010);
  ASSERT_TRUE(resolveDuplicate(*conn, {kRegister, db::CaseSerial(2), "C001"}, true).ok);
  EXPECT_EQ(rows(kRegister, "许可证号=?", {"C001"}), 1);
  EXPECT_EQ(rows(kArchive, "申请序号=2", {}), 1);
  EXPECT_EQ(bySerial(kRegister, 1, "许可证号").toString(), "C001");  // the other duplicate stays

  // An archived duplicate can only be deleted; a reused 申请序号 in the archive is told by its licence.
  addRight(kArchive, 2, "C002", 1010);
  ASSERT_TRUE(resolveDuplicate(*conn, {kArchive, db::CaseSerial(2), "C002"}, false).ok);
  EXPECT_EQ(rows(kArchive, "申请序号=2", {}), 1);
  EXPECT_EQ(value(kArchive, "许可证号", "申请序号=2", {}).toString(), "C001");
}

TEST_P(CleanUpActionsTest, ExpiredProjectMovesEveryRowOfItsLicence) {
  addRight(kRegister, 1, "C001", 1010);
  addRight(kRegister, 2, "C001", 1020);
  addRight(kRegister, 3, "", 1010);
  addRight(kRegister, 4, "", 1010);
  ASSERT_TRUE(archiveExpired(*conn, {kRegister, db::CaseSerial(1), "C001"}).ok);
  EXPECT_EQ(rows(kRegister, "许可证号=?", {"C001"}), 0);
  EXPECT_EQ(rows(kArchive, "许可证号=?", {"C001"}), 2);
  // Without a licence only the shown row moves.
  ASSERT_TRUE(archiveExpired(*conn, {kRegister, db::CaseSerial(3), ""}).ok);
  EXPECT_EQ(count(kRegister), 1);
  EXPECT_EQ(bySerial(kRegister, 4, "项目类型").toInt(), 1010);
  EXPECT_EQ(rows(kArchive, "申请序号=3", {}), 1);
}

TEST_P(CleanUpActionsTest, OpenCasesBlockTheArchiveInTheirOrder) {
  EXPECT_EQ(openCaseOf(*conn, "C001").value(), std::nullopt);
  ASSERT_TRUE(conn->insertRow(kTransfer, {"申请序号", "原许可证号", "项目类型"}, {1, "C001", 60}).ok);
  ASSERT_TRUE(conn->insertRow(kExtension, {"申请序号", "原许可证号", "项目类型"}, {1, "C001", 30}).ok);
  ASSERT_TRUE(conn->insertRow(kChange, {"申请序号", "原许可证号", "项目类型"}, {1, "C001", 1020}).ok);  // done
  EXPECT_EQ(openCaseOf(*conn, "C001").value(), "延续");
  ASSERT_TRUE(conn->insertRow(kChange, {"申请序号", "原许可证号", "项目类型"}, {2, "C001", 20}).ok);
  EXPECT_EQ(openCaseOf(*conn, "C001").value(), "变更");
  EXPECT_EQ(openCaseOf(*conn, "C002").value(), std::nullopt);
  // A read that fails hands its failure on: it is no answer about the open cases.
  ASSERT_TRUE(conn->execute(QStringLiteral("alter table %1 rename column 原许可证号 to 旧号").arg(kTransfer)).ok);
  EXPECT_FALSE(openCaseOf(*conn, "C002").ok());
}

TEST_P(CleanUpActionsTest, ArchiveNumberIsRewrittenEverywhereOrNowhere) {
  addRight(kRegister, 1, "C001", 1010, {"项目档案号"}, {"0001"});
  ASSERT_TRUE(conn->insertRow(kChange, {"申请序号", "原许可证号", "项目档案号"}, {1, "C001", "0001"}).ok);
  ASSERT_TRUE(conn->insertRow("采矿权缴费", {"许可证号", "项目档案号"}, {"C001", "0001"}).ok);
  ASSERT_TRUE(conn->insertRow("采矿注销登记", {"申请序号", "原许可证号", "项目档案号"}, {1, "C001", "0001"}).ok);
  ASSERT_TRUE(changeArchiveNo(*conn, "C001", "0123456789012").ok);
  EXPECT_EQ(bySerial(kRegister, 1, "项目档案号").toString(), "0123456789012");  // the leading zero stays
  EXPECT_EQ(bySerial(kChange, 1, "项目档案号").toString(), "0123456789012");
  EXPECT_EQ(value("采矿权缴费", "项目档案号", "许可证号=?", {"C001"}).toString(), "0123456789012");
  EXPECT_EQ(bySerial("采矿注销登记", 1, "项目档案号").toString(), "0123456789012");

  // The ninth of the twelve rewrites fails: the eight before it are undone.
  // (a renamed column rather than a dropped table: the server would find the table of its public schema)
  ASSERT_TRUE(conn->execute("alter table 采矿权缴费 rename column 项目档案号 to 旧档案号").ok);
  EXPECT_FALSE(changeArchiveNo(*conn, "C001", "9999999999999").ok);
  EXPECT_FALSE(conn->inTransaction());
  EXPECT_EQ(bySerial(kRegister, 1, "项目档案号").toString(), "0123456789012");
  EXPECT_EQ(bySerial(kChange, 1, "项目档案号").toString(), "0123456789012");
  EXPECT_EQ(bySerial("采矿注销登记", 1, "项目档案号").toString(), "0123456789012");
  EXPECT_EQ(readValue(Get_Archive_No(*conn, kRegister, "C001")), "0123456789012");
  EXPECT_EQ(readValue(Get_Archive_No(*conn, kRegister, "NONE")), "");
}

TEST_P(CleanUpActionsTest, FailedArchiveMoveKeepsTheRow) {
  addRight(kRegister, 1, "C001", 1010);
  ASSERT_TRUE(conn->execute("alter table " + kArchive + " drop column 备注").ok);  // a row no longer fits
  EXPECT_FALSE(archiveExpired(*conn, {kRegister, db::CaseSerial(1), "C001"}).ok);
  EXPECT_FALSE(resolveDuplicate(*conn, {kRegister, db::CaseSerial(1), "C001"}, true).ok);
  EXPECT_EQ(count(kRegister), 1);
}

TEST_P(CleanUpActionsTest, RelatedRowIsDeletedBySerial) {
  ASSERT_TRUE(conn->insertRow(kExtension, {"申请序号", "许可证号"}, {1, "C001"}).ok);
  ASSERT_TRUE(conn->insertRow(kExtension, {"申请序号", "许可证号"}, {2, "C001"}).ok);
  ASSERT_TRUE(deleteRelatedRow(*conn, false, db::CaseSerial(1)).ok);
  EXPECT_EQ(count(kExtension), 1);
  EXPECT_EQ(bySerial(kExtension, 2, "许可证号").toString(), "C001");
}

TEST_P(CleanUpActionsTest, DelineationIsDeletedOrTheFailureReturned) {
  const QString table = "划定矿区范围";
  ASSERT_TRUE(conn->insertRow(table, {"申请序号"}, {1}).ok);
  ASSERT_TRUE(conn->insertRow(table, {"申请序号"}, {2}).ok);
  ASSERT_TRUE(deleteDelineation(*conn, db::CaseSerial(1)).ok);
  EXPECT_EQ(count(table), 1);
  ASSERT_TRUE(conn->execute("alter table " + table + " rename column 申请序号 to 旧序号").ok);
  EXPECT_FALSE(deleteDelineation(*conn, db::CaseSerial(2)).ok);
}

TEST(ArchiveNumberRefusalTest, LengthInBytesAndNewRights) {
  struct Case {
    const char* number;
    const char* licence;
    bool newRight;
    const char* refusal;
  };
  const Case cases[] = {{"1234567890123", "C1", false, ""},
                        {"123456789012", "C1", false, "项目档案号非13位..."},
                        {"123456789012矿", "C1", false, "项目档案号非13位..."},  // 13 characters, 14 bytes
                        {"1234567890123", "C1", true, "新立项目档案号应为许可证号..."},
                        {"1234567890123", "1234567890123", true, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(archiveNoRefusal(c.number, c.licence, c.newRight), QString(c.refusal)) << c.number;
}

INSTANTIATE_TEST_SUITE_P(Engines, CleanUpActionsTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
