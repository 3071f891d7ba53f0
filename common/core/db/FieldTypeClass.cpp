/*
 * Maps column types to ADO numbers and ADO numbers to the class that decides whether values may be
 * copied between fields. The data layer's types and the ODBC types each have their own table into
 * the ADO numbers, and FieldTypeClass then classes the result. So a Date column (7) and an
 * SQL_TYPE_DATE column (133) meet in class 2, though their numbers differ.
 */
#include "common/core/db/FieldTypeClass.h"

#include <sql.h>
#include <sqlext.h>

namespace db {

short FieldTypeClass(int adoType) {
  switch (adoType) {
    case ado::SmallInt:
    case ado::Integer:
    case ado::Single:
    case ado::Double:
    case ado::Decimal:
    case ado::BigInt:
    case ado::Numeric:
      return 1;
    case ado::Date:
    case ado::DBDate:
    case ado::DBTime:
    case ado::DBTimeStamp:
      return 2;
    case ado::LongVarChar:
    case ado::LongVarWChar:
      return 3;
    // Currency, Boolean and UnsignedTinyInt land here with short text: a Text column (202) gives
    // 0, while a Memo column (203) gives 3.
    default:
      return 0;
  }
}

int adoTypeOf(ColumnType type) {
  switch (type) {
    case ColumnType::Text:
      return ado::VarWChar;
    case ColumnType::Memo:
      return ado::LongVarWChar;
    case ColumnType::Byte:
      return ado::UnsignedTinyInt;
    case ColumnType::Integer:
      return ado::SmallInt;
    case ColumnType::Long:
    case ColumnType::AutoNumber:
      return ado::Integer;
    case ColumnType::Single:
      return ado::Single;
    case ColumnType::Double:
      return ado::Double;
    case ColumnType::Currency:
      return ado::Currency;
    case ColumnType::Date:
      return ado::Date;
    case ColumnType::Boolean:
      return ado::Boolean;
  }
  // Reached only by a value outside the cases above; 0 then classes as 0. With no default label,
  // compilers can warn when a new ColumnType is left out of the switch.
  return 0;
}

int adoTypeOfSqlType(int sqlType) {
  switch (sqlType) {
    case SQL_CHAR:
      return ado::Char;
    case SQL_WCHAR:
      return ado::WChar;
    case SQL_VARCHAR:
      return ado::VarChar;
    case SQL_WVARCHAR:
      return ado::VarWChar;
    case SQL_LONGVARCHAR:
      return ado::LongVarChar;
    case SQL_WLONGVARCHAR:
      return ado::LongVarWChar;
    case SQL_TINYINT:
      return ado::UnsignedTinyInt;
    case SQL_SMALLINT:
      return ado::SmallInt;
    case SQL_INTEGER:
      return ado::Integer;
    case SQL_BIGINT:
      return ado::BigInt;
    case SQL_REAL:
      return ado::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return ado::Double;
    case SQL_DECIMAL:
      return ado::Decimal;
    case SQL_NUMERIC:
      return ado::Numeric;
    case SQL_BIT:
      return ado::Boolean;
    // ODBC 2 and ODBC 3 use different codes for dates, times and timestamps; both are accepted.
    case SQL_DATE:
    case SQL_TYPE_DATE:
      return ado::DBDate;
    case SQL_TIME:
    case SQL_TYPE_TIME:
      return ado::DBTime;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
      return ado::DBTimeStamp;
    case SQL_GUID:
      return ado::Guid;
    case SQL_BINARY:
      return ado::Binary;
    case SQL_VARBINARY:
      return ado::VarBinary;
    case SQL_LONGVARBINARY:
      return ado::LongVarBinary;
    default:
      return 0;
  }
}

}  // namespace db
