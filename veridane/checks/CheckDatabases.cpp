/*
 * Ties each kind of external database to its ini key and marker table, and reads, writes and tests
 * the paths. The arrays of paths share the row order of checkDatabaseKinds(), so the index alone
 * says which kind a path belongs to.
 */
#include "veridane/checks/CheckDatabases.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "veridane/shell/RudCheckIni.h"

namespace veridane::checks {

const std::array<CheckDatabaseKind, 3>& checkDatabaseKinds() {
  static const std::array<CheckDatabaseKind, 3> kKinds{{
      {QStringLiteral("CK"), QStringLiteral("采矿权数据库："), schema::kRegisterTable, QStringLiteral("采矿权")},
      {QStringLiteral("TK"), QStringLiteral("探矿权数据库："), QStringLiteral("勘查项目登记"),
       QStringLiteral("探矿权")},
      {QStringLiteral("YQ"), QStringLiteral("油气数据库："), QStringLiteral("油气勘查登记"), QStringLiteral("油气")},
  }};
  return kKinds;
}

// Lines with a key outside the three kinds are ignored, and writeCheckPaths does not write them
// back.
std::array<QString, 3> readCheckPaths(const QString& iniPath) {
  std::array<QString, 3> paths;
  for (const CheckDatabaseEntry& entry : readRudCheckIni(iniPath))
    for (size_t k = 0; k < 3; ++k)
      if (checkDatabaseKinds()[k].key == entry.key) paths[k] = entry.path;
  return paths;
}

bool writeCheckPaths(const QString& iniPath, const std::array<QString, 3>& paths, QString* error) {
  QStringList lines;
  // A kind without a path still gets its line, with nothing after the equals sign.
  for (size_t k = 0; k < 3; ++k) lines << checkDatabaseKinds()[k].key + u'=' + paths[k];
  const TextFile::Result written = TextFile::writeLines(iniPath, lines);
  if (!written.ok() && error) *error = written.message;
  return written.ok();
}

int testCheckDatabase(const QString& path, const QString& marker, std::unique_ptr<db::Connection>& opened) {
  auto connection = std::make_unique<db::Connection>();
  if (!connection->openFile(path)) return -1;
  if (!connection->tables().contains(marker)) return 0;
  // Ownership moves only here; on -1 and 0 the caller's pointer keeps whatever connection it held
  // before.
  opened = std::move(connection);
  return 1;
}

}  // namespace veridane::checks
