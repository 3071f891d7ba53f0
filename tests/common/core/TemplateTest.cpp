// The staged template database: every declared table with its columns in order, the structure
// version, and an empty parameter table so that first use runs.
#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TemplateBuilder.h"
#include "support/Reads.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace db;

TEST(TemplateTest, StagedMiningTemplateHoldsTheDeclaredSchema) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  Connection c;
  ASSERT_TRUE(c.openFile(folder.filePath(QStringLiteral("采矿权.SYS"))));
  for (const TableDef& t : schemaTables(SchemaKind::Mining)) {
    ASSERT_TRUE(c.tableExists(t.name)) << t.name.toStdString();
    EXPECT_EQ(c.columns(t.name), t.columnNames()) << t.name.toStdString();
  }
  EXPECT_EQ(readValue(c.scalar(QStringLiteral("select 版本号 from ") + schema::kVersionTable)).toString(),
            currentSchemaVersion());
  EXPECT_EQ(readValue(c.scalar(QStringLiteral("select count(*) from ") + schema::kParameterTable)).toInt(), 0);
  EXPECT_GT(readValue(c.scalar(QStringLiteral("select count(*) from 行政区代码"))).toInt(), 300);
  EXPECT_GT(readValue(c.scalar(QStringLiteral("select count(*) from ") + schema::kGlossaryTable +
                               QStringLiteral(" where 代码 = '0'")))
                .toInt(),
            0);
}

TEST(TemplateTest, ArchiveAndRegisterShareOneColumnList) {
  const TableDef* reg = schemaTable(schema::kRegisterTable);
  const TableDef* archive = schemaTable(schema::kArchiveTable);
  ASSERT_TRUE(reg && archive);
  EXPECT_EQ(reg->columnNames(), archive->columnNames());
}

TEST(TemplateTest, BuildRefusesAnExistingFileAndLeavesNothingHalfMade) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.SYS"));
  ASSERT_TRUE(buildTemplateFile(path, SchemaKind::Mining, {}));
  EXPECT_FALSE(buildTemplateFile(path, SchemaKind::Mining, {}));
  EXPECT_TRUE(QFile::exists(path));  // the existing file is kept

  // A seed file naming a column that does not exist fails the build and removes the file.
  QFile bad(dir.filePath(QStringLiteral("seed/行政区代码.tsv")));
  QDir(dir.path()).mkdir(QStringLiteral("seed"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(QStringLiteral("没有这个字段\n1\n").toUtf8());
  bad.close();
  const QString second = dir.filePath(QStringLiteral("u.SYS"));
  EXPECT_FALSE(buildTemplateFile(second, SchemaKind::Mining, dir.filePath(QStringLiteral("seed"))));
  EXPECT_FALSE(QFile::exists(second));
}
