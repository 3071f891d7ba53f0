// The case store's reads and rewrites of stored rows, and the row it finds or adds, on a register file,
// on the test server and in an office (a clerk's login): only the draft's columns of the keyed rows
// are written, whole or not at all, and two clerks adding one row at once add it once.
#include "support/RegisterTest.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/cases/RowLimits.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "support/Reads.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace {

const QString kStoreRegister = QStringLiteral("采矿申请登记");
const QString kStoreArchive = QStringLiteral("项目档案");
const QString kStoreChange = QStringLiteral("采矿变更登记");

class RecordStoreTest : public testworld::RegisterTest {
 protected:
  QVariant column(const QString& table, const QString& name, const QString& condition, const QVariantList& params) {
    return readValue(
        data.conn().scalar(QStringLiteral("select %1 from %2 where %3").arg(name, table, condition), params));
  }
  QString mineName(const QString& table, qint32 serial, const QString& licence) {
    return column(table, schema::kMineName, "申请序号=? and 许可证号=?", {serial, licence}).toString();
  }
  static casestore::CaseDraft named(const QString& mineName) {
    casestore::CaseDraft draft;
    draft.set(schema::kMineName, mineName);
    return draft;
  }
};

TEST_P(RecordStoreTest, ARewriteWritesTheDraftsColumnsOfTheKeyedRowsOnly) {
  data.addRight(kStoreArchive, 6, "A001", 1010, "甲矿");
  data.addRight(kStoreArchive, 6, "A002", 1010, "乙矿");  // the archive keeps a reused 申请序号
  data.insert(kStoreArchive, {{"申请序号", 7}, {"项目类型", 1010}, {"矿山名称", "丙矿"}});  // a Null licence
  casestore::RecordStore store(data.conn(), kStoreArchive);
  casestore::CaseDraft draft = named("新矿");
  draft.set("备注", "O'Brien's; drop table 项目档案; --");
  EXPECT_EQ(store.rewrite({6, QStringLiteral("A002")}, draft).status, casestore::SaveStatus::Saved);
  EXPECT_EQ(mineName(kStoreArchive, 6, "A001"), "甲矿");
  EXPECT_EQ(mineName(kStoreArchive, 6, "A002"), "新矿");
  EXPECT_EQ(column(kStoreArchive, "备注", "许可证号=?", {"A002"}).toString(), "O'Brien's; drop table 项目档案; --");
  EXPECT_EQ(column(kStoreArchive, "项目类型", "许可证号=?", {"A002"}).toInt(), 1010);  // not in the draft
  // A Null licence is addressed as "".
  EXPECT_EQ(store.rewrite({7, QString("")}, named("丁矿")).status, casestore::SaveStatus::Saved);
  EXPECT_EQ(column(kStoreArchive, schema::kMineName, "申请序号=7", {}).toString(), "丁矿");

  // Without the licence the key holds two rows: one case expected, so nothing is written; every
  // row under the key when the caller says so.
  EXPECT_EQ(store.rewrite({6, std::nullopt}, named("戊矿")).status, casestore::SaveStatus::NotFound);
  EXPECT_EQ(data.count(kStoreArchive, "矿山名称=?", {"戊矿"}), 0);
  EXPECT_EQ(store.rewrite({6, std::nullopt}, named("戊矿"), casestore::KeyedRows::AtLeastOne).status,
            casestore::SaveStatus::Saved);
  EXPECT_EQ(data.count(kStoreArchive, "矿山名称=?", {"戊矿"}), 2);
  EXPECT_EQ(store.rewrite({99, std::nullopt}, named("己矿"), casestore::KeyedRows::AtLeastOne).status,
            casestore::SaveStatus::NotFound);
}

TEST_P(RecordStoreTest, ARewriteThatAColumnRefusesWritesNothing) {
  data.addRight(kStoreRegister, 3, "C003", 1010, "甲矿");
  struct Case {
    const char* what;
    std::function<void(casestore::CaseDraft&)> put;
    QStringList refused;
  } cases[] = {
      {"refused by the caller", [](casestore::CaseDraft& d) { d.refuse("投资额"); }, {"投资额"}},
      {"a column the table does not have", [](casestore::CaseDraft& d) { d.set("无此列", 1); }, {"无此列"}},
      {"a text longer than its column", [](casestore::CaseDraft& d) { d.set("邮编", "1000001"); }, {"邮编"}},
      {"a number beyond a 16-bit column", [](casestore::CaseDraft& d) { d.set("项目类型", 40000); }, {"项目类型"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    casestore::CaseDraft draft = named("乙矿");
    c.put(draft);
    const casestore::SaveOutcome saved =
        casestore::RecordStore(data.conn(), kStoreRegister).rewrite({3, std::nullopt}, draft);
    EXPECT_EQ(saved.status, casestore::SaveStatus::Refused);
    EXPECT_EQ(saved.columns, c.refused);
    EXPECT_EQ(saved.message().text, casestore::refusedColumnsMessage(c.refused));
    EXPECT_EQ(mineName(kStoreRegister, 3, "C003"), "甲矿");
  }
}

TEST_P(RecordStoreTest, AReadGivesTheFirstRowOfTheKeyInTheOrderAsked) {
  data.addRight(kStoreArchive, 6, "A002", 1010, "乙矿");
  data.addRight(kStoreArchive, 6, "A001", 1010, "甲矿");
  casestore::RecordStore store(data.conn(), kStoreArchive);
  const auto first = store.read({6, std::nullopt}, schema::kLicenceNo);
  ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
  ASSERT_TRUE(*first);
  EXPECT_EQ((*first)->text(schema::kMineName), "甲矿");
  const auto narrowed = store.read({6, QStringLiteral("A002")});
  ASSERT_TRUE(narrowed.ok() && *narrowed);
  EXPECT_EQ((*narrowed)->text(schema::kMineName), "乙矿");
  const auto none = store.read({8, std::nullopt});
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(*none);
  EXPECT_FALSE(casestore::RecordStore(data.conn(), "无此表").read({6, std::nullopt}).ok());
}

TEST_P(RecordStoreTest, FindOrAddFindsTheFirstRowOrAddsOneAboveTheHighestSerial) {
  data.insert(kStoreChange, {{"申请序号", 4}, {"许可证号", "C001"}});
  data.insert(kStoreChange, {{"申请序号", 2}, {"许可证号", "C001"}});
  data.insert(kStoreChange, {{"申请序号", 9}, {"许可证号", "OTHER"}});
  casestore::RecordStore store(data.conn(), kStoreChange);
  const auto found = store.findOrAdd(schema::kLicenceNo, QStringLiteral("C001"));
  ASSERT_TRUE(found.ok()) << found.error().message.toStdString();
  EXPECT_EQ(found->serial, 2);
  EXPECT_FALSE(found->added);
  const auto added = store.findOrAdd(schema::kLicenceNo, QStringLiteral("C002"));
  ASSERT_TRUE(added.ok()) << added.error().message.toStdString();
  EXPECT_EQ(added->serial, 10);
  EXPECT_TRUE(added->added);
  EXPECT_FALSE(data.conn().inTransaction());
  // The new row holds its serial and the value it was looked for by: the caller writes the rest.
  EXPECT_EQ(column(kStoreChange, schema::kLicenceNo, "申请序号=10", {}).toString(), "C002");
  EXPECT_TRUE(column(kStoreChange, schema::kMineName, "申请序号=10", {}).isNull());
  EXPECT_EQ(data.count(kStoreChange), 4);
}

TEST_P(RecordStoreTest, TwoClerksAddingOneRowAtOnceAddItOnce) {
  // The first clerk adds the row and keeps its transaction open; the second looks for it meanwhile,
  // finds none, waits for the first clerk's lock and then finds the first clerk's row.
  casestore::RecordStore first(data.conn(), kStoreChange);
  ASSERT_TRUE(data.conn().beginTransaction());
  const auto added = first.findOrAdd("原许可证号", QStringLiteral("C001"));
  ASSERT_TRUE(added.ok()) << added.error().message.toStdString();
  ASSERT_TRUE(added->added);
  ASSERT_TRUE(first.rewrite({added->serial, std::nullopt}, named("甲矿")).ok());
  std::optional<db::ReadResult<casestore::FoundRow>> second;
  std::atomic<bool> done{false};
  const auto secondClerk = [&] {
    const std::unique_ptr<db::Connection> other = data.openSecond();  // a connection belongs to its thread
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->beginTransaction());
    second = casestore::RecordStore(*other, kStoreChange).findOrAdd("原许可证号", QStringLiteral("C001"));
    if (second->ok()) {
      EXPECT_TRUE(other->commit());
    }
    other->close();
  };
  std::thread clerk([&] {
    secondClerk();
    done = true;  // also when an assertion ended the clerk early
  });
  // On the server the first clerk commits once the second waits for its lock on the table (a database
  // file lets the second clerk's transaction begin only after the first one's).
  const auto waiting = [&] {
    return readValue(data.conn().scalar("select count(*) from pg_locks where not granted and relation = ?::regclass",
                                        {kStoreChange}))
               .toInt() > 0;
  };
  if (db::isPostgres(data.conn()))
    while (!done && !waiting()) QThread::msleep(10);
  ASSERT_TRUE(data.conn().commit());
  clerk.join();
  ASSERT_TRUE(second && second->ok()) << (second ? second->error().message.toStdString() : std::string());
  EXPECT_EQ((*second)->serial, added->serial);
  EXPECT_FALSE((*second)->added);
  EXPECT_EQ(data.count(kStoreChange, "原许可证号=?", {"C001"}), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordStoreTest, officeEngines(), engineParamName);

}  // namespace
