#pragma once
// Check_Merge_DB: whether a database file may take part in a merge. It must be a mining-right
// database (among its tables named in Chinese, 采矿申请登记 comes before an exploration or oil-and-gas
// register), its 项目档案 must hold 勘查许可证号, and each of its tables must begin with the fields of
// the template's table of that name, in the template's order. The template 采矿权.SYS of the program
// folder is only read, never copied.

#include "common/core/db/Connection.h"

#include <memory>

class QWidget;

namespace veridane::merge {

enum MergeCheckResult : int {
  kCheckUnreadable = -1,  // opened, but its table list cannot be read or holds no table to keep
  kCheckForeign = 0,      // not a mining-right database, or it does not open
  kCheckNotUpgraded = 1,  // a mining-right database whose structure is not the template's
  kCheckAccepted = 2,     // accepted: the database is open in the slot
};

/// Checks the file at path and leaves its connection in slot (replacing what was there). A database
/// of another kind shows "【path】非采矿权数据库！"; a file that does not open, or a refusal on the way,
/// says why in the same form ("【path】不是数据库文件，无法打开！") and gives the result reached at that
/// point. templatePath: the structure template to compare with.
int Check_Merge_DB(const QString& path, std::unique_ptr<db::Connection>& slot, const QString& templatePath,
                   QWidget* parent = nullptr);

/// The tables a merge check looks at, in the database's order: names beginning with a Chinese
/// character, less the four code tables.
QStringList keptTables(db::Connection& connection);

}  // namespace veridane::merge
