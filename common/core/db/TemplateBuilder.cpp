/*
 * Builds a database file in steps: create the file, create the tables of the schema kind, load the
 * seed rows, write the version row. Each step runs only when the one before it succeeded. Seed
 * files are matched to tables by file name and inserted row by row, all in one transaction.
 */
#include "common/core/db/TemplateBuilder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db {

namespace {

DbResult loadSeedFile(Connection& connection, const TableDef& table, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return DbResult::failure(QStringLiteral("无法读取 %1").arg(path));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (lines.isEmpty()) return DbResult::success();
  const QStringList columns = lines.first().trimmed().split(QLatin1Char('\t'));
  for (const QString& c : columns)
    if (!table.column(c)) return DbResult::failure(QStringLiteral("%1: 没有字段 %2").arg(path, c));
  for (int i = 1; i < lines.size(); ++i) {
    QString line = lines.at(i);
    // Only the line end is cut: trimming would drop leading tabs and shift the cells, so that
    // "\tA" would put A in the first column instead of the second.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const QStringList cells = line.split(QLatin1Char('\t'));
    QVariantList values;
    for (int c = 0; c < columns.size(); ++c) {
      // A row shorter than the header gets Null in its remaining columns; cells beyond the header
      // are ignored.
      const QString cell = c < cells.size() ? cells.at(c) : QString();
      values << (cell.isEmpty() ? QVariant() : QVariant(cell));
    }
    if (DbResult r = connection.insertRow(table.name, columns, values); !r)
      return DbResult::failure(QStringLiteral("%1 第%2行: %3").arg(path).arg(i + 1).arg(r.message));
  }
  return DbResult::success();
}

}  // namespace

DbResult loadSeedFolder(Connection& connection, const QString& seedFolder, SchemaKind kind) {
  const QDir dir(seedFolder);
  Transaction tx(connection);
  if (!tx.started()) return tx.startResult();
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
    const TableDef* table = nullptr;
    for (const TableDef& t : schemaTables(kind))
      if (t.name == info.completeBaseName()) table = &t;
    if (!table) continue;
    if (DbResult r = loadSeedFile(connection, *table, info.filePath()); !r) return r;
  }
  // Reached only when every matching file loaded, since a failure returns before the commit.
  return tx.commit();
}

DbResult buildTemplateFile(const QString& path, SchemaKind kind, const QString& seedFolder) {
  DbResult r;
  {
    Connection connection;
    r = connection.createFile(path);
    // Returns before the removal below, so a file that already stood at path is kept.
    if (!r) return r;
    r = createSchema(connection, kind);
    if (r && !seedFolder.isEmpty()) r = loadSeedFolder(connection, seedFolder, kind);
    if (r)
      r = connection.execute(
          QStringLiteral("insert into ") + schema::kVersionTable + QStringLiteral(" (版本号) values (?)"),
          {currentSchemaVersion()});
  }
  // The connection's scope has ended here, so it no longer holds the file being deleted.
  if (!r) QFile::remove(path);
  return r;
}

}  // namespace db
