// Writes the seed files of the Jet reader's fuzz target (see the README): small Jet 4 files made by
// the project's own writer that between them hold every column type, Nulls, a memo on a page of its
// own, dates before the Jet epoch, tables of many rows, of many columns, and many tables.
//   mkjetseeds <folder>
#include "resources/tools/jet/JetFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <functional>

namespace {

using Type = JetFileWriter::Type;

// The file is finished only when fill succeeded. Otherwise the writer's own error text is printed
// under the seed's name.
bool writeSeed(const QDir& folder, const QString& name, const std::function<bool(JetFileWriter&)>& fill) {
  JetFileWriter writer(folder.filePath(name));
  if (fill(writer) && writer.finish()) return true;
  std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(writer.errorText()));
  return false;
}

// The second row is Null in all columns but the number and the yes/no value. The third has an
// empty text beside it, negative numbers and a date in the year 150, which Jet stores as a
// negative day number.
bool everyType(JetFileWriter& w) {
  const std::vector<JetFileWriter::Column> columns = {
      {"申请序号", Type::Long},     {"许可证号", Type::Text, 13}, {"项目类型", Type::Integer},
      {"设计规模", Type::Single},   {"矿区面积", Type::Double},   {"价款", Type::Currency},
      {"有效期起", Type::DateTime}, {"区域坐标", Type::Memo},     {"注销", Type::Boolean},
      {"比例尺", Type::Byte},       {"附件", Type::Ole}};
  const QDateTime when(QDate(2003, 4, 5), QTime(6, 7, 8), Qt::UTC);
  // 19 characters repeated 90 times make 1710, or 3420 bytes in UTF-16, against the few characters
  // of the first row's memo.
  const QString longMemo = QString("东经113度20分，北纬28度10分；").repeated(90);
  return w.beginTable("采矿申请登记", columns) &&
         w.addRow({1, "C4300002009", 1010, 2.5, 0.1234, 12345.6789, when, "1,2;3,4", true, 200, {}}) &&
         w.addRow({2, {}, {}, {}, {}, {}, {}, {}, false, {}, {}}) &&
         w.addRow({3, "", -7, -0.5, -1e10, -0.01, QDate(150, 2, 3), longMemo, {}, 0, {}}) &&
         w.beginTable("行政区代码", {{"代码", Type::Text, 6}, {"名称", Type::Text, 50}}) &&
         w.addRow({"430000", "湖南省"}) && w.addRow({"430100", "长沙市"});
}

// Each row takes at least 22 bytes of values, so 400 rows need more than two 4096-byte pages. The
// dates step by 37 days, from day number 36 (1900-02-04) to 14799 (1940-07-07).
bool manyRows(JetFileWriter& w) {
  if (!w.beginTable("许多行", {{"序号", Type::Long}, {"名称", Type::Text, 40}, {"日期", Type::DateTime}})) return false;
  for (int i = 1; i <= 400; ++i)
    if (!w.addRow({i, QString("第%1行矿山").arg(i), QDate(1899, 12, 29).addDays(i * 37)})) return false;
  return true;
}

bool manyColumns(JetFileWriter& w) {
  std::vector<JetFileWriter::Column> columns;
  QVariantList row;
  for (int i = 0; i < 150; ++i) {
    // The type cycles with i % 3, and the value below must follow the same cycle: column 3 is a
    // Long 3, column 4 the text 值4, column 5 the Double 5.5. The length 20 matters to the Text
    // columns only.
    columns.push_back({QString("字段%1").arg(i), i % 3 == 0 ? Type::Long : i % 3 == 1 ? Type::Text : Type::Double, 20});
    row << (i % 3 == 0 ? QVariant(i) : i % 3 == 1 ? QVariant(QString("值%1").arg(i)) : QVariant(i + 0.5));
  }
  return w.beginTable("许多列", columns) && w.addRow(row);
}

// Starting a table closes the one before. The last table gets no row, which covers a definition
// without data.
bool manyTables(JetFileWriter& w) {
  for (int t = 0; t < 5; ++t)
    if (!w.beginTable(QString("表%1").arg(t), {{"代码", Type::Text, 6}, {"数", Type::Integer}}) ||
        !w.addRow({QString::number(430000 + t), t}))
      return false;
  return w.beginTable("空表", {{"代码", Type::Text, 6}});
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkjetseeds <folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) return 1;
  // The chain stops at the first seed that fails, so later files are not written and the exit code
  // is 1.
  const bool ok = writeSeed(folder, "types.mdb", everyType) && writeSeed(folder, "rows.mdb", manyRows) &&
                  writeSeed(folder, "columns.mdb", manyColumns) && writeSeed(folder, "tables.mdb", manyTables);
  return ok ? 0 : 1;
}
