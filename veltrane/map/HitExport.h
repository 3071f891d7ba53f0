#pragma once
// The export of the last map query's hits (文件 of the result list): a copy of the template 采矿权.SYS
// holding the rows of 采矿申请登记, 划定矿区范围 and 国家规划区域 that the hit file names, each table's
// rows numbered 1, 2, 3 … in hit order in their 申请序号 (every other column by position), and the
// rows of the related tables that belong to the exported rights (CopyRelated). Hits of other layers
// are not exported. The file is built beside the target and put in its place at the end, so the
// target is never a half-built file.

#include "common/core/db/DbError.h"

#include <QString>
#include <functional>

class QWidget;

namespace db {
class Connection;
}

namespace mapwindow {

struct HitExportJob {
  db::Connection* main = nullptr;              // the register: the hit rows and the related rows
  QString hitFile;                             // kyqwk.txt
  QString path;                                // the export file
  QString templatePath;                        // 采矿权.SYS
  std::function<void(const QString&)> status;  // the list's status line
  std::function<void(int)> advance;            // told the length + 1 of each exported hit line
};

class HitExport {
 public:
  /// The tables whose hits are exported, in order.
  static const QStringList& exportedTables();

  /// Writes the export file. A hit whose key is no number ends its table's hits; a hit whose row
  /// is gone adds nothing. Failures of the related tables are shown by CopyRelated (parent) and the
  /// export goes on; any other failure ends the export with the target left as it was.
  static db::DbResult run(const HitExportJob& job, QWidget* parent);

 private:
  static db::DbResult copyHits(const HitExportJob& job, db::Connection& target, const QString& table);
};

}  // namespace mapwindow
