#pragma once
// Where a map library lives, as rud.ini's GDSN names it: the path of a library file, or a store's own
// form for a library kept elsewhere ("odbc:<schema>": a schema of the register's server database),
// with the connection a library kept in the register's database is reached through. Which store a
// location names is told by the one place that knows the kinds of store (LibraryStores.h).

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace mapengine {

struct LibraryLocation {
  QString text;  // as the GDSN writes it (a store's own form in that store's spelling)
  /// The register's connection: a library kept in the register's database is read and written
  /// through it (it must outlive the library); nullptr without one.
  db::Connection* connection = nullptr;

  /// The location a GDSN names, reached through connection; nullopt when it is of a store's own form
  /// with a name that store does not take ("odbc:" with a schema that is no plain name). Read by the
  /// kinds of store (LibraryStores.cpp).
  static std::optional<LibraryLocation> parse(const QString& gdsn, db::Connection* connection = nullptr);
};

}  // namespace mapengine
