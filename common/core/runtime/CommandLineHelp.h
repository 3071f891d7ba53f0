#pragma once
// The answer of every program to --help: how to use its command lines, printed on the console before
// any window or display is needed.

#include <QString>

namespace CommandLineHelp {

/// True when the command line holds --help.
bool requested(int argc, char** argv);

/// Writes the text (UTF-8) and a line end to the standard output; returns the exit code 0.
int print(const QString& text);

/// The option every program takes, as the help texts list it.
QString programDirOption();

}  // namespace CommandLineHelp
