/*
 * Installs the default endProgram, which exits with code 0 without destroying stack objects.
 */
#include "forms/shell/ShellSession.h"

#include <cstdlib>

namespace forms {

ShellSession::ShellSession() {
  endProgram = [] { std::exit(0); };
}

}  // namespace forms
