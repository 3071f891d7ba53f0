#pragma once
// The directory of provincial servers: table 词表 of 参数.MDB in the program folder, one row per
// province (省代码, 省名, 服务器名 and the database name of each kind). The server dialog offers its
// rows as the office list and saves an edited server and database name back.

#include "common/core/db/ReadResults.h"

#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace serverlink {

struct ServerEntry {
  QString office;        // 省名
  QString server;        // 服务器名
  QString databases[3];  // 采矿权库名, 探矿权库名, 油气库名 (by kind index)
};

/// Declared sizes of the 词表 columns, in characters.
constexpr int kServerNameSize = 50;
constexpr int kDatabaseNameSize = 50;
/// At most this many offices are offered.
constexpr int kMaxOffices = 50;

/// The file name in the program folder.
QString serverDirectoryFileName();

/// The offices the authority may link to: for an authority below province level (characters 3 to 6
/// of its code not "0000") the one row of its province (an empty entry when there is none); for a
/// provincial authority every row in the order of 省代码, at most kMaxOffices. Null columns read as
/// empty texts. A missing file gives none; a file that cannot be opened or read gives the failure.
db::ReadResult<std::vector<ServerEntry>> loadServerDirectory(const QString& file, const QString& unitCode);

/// Writes the server name and the kind's database name into the row of that 省名, each cut to its
/// declared size. False when the file could not be written; a 省名 without a row writes nothing and
/// is no failure.
bool saveServerEntry(const QString& file, const QString& office, int kind, const QString& server,
                     const QString& database);

/// Creates 词表 in an empty database file and fills it with the province rows of the district codes
/// (codes dd0000 of a province, server and database names empty). For the build's generator.
bool createServerDirectory(db::Connection& file, const std::vector<std::pair<QString, QString>>& provinces);

}  // namespace serverlink
