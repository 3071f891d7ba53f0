#pragma once
// The administrator password that unlocks editing in the glossary editor. It is a setting of the
// program folder (veltrane.ini, section [Dict], key AdminPassword), kept only as a salted PBKDF2
// hash: "pbkdf2-sha256:<iterations>:<salt hex>:<hash hex>". Without the setting the initial
// password applies (its hash is built in, never its text). Passwords compare without regard to
// letter case: the upper-cased text is hashed.
//
// An administrator sets a new password with `veltrane --set-admin-password`, which reads it from
// standard input (never from the command line).

#include <QString>
#include <QTextStream>
#include <optional>

namespace AdminPassword {

/// The settings file of the program folder.
QString settingsPath();

/// True when the typed text, in upper case, is the administrator password.
bool check(const QString& typed);

/// Stores a new password (its hash with a fresh salt). False with *error set when the settings file
/// cannot be written or the password is empty.
bool set(const QString& password, QString* error = nullptr);

/// The command `--set-admin-password`: reads the new password twice from `in` (one line each) and
/// stores it. The exit code; nullopt when the arguments hold no such command.
std::optional<int> runCommand(const QStringList& arguments, QTextStream& in, QTextStream& out);

}  // namespace AdminPassword
