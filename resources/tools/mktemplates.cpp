// Writes the database templates of the program folder from the declared schema and the seed rows,
// and the two files of the split by province (its extraction configuration and its work table):
//   mktemplates <program folder> <seed folder>
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/TemplateBuilder.h"
#include "common/core/text/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: mktemplates <program folder> <seed folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString seeds = QString::fromLocal8Bit(argv[2]);
  const struct {
    const char* file;
    db::SchemaKind kind;
  } templates[] = {{"采矿权.SYS", db::SchemaKind::Mining},
                   {"探矿权.SYS", db::SchemaKind::Exploration},
                   {"油气.SYS", db::SchemaKind::OilGas}};
  for (const auto& t : templates) {
    const QString path = folder + "/" + QString::fromUtf8(t.file);
    QFile::remove(path);
    const db::DbResult r = db::buildTemplateFile(path, t.kind, seeds);
    if (!r) {
      std::fprintf(stderr, "%s: %s\n", t.file, qPrintable(r.message));
      return 1;
    }
  }
  // The split copies the cases' tables whole.
  const TextFile::Result written = TextFile::writeLines(
      folder + QStringLiteral("/数据提取配置文件.sys"),
      {QStringLiteral("[采矿申请登记]=*"), QStringLiteral("[划定矿区范围]=*"), QStringLiteral("[国家规划区域]=*")});
  if (!written.ok()) return 1;
  const QString divide = folder + QStringLiteral("/数据拆分配置文件.sys");
  QFile::remove(divide);
  {
    db::Connection file;
    if (!file.createFile(divide) ||
        !file.execute(
            QStringLiteral("create table DBDIVIDE (申请序号 varchar(20), 类型 integer, 政区编码 varchar(255))")))
      return 1;
  }
  QFile script(folder + "/schema_postgres.sql");
  if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  script.write(db::postgresScript(db::SchemaKind::Mining).toUtf8());
  return 0;
}
