// The declared schema and the seed files: the register and its archive share one column list,
// columns copied by the completions fit at their destination, the positional parameter row keeps
// its order, and every seed file fits the table it is loaded into.
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSet>

using namespace db;

namespace {

// MRR_SOURCE_DIR has to be a string literal macro set by the build. The seed files are thus read
// from the source tree, whatever directory the test runs in.
QString seedFolder() {
  return QStringLiteral(MRR_SOURCE_DIR) + QStringLiteral("/resources/seed");
}

// Looks a table up for tests that want a reference. An undeclared name is recorded as a failure
// and the test goes on with an empty definition, which is static so that the reference outlives
// the call.
const TableDef& table(const QString& name) {
  const TableDef* t = schemaTable(name);
  if (!t) ADD_FAILURE() << "no table " << name.toStdString();
  static const TableDef empty;
  return t ? *t : empty;
}

struct SeedFile {
  QStringList header;
  QList<QStringList> rows;
};

// Reads UTF-8 text with tabs between fields and no quoting, so a tab inside a value would shift
// the fields after it. A file that cannot be opened, or holds no lines, gives an empty header and
// no rows; callers have to notice that themselves.
SeedFile readSeed(const QString& path) {
  QFile file(path);
  SeedFile seed;
  if (!file.open(QIODevice::ReadOnly)) return seed;
  // Skipping empty parts drops the piece after the final newline, which would otherwise become a
  // one-field row. The file is not opened in text mode, so a carriage return would stay in the
  // last field of its line.
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.isEmpty()) return seed;
  seed.header = lines.takeFirst().split(QLatin1Char('\t'));
  // Empty fields are kept here: two tabs in a row give an empty value in between, and the columns
  // after it stay in place.
  for (const QString& line : lines) seed.rows << line.split(QLatin1Char('\t'));
  return seed;
}

}  // namespace

TEST(SchemaTest, ArchiveKeepsTheRegisterColumnListWithTypesAndSizes) {
  const TableDef& reg = table(schema::kRegisterTable);
  const TableDef& archive = table(schema::kArchiveTable);
  ASSERT_EQ(reg.columns.size(), archive.columns.size());
  // Compares position by position, not by name: archiving with "insert into ... select *" pairs
  // columns by order, so the same names in another order would put values into the wrong columns.
  // The size check above keeps the index inside both lists.
  for (size_t i = 0; i < reg.columns.size(); ++i) {
    const ColumnDef& a = reg.columns[i];
    const ColumnDef& b = archive.columns[i];
    EXPECT_EQ(a.name, b.name) << i;
    EXPECT_EQ(a.type, b.type) << a.name.toStdString();
    EXPECT_EQ(a.size, b.size) << a.name.toStdString();
  }
  // The upgraded-structure columns are part of the current list.
  for (const char* name :
       {"所在行政区", "采矿权取得方式", "价款处置", "勘查许可证号", "应缴纳采矿权价款", "总储量", "矿权终止时间"})
    EXPECT_TRUE(reg.column(QString::fromUtf8(name))) << name;
}

TEST(SchemaTest, CompletionCopiesFitTheirDestination) {
  // (source table, source column, destination column of 采矿申请登记) for the text columns that the
  // change and extension completions write into the registered row.
  struct Copy {
    const char* table;
    const char* from;
    const char* to;
  };
  const Copy copies[] = {
      {"采矿变更登记", "许可证号", "许可证号"},
      {"采矿变更登记", "申请人", "申请人"},
      {"采矿变更登记", "电话", "电话"},
      {"采矿变更登记", "地址", "地址"},
      {"采矿变更登记", "邮编", "邮编"},
      {"采矿变更登记", "矿山名称", "矿山名称"},
      {"采矿变更登记", "项目审批机关", "项目审批机关"},
      {"采矿变更登记", "批准文号", "批准文号"},
      {"采矿变更登记", "其它主矿种", "其它主矿种"},
      {"采矿变更登记", "开采方式", "开采方式"},
      {"采矿变更登记", "法定代表人", "法定代表人"},
      {"采矿变更登记", "填表人", "填表人"},
      {"采矿变更登记", "有效期限", "有效期限"},
      {"采矿变更登记", "审查人", "审查人"},
      {"采矿变更登记", "签发", "签发"},
      {"采矿变更登记", "复核", "复核"},
      {"采矿变更登记", "审核", "审核"},
      {"采矿变更登记", "变更类型", "变更类型"},
      {"采矿延续登记", "许可证号", "许可证号"},
      {"采矿延续登记", "申请人", "申请人"},
      {"采矿延续登记", "电话", "电话"},
      {"采矿延续登记", "地址", "地址"},
      {"采矿延续登记", "邮编", "邮编"},
      {"采矿延续登记", "矿山名称", "矿山名称"},
      {"采矿延续登记", "法定代表人", "法定代表人"},
      {"采矿延续登记", "填表人", "填表人"},
      {"采矿延续登记", "有效期限", "有效期限"},
      {"采矿延续登记", "审查人", "审查人"},
      {"采矿延续登记", "签发", "签发"},
      {"采矿延续登记", "复核", "复核"},
      {"采矿延续登记", "审核", "审核"},
  };
  const TableDef& reg = table(schema::kRegisterTable);
  for (const Copy& c : copies) {
    const ColumnDef* from = table(QString::fromUtf8(c.table)).column(QString::fromUtf8(c.from));
    const ColumnDef* to = reg.column(QString::fromUtf8(c.to));
    ASSERT_TRUE(from && to) << c.table << "." << c.from;
    // Sizes are compared between text columns, so a source of another type stops the test before
    // its size is used.
    ASSERT_EQ(from->type, ColumnType::Text) << c.table << "." << c.from;
    EXPECT_EQ(to->type, ColumnType::Text) << c.to;
    // The destination may be wider but not narrower. 审查人 is 50 on both sides and passes; widening
    // it to 60 in 采矿变更登记 alone would fail here.
    EXPECT_GE(to->size, from->size) << c.table << "." << c.from << " -> " << c.to;
  }
  // Long texts (保有储量 becomes 设计利用储量, 备注) stay unbounded at both ends.
  EXPECT_EQ(table(schema::kChangeTable).column(QStringLiteral("保有储量"))->type, ColumnType::Memo);
  EXPECT_EQ(reg.column(QStringLiteral("设计利用储量"))->type, ColumnType::Memo);
  EXPECT_EQ(reg.column(QStringLiteral("备注"))->type, ColumnType::Memo);
}

// Equal bounds pin a size exactly, as with 50 for 审查人; a range such as 13 to 255 leaves room to
// widen the column.
TEST(SchemaTest, DeclaredSizesThatScreensRelyOn) {
  struct Case {
    const char* table;
    const char* column;
    int minSize;
    int maxSize;
  };
  const Case cases[] = {
      {"采矿申请登记", "审查人", 50, 50},  // cut to 50 ANSI bytes on saving
      {"采矿变更登记", "审查人", 50, 50},
      {"采矿延续登记", "审查人", 50, 50},
      {"采矿注销登记", "审查人", 50, 50},
      {"划定矿区范围", "审查人", 50, 50},
      {"采矿转让登记", "审查人", 50, 50},
      {"采矿申请登记", "邮编", 6, 6},
      {"行政区代码", "代码", 6, 6},
      {"采矿申请登记", "变更类型", 5, 5},
      {"采矿申请登记", "许可证号", 13, 255},
      {"采矿申请登记", "项目档案号", 13, 255},
      {"采矿变更登记", "原许可证号", 13, 255},
      {"采矿权缴费", "许可证号", 13, 255},
      {"采矿权价款", "许可证号", 13, 255},
      {"发文记录", "许可证号", 13, 255},
      {"项目处罚", "许可证号", 13, 255},
      {"采矿申请登记", "勘查许可证号", 18, 255},
      {"采矿申请登记", "申请人", 100, 255},
      {"采矿申请登记", "矿山名称", 100, 255},
  };
  for (const Case& c : cases) {
    // An unknown table or column yields 0, which is below each minimum in the list, so a misspelt
    // case fails instead of passing unnoticed.
    const int size = declaredSize(QString::fromUtf8(c.table), QString::fromUtf8(c.column));
    EXPECT_GE(size, c.minSize) << c.table << "." << c.column;
    EXPECT_LE(size, c.maxSize) << c.table << "." << c.column;
  }
  EXPECT_EQ(declaredSize(schema::kRegisterTable, QStringLiteral("矿区面积")), 0);  // a number
  EXPECT_EQ(declaredSize(schema::kRegisterTable, QStringLiteral("没有的字段")), 0);
  EXPECT_EQ(declaredSize(QStringLiteral("没有的表"), QStringLiteral("申请人")), 0);
}

TEST(SchemaTest, KeysAndPositionalLayouts) {
  for (const char* name : {"采矿申请登记", "采矿变更登记", "采矿延续登记", "采矿转让登记", "采矿注销登记",
                           "划定矿区范围", "国家规划区域"}) {
    const TableDef& t = table(QString::fromUtf8(name));
    EXPECT_EQ(t.primaryKey, QStringList{QStringLiteral("申请序号")}) << name;
    EXPECT_EQ(t.column(QStringLiteral("申请序号"))->type, ColumnType::Long) << name;
  }
  // Archived rows may share a 申请序号 (a number freed in the register is given out again).
  EXPECT_TRUE(table(schema::kArchiveTable).primaryKey.isEmpty());
  for (const char* name : {"发文记录", "项目处罚"}) {
    const TableDef& t = table(QString::fromUtf8(name));
    EXPECT_EQ(t.columns.front().name, QStringLiteral("序号")) << name;
    EXPECT_EQ(t.primaryKey, QStringList{QStringLiteral("序号")}) << name;
  }
  // The parameter dialog writes the row by position.
  const QStringList params = table(schema::kParameterTable).columnNames();
  // The positions read below depend on this count: mid(3) takes entries 3 to 11, the nine names
  // listed. Entries 1 and 2 are counted but not checked by name.
  ASSERT_EQ(params.size(), 12);
  EXPECT_EQ(params[0], QStringLiteral("发证机关"));
  EXPECT_EQ(params.mid(3), (QStringList{"使用费", "许可证到期提示", "受理超期提示", "交款提示", "受理期限", "提前提示",
                                        "文号1", "文号2", "文号3"}));
  // The acquisition-mode block is gated on a version above 3.4.
  EXPECT_GT(currentSchemaVersion().mid(2).toDouble(), 3.4);
}

TEST(SchemaTest, SiblingKindsHoldTheTablesTheOverlapChecksRead) {
  const struct {
    SchemaKind kind;
    QStringList caseTables;
  } kinds[] = {
      {SchemaKind::Exploration, {QStringLiteral("勘查项目登记"), QStringLiteral("勘查项目受理")}},
      {SchemaKind::OilGas, {QStringLiteral("油气勘查登记"), QStringLiteral("油气Veltrane")}},
  };
  for (const auto& k : kinds) {
    const std::vector<TableDef>& tables = schemaTables(k.kind);
    // Searches this kind's own list, whereas schemaTable(name) in the other tests is given no
    // kind. A missing table gives null.
    auto find = [&](const QString& name) -> const TableDef* {
      for (const TableDef& t : tables)
        if (t.name == name) return &t;
      return nullptr;
    };
    EXPECT_TRUE(find(schema::kVersionTable));
    EXPECT_TRUE(find(QStringLiteral("行政区代码")));  // the maintenance tool imports region codes into any kind
    EXPECT_FALSE(find(schema::kRegisterTable));
    for (const QString& name : k.caseTables) {
      const TableDef* t = find(name);
      ASSERT_TRUE(t) << name.toStdString();
      for (const char* column :
           {"申请序号", "许可证号", "项目名称", "项目类型", "区域坐标", "东经起", "东经止", "北纬起", "北纬止"})
        EXPECT_TRUE(t->column(QString::fromUtf8(column))) << name.toStdString() << "." << column;
    }
  }
}

// The file name decides the table: 行政区代码.tsv is checked against the table 行政区代码. Renaming a table
// therefore means renaming its seed file.
TEST(SchemaTest, EverySeedFileFitsItsTable) {
  const QFileInfoList files = QDir(seedFolder()).entryInfoList({QStringLiteral("*.tsv")}, QDir::Files);
  // Without this, a wrong folder would leave the loop nothing to do and the test would pass.
  ASSERT_FALSE(files.isEmpty());
  for (const QFileInfo& info : files) {
    const TableDef* t = schemaTable(info.completeBaseName());
    ASSERT_TRUE(t) << "seed for an unknown table: " << info.fileName().toStdString();
    const SeedFile seed = readSeed(info.filePath());
    for (const QString& column : seed.header)
      EXPECT_TRUE(t->column(column)) << t->name.toStdString() << "." << column.toStdString();
    for (int r = 0; r < seed.rows.size(); ++r) {
      ASSERT_EQ(seed.rows[r].size(), seed.header.size()) << info.fileName().toStdString() << " row " << r + 2;
      for (int c = 0; c < seed.header.size(); ++c) {
        const ColumnDef* column = t->column(seed.header[c]);
        if (column && column->type == ColumnType::Text) {
          // Counts UTF-16 units, not bytes, so a common Chinese character counts as one.
          EXPECT_LE(seed.rows[r][c].size(), column->size) << info.fileName().toStdString() << " row " << r + 2;
        }
      }
    }
  }
}

TEST(SchemaTest, SeedCodeTablesAreConsistent) {
  // Administrative divisions: six-digit unique codes; every prefecture and county under a province.
  const SeedFile districts = readSeed(seedFolder() + QStringLiteral("/行政区代码.tsv"));
  QSet<QString> codes;
  for (const QStringList& row : districts.rows) {
    const QString& code = row[0];
    EXPECT_EQ(code.size(), 6) << code.toStdString();
    EXPECT_FALSE(codes.contains(code)) << "duplicate " << code.toStdString();
    codes.insert(code);
  }
  // Needs a second pass, since a province may be listed after its counties. 330100 looks for
  // 330000, while a province such as 110000 finds itself.
  for (const QString& code : codes)
    EXPECT_TRUE(codes.contains(code.left(2) + QStringLiteral("0000"))) << code.toStdString();
  // These known codes also fail the test when the file could not be read and the loops above had
  // no rows.
  for (const char* code : {"110000", "150000", "230000", "650000", "330100", "440300"})
    EXPECT_TRUE(codes.contains(QString::fromUtf8(code))) << code;

  // Glossary: each category has its heading row; the printing finds the economic types by name.
  const SeedFile glossary =
      readSeed(seedFolder() + QStringLiteral("/") + schema::kGlossaryTable + QStringLiteral(".tsv"));
  QMap<int, QString> headings;
  QSet<int> categories;
  for (const QStringList& row : glossary.rows) {
    categories.insert(row[0].toInt());
    // A 0 in the second field marks the heading row of the category in the first; the third field
    // is its text.
    if (row[1].toInt() == 0) headings.insert(row[0].toInt(), row[2]);
  }
  for (int category : categories) {
    // A category that is not a number reads as 0 and fails this range. Gaps between 1 and 22 are
    // allowed.
    EXPECT_TRUE(category >= 1 && category <= 22) << category;
    EXPECT_TRUE(headings.contains(category)) << category;
  }
  EXPECT_EQ(headings.value(1), QStringLiteral("经济类型"));
  EXPECT_EQ(headings.value(8), QStringLiteral("处罚类型"));

  // Minerals belong to a listed class; names fit the 20-character cache.
  QSet<QString> classes;
  // The classes are collected first, so that each mineral's first field can be looked up among
  // them.
  for (const QStringList& row : readSeed(seedFolder() + QStringLiteral("/矿类词表.tsv")).rows) classes.insert(row[0]);
  for (const QStringList& row :
       readSeed(seedFolder() + QStringLiteral("/") + schema::kMineralCodeTable + QStringLiteral(".tsv")).rows) {
    EXPECT_TRUE(classes.contains(row[0])) << row[1].toStdString();
    EXPECT_LE(row[2].size(), 20) << row[1].toStdString();
  }
}
