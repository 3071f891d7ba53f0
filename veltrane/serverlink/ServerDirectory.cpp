/*
 * Reads, updates and creates the table of provincial servers in a small database file. Loading
 * gives either the one row of the authority's province or a capped list of all rows, and saving
 * finds its row again by the office name shown in that list. Each function opens or receives its
 * own connection and keeps nothing between calls.
 */
#include "veltrane/serverlink/ServerDirectory.h"

#include "common/core/db/Connection.h"

#include <QFileInfo>

namespace serverlink {

namespace {

const QString kTable = QStringLiteral("词表");
// The position in this array is the kind index, shared with ServerEntry::databases and
// saveServerEntry.
const char* const kDatabaseColumns[3] = {"采矿权库名", "探矿权库名", "油气库名"};

ServerEntry entryOf(const db::Record& row) {
  ServerEntry entry;
  entry.office = row.text(QStringLiteral("省名"));
  entry.server = row.text(QStringLiteral("服务器名"));
  for (int k = 0; k < 3; ++k) entry.databases[k] = row.text(QString::fromUtf8(kDatabaseColumns[k]));
  return entry;
}

}  // namespace

QString serverDirectoryFileName() {
  return QStringLiteral("参数.MDB");
}

db::ReadResult<std::vector<ServerEntry>> loadServerDirectory(const QString& file, const QString& unitCode) {
  std::vector<ServerEntry> entries;
  // A missing file is an empty list and not a failure; this test comes first so that openFile is
  // not tried on it.
  if (!QFileInfo(file).isFile()) return entries;
  db::Connection connection;
  if (const db::DbResult opened = connection.openFile(file); !opened) return opened;
  const QString code = unitCode.trimmed();
  // For "330100" the characters from index 2 are "0100", so the row of "330000" is read. For
  // "330000" they are "0000" and the whole list follows.
  if (code.mid(2, 4) != u"0000") {
    const auto rows =
        connection.query(QStringLiteral("select * from 词表 where 省代码=?"), {code.left(2) + QStringLiteral("0000")});
    if (!rows) return rows.error();
    entries.push_back(rows.isEmpty() ? ServerEntry{} : entryOf(rows.at(0)));
    return entries;
  }
  const db::DbResult read =
      connection.forEachRow(QStringLiteral("select * from 词表 order by 省代码"), [&](const db::Record& row) {
        entries.push_back(entryOf(row));
        // The row is added before the test, so the 50th is kept and reading stops there.
        return int(entries.size()) < kMaxOffices;
      });
  if (!read) return read;
  return entries;
}

bool saveServerEntry(const QString& file, const QString& office, int kind, const QString& server,
                     const QString& database) {
  db::Connection connection;
  if (!connection.openFile(file)) return false;
  // A column name cannot be bound as a value, so it is put into the statement from the fixed
  // array. A kind outside 0 to 2 falls back to the first column.
  const QString column = QString::fromUtf8(kDatabaseColumns[kind >= 0 && kind < 3 ? kind : 0]);
  return bool(connection.execute(QStringLiteral("update 词表 set 服务器名=?, %1=? where 省名=?").arg(column),
                                 {server.left(kServerNameSize), database.left(kDatabaseNameSize), office}));
}

bool createServerDirectory(db::Connection& file, const std::vector<std::pair<QString, QString>>& provinces) {
  // One arg call replaces every %2, so the three database columns share a size.
  if (!file.execute(QStringLiteral("create table 词表 (省代码 varchar(6), 省名 varchar(50), 服务器名 varchar(%1), "
                                   "采矿权库名 varchar(%2), 探矿权库名 varchar(%2), 油气库名 varchar(%2))")
                        .arg(kServerNameSize)
                        .arg(kDatabaseNameSize)))
    return false;
  db::Transaction transaction(file);
  for (const auto& [code, name] : provinces)
    if (!file.insertRow(kTable,
                        {QStringLiteral("省代码"), QStringLiteral("省名"), QStringLiteral("服务器名"),
                         QStringLiteral("采矿权库名"), QStringLiteral("探矿权库名"), QStringLiteral("油气库名")},
                        {code, name, QString(""), QString(""), QString(""), QString("")}))
      return false;
  return bool(transaction.commit());
}

}  // namespace serverlink
