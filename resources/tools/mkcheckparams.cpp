// Writes the verification tool's parameter database of the program folder:
//   mkcheckparams <file> <catalogue text>
// 数据错误描述 (the error catalogue, its rows from the catalogue text), 核查参数表 (the three parameter
// sets), 核查记录 (check marks) and 上报数据参数 (report parameters, which come with the report database
// that reads them). The catalogue text holds one row per line, fields separated by "|"; lines
// starting with "#" and empty lines are skipped.
#include "common/core/db/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {

db::DbResult insertCatalogue(db::Connection& connection, const QString& source) {
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return db::DbResult::failure(source + ": cannot be read");
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  const QStringList columns{"错误编码", "字段名称", "错误分类",   "错误类型",
                            "错误描述", "修改方案", "批处理标识", "批处理说明"};
  db::DbResult result;
  while (result && !in.atEnd()) {
    const QString line = in.readLine();
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    const QStringList f = line.split(u'|');
    if (f.size() != columns.size()) return db::DbResult::failure(source + ": malformed line: " + line);
    const QVariant batchText = f[7].isEmpty() ? QVariant() : QVariant(f[7]);
    result = connection.insertRow(QStringLiteral("数据错误描述"), columns,
                                  {f[0], f[1], f[2].toInt(), f[3].toInt(), f[4], f[5], f[6].toDouble(), batchText});
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkcheckparams <file> <catalogue text>\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  QFile::remove(path);
  db::Connection connection;
  db::DbResult result = connection.createFile(path);
  const char* const tables[] = {
      "create table 数据错误描述 (错误编码 varchar(4), 字段名称 varchar(50), 错误分类 integer, 错误类型 integer, "
      "错误描述 varchar(255), 修改方案 varchar(255), 批处理标识 double precision, 批处理说明 varchar(255))",
      // The integer columns default to 0, so that those an added parameter row leaves out read back
      // as integers.
      "create table 核查参数表 (参数类型 integer, 核对矿权性质 integer default 0, 包含办理项目 integer default 0, "
      "包含受理项目 integer default 0, 显示最新矿权 integer default 0, 筛选数据项 varchar(50), "
      "筛选关系符 varchar(20), 筛选数值1 varchar(255), 筛选数值2 varchar(255), 仅本级 integer default 0, "
      "颜色属性 integer default 0, 输出页面 integer default 0, 截止日期方式 integer default 0, "
      "统计截止日期 timestamp, 包含已检项目 integer default 0)",
      "create table 核查记录 (申请序号 varchar(20), 许可证号 varchar(20), 核查日期 timestamp, 核查类型 integer)",
      "create table 上报数据参数 (表名 varchar(50), 字段名 varchar(255), 条件 varchar(255))",
  };
  for (const char* sql : tables) {
    if (!result) break;
    result = connection.execute(QString::fromUtf8(sql));
  }
  if (result) result = insertCatalogue(connection, QString::fromLocal8Bit(argv[2]));
  connection.close();
  if (!result) {
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(result.message));
    QFile::remove(path);
    return 1;
  }
  return 0;
}
