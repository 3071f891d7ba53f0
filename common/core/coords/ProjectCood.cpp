#include "common/core/coords/ProjectCood.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"

#include <optional>

namespace {

std::optional<double> extentField(const db::Record& row, const QString& field) {
  bool ok = false;
  const double value = row.value(field).toDouble(&ok);
  return ok && !row.isNull(field) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

bool Load_Project_Cood(db::Connection& mainConn, CurrentProject& project) {
  project.printSqxh = project.sqxh;
  if (!db::schemaTable(project.table)) return false;
  db::DbResult result;
  const db::Recordset rows =
      mainConn.query(QStringLiteral("select * from %1 where 申请序号=?").arg(project.table), {project.sqxh}, &result);
  if (!result.ok) return false;
  if (rows.isEmpty()) {
    project.cood.clear();
    project.rect = CoordRect{};
    return true;
  }
  const db::Record& row = rows.at(0);
  if (!row.contains(QStringLiteral("区域坐标")) || row.isNull(QStringLiteral("区域坐标"))) return true;
  const auto west = extentField(row, QStringLiteral("东经起"));
  const auto east = extentField(row, QStringLiteral("东经止"));
  const auto south = extentField(row, QStringLiteral("北纬起"));
  const auto north = extentField(row, QStringLiteral("北纬止"));
  if (!west || !east || !south || !north) return false;
  project.cood = row.text(QStringLiteral("区域坐标"));
  project.rect = CoordRect{*west, *east, *south, *north};
  return true;
}
