#pragma once
// 文件输出 of the query windows: the format choice by table, the save dialog, the overwrite question
// and the writer of the chosen format (text lines, submission files or the extract database), with
// the closing message.

#include "veltrane/query/QueryEnvironment.h"
#include "veltrane/query/QueryScreenTables.h"
#include "veltrane/query/ResultTable.h"

#include <functional>

namespace query {

struct FileOutputJob {
  QString table;                               // the table whose records the grid lists
  bool picker = false;                         // the record picker's block choice
  OutputChoice choice;                         // whether and how the format is asked
  bool withLastColumn = false;                 // the text lines carry the last column too
  std::function<void(const QString&)> status;  // the window's status label (extract database)
};

/// Runs 文件输出 on the grid, reading records through the connection. Every refusal and failure has
/// been shown when this returns.
void fileOutput(QWidget* parent, const QueryEnvironment& environment, db::Connection& connection, ResultTable& table,
                const FileOutputJob& job);

}  // namespace query
