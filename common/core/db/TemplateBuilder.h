#pragma once
// Makes an empty registration database of the current structure: the template files of the program
// folder (采矿权.SYS and its siblings) and the fixtures of the tests.

#include "common/core/db/DbError.h"
#include "common/core/db/Schema.h"

namespace db {

class Connection;

/// Loads seed rows into the open database: every "<table>.tsv" of the folder (UTF-8, first line the
/// column names, tab-separated; an empty cell is Null) whose table exists in the kind's schema.
DbResult loadSeedFolder(Connection& connection, const QString& seedFolder, SchemaKind kind);

/// Creates a new database file at path: every table of the kind, the seed rows, and 数据库参数
/// holding the current structure version. Fails when the file exists; removes a half-made file.
DbResult buildTemplateFile(const QString& path, SchemaKind kind, const QString& seedFolder);

}  // namespace db
