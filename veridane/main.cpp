// Veridane, the verification and clean-up tool.
#include "veridane/program/ProgramMain.h"

int main(int argc, char** argv) {
  return veridane::program::runProgram(argc, argv);
}
