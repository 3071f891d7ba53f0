#pragma once
// Copies the tables of a database file of this system into a new Jet 4 file (JetFileWriter), for
// the legacy-register tests, benchmarks and demonstrations: every table the register schema of any
// kind declares, with its declared column types; other tables are left out. Dates stored as text
// are written as dates.

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

struct JetCopyResult {
  bool ok = false;
  QString error;        // why the copy failed
  QStringList tables;   // the tables copied, in the file's order
  QStringList skipped;  // tables the schema does not declare
  qint64 rows = 0;      // rows copied in all
};

/// Writes the tables of source into a new Jet 4 file at path (replaced when it exists).
JetCopyResult writeJetCopy(db::Connection& source, const QString& path);
