#pragma once
// The columns of a table as the query windows see them: name, ADO data-type number and defined size.
// A column of the declared schema takes its type from the schema, so a register reads the same on a
// database file and on a server; any other column (a server table outside the schema) takes the type
// the driver reports.

#include <QString>
#include <vector>

namespace db {

class Connection;

struct ColumnInfo {
  QString name;
  int adoType = 0;      // ado:: numbers (FieldTypeClass.h)
  int definedSize = 0;  // characters of a text column; bytes of the others (Long 4, Date 8, Memo 2^30)
};

/// The columns of a table in their stored order; empty when the table does not exist.
std::vector<ColumnInfo> columnInfos(Connection& connection, const QString& table);

/// True for the ADO date types 7, 133, 134 and 135.
bool isDateType(int adoType);
/// True for the ADO text types 129, 130 and 200 to 203.
bool isTextType(int adoType);

}  // namespace db
