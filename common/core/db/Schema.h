#pragma once
// The declared structure of the registration database: every table, its columns in order, their
// types, declared sizes and keys. This one description is the source of the template database
// files, the PostgreSQL script, the test fixtures and the field sizes the screens check (SQLite
// keeps no declared sizes).

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

enum class ColumnType {
  Text,       // bounded text; size = declared length in characters
  Memo,       // unbounded text
  Byte,       // 0..255
  Integer,    // 16-bit
  Long,       // 32-bit
  Single,     // single-precision float
  Double,     // double-precision float
  Currency,   // fixed point, four decimals
  Date,       // calendar date (time of day kept where given)
  Boolean,    // yes/no
  AutoNumber  // 32-bit counter assigned by the database
};

struct ColumnDef {
  QString name;
  ColumnType type = ColumnType::Text;
  int size = 0;  // declared size of Text columns; 0 for other types
  bool notNull = false;
  bool unique = false;   // a unique index on this column alone
  bool indexed = false;  // a plain index on this column alone (lookups by it), when not unique
};

struct TableDef {
  QString name;
  std::vector<ColumnDef> columns;
  QStringList primaryKey;  // empty: no primary key
  bool boxIndex = false;   // a spatial index on the stored box 东经起..北纬止 (BoxIndex.h)

  const ColumnDef* column(const QString& columnName) const;  // case-insensitive; nullptr if absent
  QStringList columnNames() const;
};

/// Which template a table list describes.
enum class SchemaKind { Exploration = 1, Mining = 2, OilGas = 3 };

/// Tables of the registration database of the given kind, in creation order.
const std::vector<TableDef>& schemaTables(SchemaKind kind = SchemaKind::Mining);

/// A table of the mining-right schema by name (exact, case-sensitive as table names are); nullptr if absent.
const TableDef* schemaTable(const QString& tableName);

/// Declared size of a Text column of the mining-right schema, in characters; 0 when the column is
/// not text or unknown. Screens check typed lengths against it.
int declaredSize(const QString& tableName, const QString& columnName);

/// Structure version text that the current template carries in 数据库参数.版本号.
QString currentSchemaVersion();

}  // namespace db
