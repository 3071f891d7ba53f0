#pragma once
// The administrator's command for the password of a database file:
//   relmor --set-password <file>     asks for the current password (when the file has one) and the
//                                    new one on standard input, one line each, and sets it
//   relmor --clear-password <file>   asks for the current password and removes it
// Passwords are read from standard input only, never from the command line.

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace relmor {

/// Runs the command when the arguments ask for it and returns the exit code; std::nullopt when the
/// arguments hold no password command.
std::optional<int> runPasswordCommand(const QStringList& arguments, QTextStream& in, QTextStream& out);

}  // namespace relmor
