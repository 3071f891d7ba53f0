#pragma once
// Baselines for the data-layer benchmarks, done as the sqlite3 shell does them: the shell itself run
// on the same files (".import" of a CSV file, ATTACH + INSERT … SELECT *), and its row-by-row copy
// (".clone": one prepared SELECT, one prepared INSERT, every value bound as SQLite read it) through
// SQLite's own interface in this process.

#include "common/core/db/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace bench::SqliteShell {

/// The sqlite3 shell on the PATH; empty when there is none.
QString program();

/// Runs the shell on a database file with the given dot-commands and SQL, one argument each.
db::DbResult run(const QString& databaseFile, const QStringList& commands);

/// Writes rows as a CSV file as ".import" reads it: Null as an empty field, dates as "yyyy/mm/dd".
db::DbResult writeCsv(const QString& path, const std::vector<QVariantList>& rows);

/// Copies every row of a table from one file into the same table of another, row by row: columns
/// bound by their stored type, one transaction.
db::DbResult copyRowByRow(const QString& sourceFile, const QString& targetFile, const QString& table);

}  // namespace bench::SqliteShell
