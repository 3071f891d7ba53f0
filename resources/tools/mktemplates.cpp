// Writes the database templates of the program folder from the declared schema and the seed rows,
// the two files of the split by province (its extraction configuration and its work table), the
// directory of provincial servers 参数.MDB, the extraction template remotemap.sys, the PostgreSQL
// tables of the register (schema_postgres.sql) and the office register with its rows and roles and
// the office's map library beside it (office_postgres.sql, from 采矿权.SYS and the map engine's empty
// server library in the schema maplib):
//   mktemplates <program folder> <seed folder>
#include "common/core/db/Connection.h"
#include "common/core/db/OfficeScript.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/TemplateBuilder.h"
#include "common/core/text/TextFile.h"
#include "mapengine/serverstore/ServerLibrary.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerUpgrade.h"
#include "veltrane/serverlink/RemoteMapTemplate.h"
#include "veltrane/serverlink/ServerDirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <functional>

namespace {

// The provinces of the district codes: codes dd0000 below the nation's own.
std::vector<std::pair<QString, QString>> provinces(const QString& seeds) {
  QFile file(seeds + QStringLiteral("/行政区代码.tsv"));
  std::vector<std::pair<QString, QString>> rows;
  if (!file.open(QIODevice::ReadOnly)) return rows;
  const QRegularExpression province(QStringLiteral("^[1-9][0-9]0000$"));
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QStringList cells = line.trimmed().split(u'\t');
    if (cells.size() >= 2 && province.match(cells[0]).hasMatch() && cells[0] != u"100000")
      rows.emplace_back(cells[0], cells[1]);
  }
  return rows;
}

bool writeFile(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush();
}

bool freshFile(const QString& path, const std::function<bool(db::Connection&)>& fill) {
  QFile::remove(path);
  db::Connection file;
  return file.createFile(path) && fill(file);
}

}  // namespace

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
  if (!freshFile(folder + QStringLiteral("/参数.MDB"),
                 [&](db::Connection& f) { return serverlink::createServerDirectory(f, provinces(seeds)); }) ||
      !freshFile(folder + QStringLiteral("/remotemap.sys"),
                 [](db::Connection& f) { return bool(serverlink::createRemoteMapTemplate(f)); }))
    return 1;
  if (!writeFile(folder + QStringLiteral("/schema_postgres.sql"), db::postgresScript(db::SchemaKind::Mining))) return 1;
  // The office register on a server, from the template just made.
  db::Connection miningTemplate;
  if (!miningTemplate.openFile(folder + QStringLiteral("/采矿权.SYS"))) return 1;
  const db::OfficeStore mapLibrary{
      QStringLiteral("map library"), db::kOfficeMapSchema, mapengine::ServerLibrary::creationSql(db::kOfficeMapSchema),
      mapengine::ServerLibrary::userRightsSql(db::kOfficeMapSchema, db::kOfficeClerksMark, db::kOfficeStoreOwnerMark),
      mapengine::serverUpgradeSql(db::kOfficeMapSchema)};
  if (mapLibrary.statements.isEmpty()) {
    std::fprintf(stderr, "office_postgres.sql: the empty map library could not be made\n");
    return 1;
  }
  const db::ReadResult<QString> office = db::officeScript(miningTemplate, {mapLibrary});
  if (!office.ok()) {
    std::fprintf(stderr, "office_postgres.sql: %s\n", qPrintable(office.error().message));
    return 1;
  }
  return writeFile(folder + QStringLiteral("/office_postgres.sql"), *office) ? 0 : 1;
}
