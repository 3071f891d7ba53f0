/*
 * Refreshes the current case's coordinate text and extent from its row in the case table. The row
 * is read and checked in full before the project's coordinates are touched, so text and extent
 * change together.
 */
#include "common/core/coords/ProjectCood.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"

#include <optional>

namespace coords {

namespace {

std::optional<double> extentField(const db::Record& row, const QString& field) {
  bool ok = false;
  const double value = row.value(field).toDouble(&ok);
  return ok && !row.isNull(field) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

bool Load_Project_Cood(db::Connection& mainConn, CurrentProject& project) {
  project.printSqxh = project.sqxh;
  // The table name is pasted into the SQL text, since only values can be bound, so it has to pass
  // this check first.
  if (!db::schemaTable(project.table)) return false;
  const auto rows = mainConn.query(QStringLiteral("select * from %1 where 申请序号=?").arg(project.table),
                                   {project.sqxh.toVariant()});
  if (!rows) return false;
  if (rows.isEmpty()) {
    project.cood.clear();
    project.rect = CoordRect{};
    return true;
  }
  const db::Record& row = rows.at(0);
  if (!row.contains(schema::kAreaCoords) || row.isNull(schema::kAreaCoords)) return true;
  const auto west = extentField(row, schema::kEastFrom);
  const auto east = extentField(row, schema::kEastTo);
  const auto south = extentField(row, schema::kNorthFrom);
  const auto north = extentField(row, schema::kNorthTo);
  // Tested before either assignment; one bad extent field must not leave new text beside an old
  // rect.
  if (!west || !east || !south || !north) return false;
  project.cood = row.text(schema::kAreaCoords);
  project.rect = CoordRect{*west, *east, *south, *north};
  return true;
}

}  // namespace coords
