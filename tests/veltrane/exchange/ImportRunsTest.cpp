// The import's two roads give the same register: the rows that need no rule copied inside SQLite in
// runs (the export file attached to the register's connection), or every row read and written one by
// one. The same export, with keys the register holds (in other letter case too), keys twice in the
// file, pending rights, rows without licence, Null texts, empty remarks, a row the register refuses
// and the clerk's answers, is merged both ways into two copies of one register.
#include "tests/support/BoxUnderLock.h"
#include "tests/veltrane/exchange/ExchangeFixture.h"

#include "common/core/db/AttachedFile.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/exchange/ImportMerge.h"

#include <QFile>

using namespace exchange;

namespace {

// The register refuses a right of this name (as it would a row that breaks one of its constraints).
const QString kRefusedName = QStringLiteral("坏矿");

QString licence(const char* prefix, int n) {
  return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 4, 10, QLatin1Char('0'));
}

class ImportRunsTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    if (IsSkipped()) return;
    if (!data.conn().isFileDatabase()) GTEST_SKIP() << "rows are copied inside SQLite between database files only";
    exportPath = out.filePath(QStringLiteral("imp.mdb"));
    ASSERT_TRUE(QFile::copy(program.filePath(QStringLiteral("采矿权.SYS")), exportPath));
    fillRegister();
    fillExport();
  }

  void fillRegister() {
    for (int i = 1; i <= 20; ++i)
      data.addRight(schema::kRegisterTable, i, licence("L", i), i % 5 == 0 ? 10 : 1010, "旧矿");
    for (int i = 1; i <= 10; ++i)
      for (const char* year : {"2001", "2002"})
        data.insert(schema::kUseFeeTable, {{"许可证号", licence("L", i)}, {"缴费年度", year}, {"备注", "旧"}});
    data.insert(schema::kDelineationTable, {{"申请序号", 1}, {"项目类型", 1010}, {"矿区名称", "北山"}});
    data.insert(schema::kArchiveTable, {{"申请序号", 1}, {"许可证号", licence("A", 1)}, {"矿山名称", "旧档案"}});
    ASSERT_TRUE(data.conn().execute(QStringLiteral("create trigger refuse before insert on 采矿申请登记 when "
                                                   "new.矿山名称 = '%1' begin select raise(abort, '拒绝'); end")
                                        .arg(kRefusedName)));
  }

  void add(db::Connection& file, const QString& table, const QVariantMap& values) {
    ASSERT_TRUE(file.insertRow(table, values.keys(), values.values())) << table.toStdString();
  }

  void fillExport() {
    db::Connection file;
    ASSERT_TRUE(file.openFile(exportPath));
    db::Transaction tx(file);
    for (int i = 1; i <= 60; ++i) {
      QString key = i % 4 == 0 ? licence("L", i / 4) : licence("N", i % 9 == 0 ? i - 1 : i);
      if (i % 7 == 0) key = key.toLower();
      const QVariant name = i == 33      ? QVariant(kRefusedName)
                            : i % 5 == 0 ? QVariant()
                                         : QVariant(QStringLiteral("矿%1").arg(i));
      add(file, schema::kRegisterTable,
          {{"申请序号", i},
           {"许可证号", key},
           {"项目类型", i % 6 == 0 ? 10 : 1010},
           {"矿山名称", name},
           {"矿区面积", 0.1 * i},
           {"有效期起", QDate(2000 + i % 20, 1 + i % 12, 1)}});
    }
    for (int i = 1; i <= 80; ++i)
      add(file, schema::kUseFeeTable,
          {{"许可证号", i % 13 == 0 ? QString() : licence("L", i % 15)},
           {"缴费年度", QString::number(2000 + i % 4)},
           {"备注", i % 3 == 0 ? QString("") : QStringLiteral("备注%1").arg(i)},
           {"实缴使用费", double(i)}});
    for (int i = 1; i <= 12; ++i)
      add(file, schema::kDocumentTable,
          {{"序号", i},
           {"许可证号", i % 4 == 0 ? QString() : licence("L", i % 6)},
           {"公文类别", i % 2 ? "批复" : "通知"}});
    for (int i = 1; i <= 15; ++i)
      add(file, schema::kArchiveTable,
          {{"申请序号", i}, {"许可证号", licence("A", i % 5)}, {"矿山名称", QStringLiteral("档案%1").arg(i)}});
    for (int i = 1; i <= 8; ++i)
      add(file, schema::kPriceTable,
          {{"许可证号", licence("L", i % 3)}, {"总期数", 2}, {"期数", 1 + i % 2}, {"计划金额", 10.0 * i}});
    const char* const areas[] = {"北山", "南山", "西山"};
    for (int i = 0; i < 3; ++i)
      add(file, schema::kDelineationTable, {{"申请序号", i + 1}, {"项目类型", 1010}, {"矿区名称", areas[i]}});
    ASSERT_TRUE(tx.commit());
  }

  /// Merges every table of the export into the register file at path, one road or the other, with
  /// the clerk's answers; the rows copied inside SQLite.
  qint64 mergeInto(const QString& registerPath, bool insideSqlite) {
    scripted.messages.shown.clear();
    scripted.messages.answers.clear();
    for (int k = 0; k < 200; ++k)
      scripted.messages.answers.push_back(k == 40      ? ui::MsgAnswer::Cancel
                                          : k % 3 == 2 ? ui::MsgAnswer::No
                                                       : ui::MsgAnswer::Yes);
    db::Connection main, source;
    EXPECT_TRUE(main.openFile(registerPath));
    EXPECT_TRUE(source.openFile(exportPath));
    const db::AttachedFile attached(main, exportPath, QStringLiteral("mrr_test_export"));
    EXPECT_TRUE(attached.attached());
    ImportAnswers answers;
    ImportMerge merge(main, source, display, nullptr, answers);
    if (insideSqlite) merge.copyInsideFrom(attached.alias());
    // As an import runs: the clerk asked first, then the merge; a refused row asks whether to go on
    // and the merge runs again.
    for (int pass = 0; pass < 10; ++pass) {
      for (const MergeTable& spec : importTables()) merge.askFirst(spec);
      std::optional<UnansweredRow> refused;
      {
        db::Transaction tx(main);
        counts[insideSqlite].clear();
        for (const MergeTable& spec : importTables()) {
          counts[insideSqlite] << merge.merge(QStringLiteral("imp.mdb"), spec);
          if ((refused = merge.unanswered())) break;
        }
        if (!refused) {
          EXPECT_TRUE(tx.commit());
          return merge.copiedInside();
        }
      }
      EXPECT_EQ(refused->kind, UnansweredRow::Kind::Refused) << refused->table.toStdString();
      answers.answerRefusal(*refused,
                            ImportMerge::askToGoOn(nullptr, {}, refused->table, refused->record, refused->failure));
    }
    ADD_FAILURE() << "the import asked again and again";
    return merge.copiedInside();
  }

  /// Every row of a table in row id order, every value as text with its type.
  static QStringList rowsOf(const QString& path, const QString& table) {
    db::Connection connection;
    EXPECT_TRUE(connection.openFile(path));
    QStringList rows;
    EXPECT_TRUE(
        connection.forEachRow(QStringLiteral("select * from %1 order by rowid").arg(table), [&](const db::Record& row) {
          QStringList values;
          for (const QVariant& v : row.values()) values << QString::fromLatin1(v.typeName()) + u':' + v.toString();
          rows << values.join(u'|');
          return true;
        }));
    return rows;
  }

  QString exportPath;
  QList<qint64> counts[2];
};

TEST_P(ImportRunsTest, TheRegisterComesOutTheSameOnBothRoads) {
  const QString rowByRow = out.filePath(QStringLiteral("row-by-row.mdb"));
  ASSERT_TRUE(QFile::copy(data.conn().source(), rowByRow));
  EXPECT_EQ(mergeInto(rowByRow, false), 0);
  const QStringList rowByRowTexts = scripted.messages.texts();
  const qint64 inside = mergeInto(data.conn().source(), true);
  EXPECT_GT(inside, 20);  // the rows that need no rule went inside SQLite
  EXPECT_EQ(scripted.messages.texts(), rowByRowTexts);
  EXPECT_EQ(counts[true], counts[false]);
  // The clerk was asked about keys the register holds, a fee row the file holds twice (the register
  // none of that licence) and the row the register refused.
  EXPECT_TRUE(rowByRowTexts.contains("许可证号【L0001】在【采矿申请登记】库内已存在!是否进行覆盖？"));
  EXPECT_TRUE(rowByRowTexts.contains("许可证号【l0007】在【采矿申请登记】库内已存在!是否进行覆盖？"));
  EXPECT_TRUE(rowByRowTexts.contains("许可证号【L0000】(缴费年度 2003)在【采矿权缴费】库内已存在!是否进行覆盖？"));
  EXPECT_TRUE(std::any_of(rowByRowTexts.begin(), rowByRowTexts.end(), [](const QString& text) {
    return text.startsWith("【采矿申请登记】数据导入有错!,申请序号=33,该记录未被导入。");
  }));
  for (const MergeTable& spec : importTables())
    EXPECT_EQ(rowsOf(data.conn().source(), spec.table), rowsOf(rowByRow, spec.table)) << spec.table.toStdString();
  // A Null name came in as an empty text, an empty fee remark as Null.
  EXPECT_GT(data.count(schema::kRegisterTable, "矿山名称 = ''"), 0);
  EXPECT_EQ(data.count(schema::kRegisterTable, "矿山名称 is null"), 0);
  EXPECT_GT(data.count(schema::kUseFeeTable, "备注 is null"), 0);
}

// Attached read-only, the file takes no write lock when the import's transaction begins: another
// program holding the file for writing does not stop the import.
TEST_P(ImportRunsTest, TheFileIsReadWithoutItsWriteLock) {
  db::Connection other;
  ASSERT_TRUE(other.openFile(exportPath));
  db::Transaction held(other);
  ASSERT_TRUE(held.started());
  const OtherProgramsLock otherProgram;
  EXPECT_GT(mergeInto(data.conn().source(), true), 20);
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportRunsTest, ::testing::Values(TestEngine::SQLite), engineParamName);

}  // namespace
