#pragma once
// The external databases of the overlap search without their dialog: the three kinds with their
// marker tables, the paths stored in rudCHECK.ini, and the test that opens a chosen file for a kind.

#include "common/core/db/Connection.h"

#include <QString>
#include <array>
#include <memory>

namespace veridane::checks {

struct CheckDatabaseKind {
  QString key;     // CK, TK, YQ
  QString label;   // 采矿权数据库：...
  QString marker;  // the table that marks a database of the kind
  QString word;    // the kind in messages
};

/// The three kinds in row order: mining rights, exploration rights, oil and gas.
const std::array<CheckDatabaseKind, 3>& checkDatabaseKinds();

/// Readini: the paths of the file by kind (the later line of a key wins); empty when not named.
std::array<QString, 3> readCheckPaths(const QString& iniPath);

/// Writeini: the three lines CK=, TK=, YQ= with the paths, replacing the file.
bool writeCheckPaths(const QString& iniPath, const std::array<QString, 3>& paths, QString* error = nullptr);

/// Test_Database: 1 when the file opens and holds the kind's marker table, 0 when it opens without
/// it, -1 when it cannot be opened. The opened connection is handed out only for 1.
int testCheckDatabase(const QString& path, const QString& marker, std::unique_ptr<db::Connection>& opened);

}  // namespace veridane::checks
