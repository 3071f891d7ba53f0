// Submission files of every written kind compared byte for byte with reference files in GBK: two
// records give two numbered files, the first with blocks of 4 and 3 points (9 coordinate lines), the
// second with one block of 1 200 points (the extension and transfer blocks carry no area). The same
// files come out of SQLite and PostgreSQL.
//
// MRR_WRITE_REFERENCE=1 writes the reference files afresh (look at them before committing).
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/Schema.h"
#include "veltrane/query/SubmitWriter.h"

#include <QFile>
#include <QTemporaryDir>

using namespace query;

namespace {

/// A block of n points numbered from 1, with its elevations, ore-body label and block number.
QString pointBlock(int n, int number) {
  QString out = QString::number(n) + u',';
  for (int i = 1; i <= n; ++i) out += QStringLiteral("%1,%2,%3,").arg(i).arg(3100000 + 10 * i).arg(38500000 + 10 * i);
  return out + QStringLiteral("850,600,%1号,%1,").arg(number);
}

/// The value a column of the fixture row holds: texts named after their column (two lines where the
/// block continues them or the column is a memo), fixed numbers and a fixed date.
QVariant columnValue(const db::ColumnDef& column, bool continued) {
  const QString& name = column.name;
  switch (column.type) {
    case db::ColumnType::Memo:
      return QVariant(name + "一\r\n" + name + "二");
    case db::ColumnType::Text: {
      if (!continued) return QVariant(name.left(column.size));
      const int half = std::max(1, (column.size - 2) / 2);
      return QVariant(name.left(half) + "\r\n" + name.left(half));
    }
    case db::ColumnType::Byte:
    case db::ColumnType::Boolean:
      return 1;
    case db::ColumnType::Integer:
    case db::ColumnType::Long:
    case db::ColumnType::AutoNumber:
      if (name == "经济类型") return 110;
      if (name == "开采主矿种") return 10100;
      if (name == "所在行政区") return 430100;
      return 12;
    case db::ColumnType::Single:
    case db::ColumnType::Double:
    case db::ColumnType::Currency:
      return 12.5;
    case db::ColumnType::Date:
      return QDate(2004, 3, 5);
  }
  return {};
}

struct Kind {
  const char* name;  // the reference files' stem
  const char* table;
  int projectType;
  const SubmitBlock& (*block)();
};

const Kind kKinds[] = {
    {"newreg", "采矿申请登记", 1010, &newRegistrationBlock}, {"delineation", "划定矿区范围", 1000, &delineationBlock},
    {"change", "采矿变更登记", 1030, &changeBlock},          {"extension", "采矿延续登记", 1020, &extensionBlock},
    {"transfer", "采矿转让登记", 1060, &transferBlock},
};

class SubmitGoldenTest : public testworld::RegisterTest {
 protected:
  /// Stores the fixture row of the kind as 申请序号 serial with the given 区域坐标.
  void insertRow(const Kind& kind, qint32 serial, const QString& coordinates) {
    const db::TableDef* table = db::schemaTable(kind.table);
    ASSERT_NE(table, nullptr);
    QSet<QString> continued;
    for (const SubmitLine& line : kind.block().lines)
      if (line.form == ValueForm::Continued) continued << line.column;
    QVariantMap values;
    for (const db::ColumnDef& column : table->columns)
      values[column.name] = columnValue(column, kind.block().everyColumn || continued.contains(column.name));
    values["申请序号"] = serial;
    values["项目类型"] = kind.projectType;
    if (table->column("区域坐标")) values["区域坐标"] = coordinates;  // the extension has none
    data.insert(kind.table, values);
  }
  /// Compares a written file with its reference (or writes the reference when asked to).
  void expectReference(const QString& written, const QString& reference) {
    const QString path = TempProgramFolder::fixturesFolder() + "/submission/" + reference;
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << written.toStdString();
    const QByteArray bytes = out.readAll();
    if (qEnvironmentVariableIntValue("MRR_WRITE_REFERENCE") == 1) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
      file.write(bytes);
      return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(bytes, file.readAll()) << reference.toStdString();
  }
  QTemporaryDir dir;
};

TEST_P(SubmitGoldenTest, EveryKindWritesItsReferenceFiles) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    insertRow(kind, 7, "2," + pointBlock(4, 1) + pointBlock(3, 2));
    insertRow(kind, 8, "1," + pointBlock(1200, 1));
    const QString path = dir.filePath(QString(kind.name) + ".txt");
    const SubmissionOutcome outcome = WriteSubmission(data.conn(), kind.table, false, {7, 8}, path);
    ASSERT_TRUE(outcome.ok());
    ASSERT_EQ(outcome.written.size(), 2);
    EXPECT_EQ(outcome.written.at(0), dir.filePath(QString(kind.name) + "1.txt"));
    expectReference(outcome.written.at(0), QString(kind.name) + ".txt");
    if (db::schemaTable(kind.table)->column("区域坐标") && !kind.block().everyColumn) {
      expectReference(outcome.written.at(1), QString(kind.name) + "-1200.txt");
    } else {  // a block without the area: the two records' files are alike
      QFile first(outcome.written.at(0)), second(outcome.written.at(1));
      ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
      EXPECT_EQ(first.readAll(), second.readAll());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, SubmitGoldenTest, bothEngines(), engineParamName);

}  // namespace
