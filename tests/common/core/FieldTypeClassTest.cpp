// Type classes of field types: the ADO numbers, the data layer's column types and ODBC SQL types.
#include "common/core/db/FieldTypeClass.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

namespace {

// Checks that a field type falls into class 1 for numbers, 2 for dates and times, 3 for long texts
// and 0 for the rest. The type may come as an ADO number, as the data layer's column type, or as
// an ODBC SQL type that adoTypeOfSqlType first turns into an ADO number. Class 0 is also the
// answer for unknown numbers, so it cannot tell a short text from a type nobody handles.
TEST(FieldTypeClass, AdoNumbersFallIntoTheirClasses) {
  struct Case {
    int adoType;
    short expected;
  };
  const Case cases[] = {
      {2, 1},   {3, 1},   {4, 1},   {5, 1},   {14, 1},  {20, 1},  {131, 1},  // numbers
      {7, 2},   {133, 2}, {134, 2}, {135, 2},                                // dates and times
      {201, 3}, {203, 3},                                                    // long texts
      {6, 0},   {11, 0},  {17, 0},  {129, 0}, {200, 0}, {202, 0}, {128, 0},  // currency, boolean, byte, texts, bytes
      {0, 0},   {-1, 0},  {204, 0}, {205, 0}, {72, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(db::FieldTypeClass(c.adoType), c.expected) << c.adoType;
}

TEST(FieldTypeClass, ColumnTypesClassAsAccessReportedThem) {
  using db::ColumnType;
  struct Case {
    ColumnType type;
    short expected;
  };
  // Byte, Currency and Boolean give class 0, in step with the ADO numbers 17, 6 and 11 in the
  // table above.
  const Case cases[] = {
      {ColumnType::Text, 0},     {ColumnType::Memo, 3},       {ColumnType::Byte, 0},    {ColumnType::Integer, 1},
      {ColumnType::Long, 1},     {ColumnType::AutoNumber, 1}, {ColumnType::Single, 1},  {ColumnType::Double, 1},
      {ColumnType::Currency, 0}, {ColumnType::Date, 2},       {ColumnType::Boolean, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(db::FieldTypeClass(c.type), c.expected) << int(c.type);
}

TEST(FieldTypeClass, OdbcSqlTypesMapToTheirAdoCounterparts) {
  struct Case {
    int sqlType;
    short expected;
  };
  // The last entry is an unknown code: it must pass through both functions and still end in class
  // 0.
  const Case cases[] = {
      {SQL_VARCHAR, 0},   {SQL_WVARCHAR, 0},  {SQL_CHAR, 0},    {SQL_LONGVARCHAR, 3}, {SQL_WLONGVARCHAR, 3},
      {SQL_SMALLINT, 1},  {SQL_INTEGER, 1},   {SQL_BIGINT, 1},  {SQL_REAL, 1},        {SQL_FLOAT, 1},
      {SQL_DOUBLE, 1},    {SQL_DECIMAL, 1},   {SQL_NUMERIC, 1}, {SQL_TYPE_DATE, 2},   {SQL_TYPE_TIMESTAMP, 2},
      {SQL_TYPE_TIME, 2}, {SQL_TIMESTAMP, 2}, {SQL_TINYINT, 0}, {SQL_BIT, 0},         {SQL_LONGVARBINARY, 0},
      {12345, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(db::FieldTypeClass(db::adoTypeOfSqlType(c.sqlType)), c.expected) << c.sqlType;
}

}  // namespace
