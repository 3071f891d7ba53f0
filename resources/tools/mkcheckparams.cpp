// Writes the verification tool's parameter database of the program folder, empty:
//   mkcheckparams <file>
// 数据错误描述 (the error catalogue), 核查参数表 (the three parameter sets), 核查记录 (check marks) and
// 上报数据参数 (report parameters). The catalogue rows and the report parameters come with the checks
// and the report database that read them.
#include "common/core/db/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkcheckparams <file>\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  QFile::remove(path);
  db::Connection connection;
  db::DbResult result = connection.createFile(path);
  const char* const tables[] = {
      "create table 数据错误描述 (错误编码 varchar(4), 字段名称 varchar(50), 错误分类 integer, 错误类型 integer, "
      "错误描述 varchar(255), 修改方案 varchar(255), 批处理标识 double precision, 批处理说明 varchar(255))",
      "create table 核查参数表 (参数类型 integer, 核对矿权性质 integer, 包含办理项目 integer, 包含受理项目 integer, "
      "显示最新矿权 integer, 筛选数据项 varchar(50), 筛选关系符 varchar(20), 筛选数值1 varchar(100), "
      "筛选数值2 varchar(100), 仅本级 integer, 颜色属性 integer, 输出页面 integer, 截止日期方式 integer, "
      "统计截止日期 timestamp, 包含已检项目 integer)",
      "create table 核查记录 (申请序号 varchar(20), 许可证号 varchar(20), 核查日期 timestamp, 核查类型 integer)",
      "create table 上报数据参数 (参数名称 varchar(50), 参数值 varchar(255))",
  };
  for (const char* sql : tables) {
    if (!result) break;
    result = connection.execute(QString::fromUtf8(sql));
  }
  connection.close();
  if (!result) {
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(result.message));
    QFile::remove(path);
    return 1;
  }
  return 0;
}
