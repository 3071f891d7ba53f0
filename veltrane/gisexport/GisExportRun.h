#pragma once
// One run of the GIS export window: the chosen table's records selected by the condition text, the
// coordinate check (area file only), the target file and the writers in their fixed order (map file,
// then its dBASE table). The window supplies the dialogs through hooks and shows the outcome.
//
// The condition text is never run as typed: it is parsed into terms against the table's columns and
// rendered again (query::tryCondition); a text that does not parse is refused.

#include "common/core/db/ColumnInfo.h"
#include "common/core/db/DbError.h"
#include "common/core/helpers/CodeToName.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace gisexport {

/// The files of a run: the map file at the chosen path, the table at the chosen file's folder, the
/// stem (the file name up to its first ".") and ".dbf".
struct ExportTarget {
  QString mapPath;
  QString dbfPath;
};

enum class TargetStatus {
  Ok,
  NoPoint,     // the file name holds no "."
  StemTooLong  // the stem is longer than 8 bytes in GBK ("请输入八个字节以内的文件名！")
};

/// The target of a chosen path (out is set only for Ok).
TargetStatus exportTarget(const QString& chosenPath, ExportTarget& out);

enum class ExportFormat {
  MapGis,    // .wap and its table
  Shapefile  // .shp, .shx and the table
};

enum class RunOutcome {
  Written,           // count holds the number the final message gives
  NoColumn,          // no ticked column
  Empty,             // the condition selects no record
  ConditionRefused,  // the condition text does not parse or the database refuses it
  ReadFailed,        // the records could not be read (RunResult::read holds the failure)
  CheckStopped,      // the coordinate check listed faulty records (already shown)
  Cancelled,         // the save dialog was cancelled
  NoPoint,           // the chosen file name holds no "."
  StemTooLong,
  OutOfRange,  // the area file refused a vertex outside the range; nothing was written
  WriteFailed  // a writer failed; the files of the run are not all there
};

struct RunRequest {
  db::Connection* connection = nullptr;  // the register
  QString table;                         // one of exportableTables()
  QString conditionText;                 // Txt_Condition as it stands
  std::vector<db::ColumnInfo> ticked;    // the ticked columns of List_Field, in list order
  const glossary::CodeCaches* caches = nullptr;
};

struct RunHooks {
  /// The save dialog with its filter; nothing when cancelled.
  std::function<std::optional<QString>(const QString& filter)> askPath;
  /// The loading box: shows the text; "" closes it.
  std::function<void(const QString& text)> stage;
  /// FrmCheckCoosErr, modal, with the error list of the coordinate check.
  std::function<void(const QString& errorList)> showErrorList;
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Written;
  db::DbResult read;  // ReadFailed: the failure
  int count = 0;      // records selected (area file) or polygon records written (shapefile)
  ExportTarget target;
};

/// Runs one export in the order of its format.
RunResult runExport(ExportFormat format, const RunRequest& request, const RunHooks& hooks);

}  // namespace gisexport
