/*
 * Carries one export from the typed condition to the files on disk, stopping at the first step
 * that fails. runExport settles the condition, reads the records once and, for the area file, has
 * their coordinates checked before it asks for a path. chooseTarget turns the answer into a pair
 * of paths through exportTarget, and writeFiles hands the same records to the map writer and then
 * to the table writer. Nothing is written before a valid target is known.
 */
#include "veltrane/gisexport/GisExportRun.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "veltrane/gisexport/AttributeTable.h"
#include "veltrane/gisexport/CoordCheck.h"
#include "veltrane/gisexport/GisSelection.h"
#include "veltrane/gisexport/MapGisAreaFile.h"
#include "veltrane/gisexport/ShapefileWriter.h"
#include "veltrane/query/ConditionTrial.h"

#include <QDir>
#include <QFileInfo>

namespace gisexport {

namespace {

const query::ConnectorWords kWords{QStringLiteral("And"), QStringLiteral("Or")};

// Gives one entry per record in row order, with nothing skipped, so an index into the list is also
// the record's row.
QStringList coordStrings(const db::Recordset& records) {
  QStringList out;
  for (const db::Record& record : records) out << db::FieldText(record, schema::kAreaCoords);
  return out;
}

/// Asks for the file and checks its name; the outcome when the run must stop.
std::optional<RunOutcome> chooseTarget(const RunHooks& hooks, const QString& filter, ExportTarget& target) {
  // An empty path counts as a cancelled dialog; target is filled only when nullopt is returned, so
  // the caller must test the result before using it.
  const std::optional<QString> path = hooks.askPath(filter);
  if (!path || path->isEmpty()) return RunOutcome::Cancelled;
  switch (exportTarget(*path, target)) {
    case TargetStatus::Ok:
      return std::nullopt;
    case TargetStatus::NoPoint:
      return RunOutcome::NoPoint;
    case TargetStatus::StemTooLong:
      return RunOutcome::StemTooLong;
  }
  return RunOutcome::Cancelled;
}

/// The writing stage: the map file, then its table. Nothing of the table is written after a map
/// file that failed.
RunResult writeFiles(ExportFormat format, const RunRequest& request, const RunHooks& hooks, const ExportTarget& target,
                     const db::Recordset& records) {
  RunResult result;
  result.target = target;
  hooks.stage(QStringLiteral("正在进行图形数据转换..."));
  const QStringList coords = coordStrings(records);
  AttributeTable::Layout layout = AttributeTable::Layout::AreaFile;
  if (format == ExportFormat::MapGis) {
    const MapGisAreaFile::Result written = MapGisAreaFile::write(target.mapPath, coords);
    if (written.status == MapGisAreaFile::Status::OutOfRange)
      result.outcome = RunOutcome::OutOfRange;
    else if (written.status != MapGisAreaFile::Status::Ok)
      result.outcome = RunOutcome::WriteFailed;
    // The area file counts the selected records, including those without coordinates, while the
    // shapefile branch counts only the records it really wrote.
    result.count = records.rowCount();
  } else {
    const ShapefileWriter::Result written = ShapefileWriter::write(target.mapPath, coords);
    if (written.status != ShapefileWriter::Status::Ok) result.outcome = RunOutcome::WriteFailed;
    result.count = written.records;
    layout = AttributeTable::Layout::Shapefile;
  }
  // The outcome starts as Written and is changed only by a failure, so this test lets the table
  // follow a map file that succeeded.
  if (result.outcome == RunOutcome::Written) {
    hooks.stage(QStringLiteral("正在进行属性数据转换..."));
    if (!AttributeTable::write(target.dbfPath, layout, records, request.ticked, *request.caches).ok())
      result.outcome = RunOutcome::WriteFailed;
  }
  // Reached after success and failure alike, so the loading box never stays open behind the
  // outcome message.
  hooks.stage(QString());
  return result;
}

}  // namespace

TargetStatus exportTarget(const QString& chosenPath, ExportTarget& out) {
  const QFileInfo chosen(chosenPath);
  const QString title = chosen.fileName();
  // The stem ends at the first point, not the last: "a.b.shp" gives the table "a.dbf" while the
  // map file keeps the name "a.b.shp".
  const qsizetype point = title.indexOf(QLatin1Char('.'));
  if (point < 0) return TargetStatus::NoPoint;
  const QString stem = title.left(point);
  // The limit is in bytes, not characters: four Chinese characters at two bytes each make 8 and
  // pass, five make 10 and are refused.
  if (strings::AnsiByteLen(stem) > 8) return TargetStatus::StemTooLong;
  out.mapPath = chosenPath;
  out.dbfPath = QDir(chosen.path()).filePath(stem + QStringLiteral(".dbf"));
  return TargetStatus::Ok;
}

RunResult runExport(ExportFormat format, const RunRequest& request, const RunHooks& hooks) {
  RunResult stopped;
  const bool areaFile = format == ExportFormat::MapGis;
  // Returns a copy of stopped, so a read failure must be stored in stopped.read before this is
  // called.
  auto stop = [&](RunOutcome outcome) {
    stopped.outcome = outcome;
    return stopped;
  };
  // The area file tests the ticked columns before touching the database, the shapefile only after
  // a non-empty selection. With no column ticked and no matching record, the first therefore
  // reports NoColumn and the second Empty.
  if (areaFile && request.ticked.empty()) return stop(RunOutcome::NoColumn);
  db::Connection& connection = *request.connection;
  const std::optional<QString> condition =
      query::tryCondition(connection, request.table, request.conditionText, kWords);
  if (!condition) return stop(RunOutcome::ConditionRefused);
  const auto records = connection.query(runStatement(request.table, *condition));
  if (!records) {
    stopped.read = records.error();
    return stop(RunOutcome::ReadFailed);
  }
  if (records.isEmpty()) return stop(RunOutcome::Empty);
  if (!areaFile && request.ticked.empty()) return stop(RunOutcome::NoColumn);
  if (areaFile) {
    hooks.stage(QStringLiteral("正在进行图形数据结构检错..."));
    // The check gets the same rendered condition as the query above, not the typed text, so both
    // select by the same terms.
    const CoordCheckResult check = Check_Recordset(connection, request.table, *condition);
    hooks.stage(QString());
    if (check.stop) {
      if (!check.read) {
        stopped.read = check.read;
        return stop(RunOutcome::ReadFailed);
      }
      if (!check.errorList.isEmpty()) hooks.showErrorList(check.errorList);
      return stop(check.empty ? RunOutcome::Empty : RunOutcome::CheckStopped);
    }
  }
  ExportTarget target;
  const QString filter =
      areaFile ? QStringLiteral("MAPGIS明码区文件 (*.wap)|*.wap") : QStringLiteral("ArcView Shape文件 (*.shp)|*.shp");
  if (const std::optional<RunOutcome> refused = chooseTarget(hooks, filter, target)) return stop(*refused);
  return writeFiles(format, request, hooks, target, records);
}

}  // namespace gisexport
