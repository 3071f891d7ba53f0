// Writes the database templates of the program folder from the declared schema and the seed rows:
//   mktemplates <program folder> <seed folder>
#include "common/core/db/SchemaSql.h"
#include "common/core/db/TemplateBuilder.h"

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
  QFile script(folder + "/schema_postgres.sql");
  if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  script.write(db::postgresScript(db::SchemaKind::Mining).toUtf8());
  return 0;
}
