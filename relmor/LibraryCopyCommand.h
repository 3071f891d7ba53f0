#pragma once
// The administrator's command that copies a map library into a new one:
//   relmor --copy-map-library <source> <target>
// Each side is a library file (*.gpkg, its attribute database beside it) or "odbc:<schema>", a
// library in that schema of the register's server: the ODBC data source that rud.ini of the program
// folder names. For a server side the user name and the password are read from standard input, one
// line each, never from the command line. The copy itself is LibraryCopy's.

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace relmor {

/// Runs the command when the arguments ask for it and returns the exit code (0 copied, 1 refused,
/// 2 wrong use); std::nullopt when the arguments hold no such command.
std::optional<int> runLibraryCopyCommand(const QStringList& arguments, QTextStream& in, QTextStream& out);

/// True when the arguments ask for the command.
bool isLibraryCopyCommand(int argc, char** argv);

}  // namespace relmor
