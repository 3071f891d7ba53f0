/*
 * Describes a table's columns by name, ADO type number and defined size. columnInfos walks the
 * driver's record of the table and takes type and size from the declared schema when the column is
 * known there, else derives them from the driver's type with driverColumn. isDateType and
 * isTextType sort the resulting numbers into classes.
 */
#include "common/core/db/ColumnInfo.h"

#include "common/core/db/Connection.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>

namespace db {

namespace {

// Only Text uses the size declared in the schema; the other types have a fixed one, with 2^30 for
// a memo.
int definedSizeOf(const ColumnDef& column) {
  switch (column.type) {
    case ColumnType::Text:
      return column.size;
    case ColumnType::Memo:
      return 1 << 30;
    case ColumnType::Byte:
      return 1;
    case ColumnType::Integer:
    case ColumnType::Boolean:
      return 2;
    case ColumnType::Long:
    case ColumnType::AutoNumber:
    case ColumnType::Single:
      return 4;
    case ColumnType::Double:
    case ColumnType::Currency:
    case ColumnType::Date:
      return 8;
  }
  return 0;
}

/// The ADO number of a driver-reported field: what an Access column of the same kind reported.
ColumnInfo driverColumn(const QSqlField& field) {
  // Starts as a bounded text, and the switch replaces type and size for the other kinds. A text
  // field of length 40 stays VarWChar with 40, while one of length 300, 0 or -1 becomes
  // LongVarWChar.
  ColumnInfo info{field.name(), ado::VarWChar, int(field.length())};
  switch (field.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
      info.adoType = ado::SmallInt;
      info.definedSize = 2;
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      info.adoType = ado::Integer;
      info.definedSize = 4;
      break;
    case QMetaType::Float:
      info.adoType = ado::Single;
      info.definedSize = 4;
      break;
    case QMetaType::Double:
      info.adoType = ado::Double;
      info.definedSize = 8;
      break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
      info.adoType = ado::Date;
      info.definedSize = 8;
      break;
    case QMetaType::Bool:
      info.adoType = ado::Boolean;
      info.definedSize = 2;
      break;
    default:
      // Texts without a bound (or with a very long one) behave as long texts.
      if (info.definedSize <= 0 || info.definedSize > 255) {
        info.adoType = ado::LongVarWChar;
        info.definedSize = 1 << 30;
      }
  }
  return info;
}

}  // namespace

std::vector<ColumnInfo> columnInfos(Connection& connection, const QString& table) {
  std::vector<ColumnInfo> out;
  if (!connection.tableExists(table)) return out;
  const TableDef* declared = schemaTable(table);
  const QSqlRecord record = connection.handle().record(table);
  for (int i = 0; i < record.count(); ++i) {
    const QSqlField field = record.field(i);
    // The lookup goes column by column, so a declared table that has an extra column still lists
    // it, typed by the driver.
    const ColumnDef* column = declared ? declared->column(field.name()) : nullptr;
    if (column)
      out.push_back({field.name(), adoTypeOf(column->type), definedSizeOf(*column)});
    else
      out.push_back(driverColumn(field));
  }
  return out;
}

bool isDateType(int adoType) {
  return adoType == ado::Date || adoType == ado::DBDate || adoType == ado::DBTime || adoType == ado::DBTimeStamp;
}

bool isTextType(int adoType) {
  return adoType == ado::Char || adoType == ado::WChar || (adoType >= ado::VarChar && adoType <= ado::LongVarWChar);
}

}  // namespace db
