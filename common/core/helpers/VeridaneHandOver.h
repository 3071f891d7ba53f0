#pragma once
// How Veltrane hands the logged-in user to the verification tool Veridane, which it starts from its
// menu, and how the tool reads it. Header only, so that the tool can use the same definitions.
//
// Started by Veltrane, the tool gets:
//   - the arguments  --program-dir <Veltrane's program folder>  --login-handed-over
//   - in its own environment (set for that child process only, never in Veltrane's environment or
//     on a command line that other local users can read) the variables
//       VERIDANE_LOGIN_USER      the user name (upper case, as Veltrane logged in)
//       VERIDANE_LOGIN_PASSWORD  the password as typed
//     Both are always set, an empty value standing for an empty name or password.
//   The tool takes them with takeFromEnvironment(), which removes them from its environment at once
//   so that no process it starts inherits them, and logs in from rud.ini without its login dialog.
//
// Started by hand, the tool keeps its command line: the user name, a blank and the password (the
// text before the first blank is the user name, the rest the password), the word pxn527 in either
// place standing for an empty value; CheckToolArgs() reads it.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace VeridaneHandOver {

inline constexpr char kUserVariable[] = "VERIDANE_LOGIN_USER";
inline constexpr char kPasswordVariable[] = "VERIDANE_LOGIN_PASSWORD";
inline constexpr char kHandedOverOption[] = "--login-handed-over";
inline constexpr char kEmptyWord[] = "pxn527";

struct Credentials {
  QString user;
  QString password;
};

/// The tool's side: the handed-over credentials, removed from the process environment; nullopt when
/// the process was not given them.
inline std::optional<Credentials> takeFromEnvironment() {
  if (!qEnvironmentVariableIsSet(kUserVariable) || !qEnvironmentVariableIsSet(kPasswordVariable)) return std::nullopt;
  Credentials credentials{qEnvironmentVariable(kUserVariable), qEnvironmentVariable(kPasswordVariable)};
  qunsetenv(kUserVariable);
  qunsetenv(kPasswordVariable);
  return credentials;
}

/// What a command line typed by hand holds.
enum class ToolArgsKind {
  None,     // no arguments: the tool shows its login dialog
  Valid,    // a user name and a password
  Invalid,  // a single word (no blank): the tool refuses to start
};

struct ToolArgs {
  ToolArgsKind kind = ToolArgsKind::None;
  Credentials credentials;
};

/// CheckToolArgs: the tool's command line (the arguments after the program, the program folder
/// option already taken out, joined by blanks) trimmed of blanks; the user name is the text before
/// the first blank, the password everything after it (further blanks belong to the password). The
/// word pxn527 in either place (exact, case-sensitive) stands for an empty value.
inline ToolArgs CheckToolArgs(const QStringList& arguments) {
  const QString line = arguments.mid(1).join(u' ').trimmed();
  if (line.isEmpty()) return {};
  const qsizetype blank = line.indexOf(u' ');
  if (blank < 0) return {ToolArgsKind::Invalid, {}};
  Credentials credentials{line.left(blank), line.mid(blank + 1)};
  const QString empty = QString::fromLatin1(kEmptyWord);
  if (credentials.user == empty) credentials.user.clear();
  if (credentials.password == empty) credentials.password.clear();
  return {ToolArgsKind::Valid, credentials};
}

}  // namespace VeridaneHandOver
