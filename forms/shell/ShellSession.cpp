#include "forms/shell/ShellSession.h"

#include <cstdlib>

ShellSession::ShellSession() {
  endProgram = [] { std::exit(0); };
}
