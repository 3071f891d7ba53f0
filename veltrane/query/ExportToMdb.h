#pragma once
// The extract database of the query windows (导出数据到新数据库): a copy of the template 采矿权.SYS
// at the chosen path holding the ticked records in its 采矿申请登记 and, for records of
// 采矿申请登记, the rows of eight related tables that belong to the same rights (CopyRelated). The
// file is built beside the target and put in its place at the end, so the target is never a
// half-built file. Every failure is shown once; the closing message counts the records written.

#include "common/core/db/Connection.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace query {

struct ExtractJob {
  db::Connection* source = nullptr;            // the ticked records' connection (the window's)
  db::Connection* main = nullptr;              // the register: the related rows
  QString table;                               // the window's table
  QList<qint32> serials;                       // 申请序号 of the ticked rows, in grid order
  QString path;                                // the extract's path
  QString templatePath;                        // "": 采矿权.SYS of the program folder
  std::function<void(const QString&)> status;  // the window's status label
};

/// Writes the extract. Returns the number the closing message shows (ticked records less the
/// records the export itself failed on); -1 when it ended before the copy (nothing ticked, the
/// template or the new file unusable).
int ExportToMdb(const ExtractJob& job, QWidget* parent);

}  // namespace query
