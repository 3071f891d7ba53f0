#pragma once
// The type class of a field's data type, which decides whether a value may be copied from one field
// into another: 1 number, 2 date or time, 3 long text, 0 anything else (fixed and variable text,
// currency, boolean, one-byte number, raw bytes). Two fields of equal class take each other's values.
//
// The class is defined over the ADO data-type numbers that the old data providers reported; the data
// layer's own column types and the ODBC SQL types are first mapped to the ADO number that an Access
// database reported for the same kind of column, so every road classes a column the same way.

#include "common/core/db/Schema.h"

namespace db {

/// ADO data-type numbers used by the readers of old databases.
namespace ado {
inline constexpr int SmallInt = 2;
inline constexpr int Integer = 3;
inline constexpr int Single = 4;
inline constexpr int Double = 5;
inline constexpr int Currency = 6;
inline constexpr int Date = 7;
inline constexpr int Boolean = 11;
inline constexpr int Decimal = 14;
inline constexpr int UnsignedTinyInt = 17;
inline constexpr int BigInt = 20;
inline constexpr int Guid = 72;
inline constexpr int Binary = 128;
inline constexpr int Numeric = 131;
inline constexpr int DBDate = 133;
inline constexpr int DBTime = 134;
inline constexpr int DBTimeStamp = 135;
inline constexpr int Char = 129;
inline constexpr int WChar = 130;
inline constexpr int VarChar = 200;
inline constexpr int LongVarChar = 201;
inline constexpr int VarWChar = 202;
inline constexpr int LongVarWChar = 203;
inline constexpr int VarBinary = 204;
inline constexpr int LongVarBinary = 205;
}  // namespace ado

/// Type class of an ADO data-type number: 1 for 2, 3, 4, 5, 14, 20 and 131; 2 for 7, 133, 134 and
/// 135; 3 for 201 and 203; 0 for every other number. Never fails.
short FieldTypeClass(int adoType);

/// The ADO number an Access database reports for a column of this type: Text 202, Memo 203, Byte 17,
/// Integer 2, Long and AutoNumber 3, Single 4, Double 5, Currency 6, Date 7, Boolean 11.
int adoTypeOf(ColumnType type);

/// The ADO number for an ODBC SQL data type (SQL_INTEGER, SQL_TYPE_DATE, SQL_WLONGVARCHAR ...), as the
/// driver reports it for a result column. Unknown SQL types give 0 (class 0). Through ODBC an Access
/// currency column arrives as SQL_DECIMAL or SQL_NUMERIC and therefore classes as a number.
int adoTypeOfSqlType(int sqlType);

/// FieldTypeClass of the ADO number of a column type of the data layer.
inline short FieldTypeClass(ColumnType type) {
  return FieldTypeClass(adoTypeOf(type));
}

}  // namespace db
