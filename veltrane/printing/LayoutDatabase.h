#pragma once
// The layout database Pellucor.mdb of the program folder (an SQLite file): its three tables, the
// writing of layouts from their text sources (at build time), and what the printing screens do with
// it: open it, find a layout's number by its name, store a layout's print offsets.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/printing/LayoutSource.h"

#include <QString>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

namespace report {

/// The file name of the layout database in the program folder.
QString LayoutDatabaseName();

/// Creates tReport, tReport_Grid and tReport_Case on an empty database.
db::DbResult CreateLayoutTables(db::Connection& connection);
/// Writes one layout's header, cells and boxes (inside the caller's transaction).
db::DbResult WriteLayout(db::Connection& connection, const LayoutSource& layout);
/// Writes a new layout database at path holding the layouts; an existing file is replaced only when
/// the new one is complete.
db::DbResult BuildLayoutDatabase(const QString& path, const std::vector<LayoutSource>& layouts);

/// A message box titled "打印测试" (the layout database's messages, also used by the query screens).
ui::MsgAnswer PrintMsgBox(QWidget* parent, const QString& prompt, ui::MsgButtons buttons,
                          ui::MsgIcon icon = ui::MsgIcon::Critical);

/// OpenReportDB: opens Pellucor.mdb of the program folder on connection. On failure
/// shows "数据库文件被独占打开，请先关闭后再打开项目！" when another program holds the file locked, else the
/// driver's message, both titled "打印测试", leaves the connection closed and returns false.
bool OpenReportDB(db::Connection& connection, QWidget* parent);

/// GetReportID: the ID of the first layout whose fReportNote equals the name exactly; 0 when none;
/// the failure when it cannot be read.
db::ReadResult<qint32> GetReportID(db::Connection& connection, const QString& layoutName);

/// Stores a layout's print offsets (mm) in forgx and forgy. Fails when the layout has no row.
db::DbResult StoreReportOffsets(db::Connection& connection, qint32 reportId, double offsetX, double offsetY);

}  // namespace report
