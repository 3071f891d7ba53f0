#pragma once
// Read-only access to the database a conversion starts from: its tables in the order its catalogue
// lists them, each table's columns with the ADO type number of their data type (classed by
// db::FieldTypeClass), and its rows. Two readers exist, chosen by the file's signature rather than
// its name: a database file of this system (SqliteSourceReader), and a genuine Jet 3 / Jet 4 file of an
// old register (the maintenance tool's own reader).
//
// Row values arrive as the data layer gives them: Null as a null QVariant, texts as QString, whole
// numbers as qint64, other numbers as double, booleans as bool, raw bytes as QByteArray, and every
// value of a date-class column (class 2) as a QDateTime (Qt::UTC calendar value) or Null.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/Record.h"

namespace db {
class Connection;
}

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace upgrade {

struct SourceColumn {
  QString name;
  int adoType = 0;
};

enum class SourceFormat { Unknown, DatabaseFile, Jet3, Jet4 };

class SourceReader {
 public:
  virtual ~SourceReader() = default;

  /// User tables and stored queries, in catalogue order (system tables never).
  virtual QStringList tables() = 0;
  /// True when a user table of exactly this name (case and all) exists.
  bool tableExists(const QString& table);
  /// Columns of a table in their stored order; empty when the table does not exist.
  virtual std::vector<SourceColumn> columns(const QString& table) = 0;
  /// The number of rows of a table; -1 when it cannot be read.
  virtual qint64 rowCount(const QString& table) = 0;
  /// Hands the rows of a table to visit one at a time, in stored order; the record's fields are the
  /// table's columns. visit returns false to stop early, which is no failure.
  virtual db::DbResult forEachRow(const QString& table, const std::function<bool(const db::Record&)>& visit) = 0;
  /// The connection of a source that is a database file of this system, so that a copy can run
  /// inside SQLite; nullptr for any other source.
  virtual db::Connection* databaseFile() { return nullptr; }
};

/// A reader whose file opened, or the failure that kept the file from opening (then no reader).
using OpenedReader = db::ReadResult<std::unique_ptr<SourceReader>>;

/// The format of a file by its first bytes: the SQLite header, or the Jet signature with its version
/// byte (0 Jet 3, 1 Jet 4); Unknown for anything else, a missing or short file included. Access
/// 2007 and later files (.accdb) count as Unknown.
SourceFormat detectSourceFormat(const QString& path);

}  // namespace upgrade
