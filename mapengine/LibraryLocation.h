#pragma once
// Where a map library lives: a GeoPackage file, or a schema of the register's own server database.

#include <QString>
#include <optional>

namespace mapengine {

/// Where a library lives, as rud.ini's GDSN names it: a file path, or "odbc:<schema>" for a library in
/// the register's own server database (schema: a plain name, letters, digits, '_', not starting with a digit).
struct LibraryLocation {
  enum class Kind { File, Server };
  Kind kind = Kind::File;
  QString path;                                                      // File
  QString schema;                                                    // Server
  static std::optional<LibraryLocation> parse(const QString& gdsn);  // nullopt: "odbc:" with a bad schema
  QString text() const;                                              // back to the GDSN form

  /// True for a plain schema name: ASCII letters, digits and '_', not starting with a digit, at most
  /// 63 characters (the server's limit for a name).
  static bool isPlainSchemaName(const QString& schema);
};

/// The name of an attribute table or column in a server library: a name of ASCII letters, digits and
/// '_' in lower case, as PostgreSQL folds the program's unquoted names (OID, NAME); others unchanged.
QString serverAttributeName(const QString& name);

}  // namespace mapengine
