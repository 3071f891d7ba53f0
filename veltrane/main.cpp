// Veltrane, the main registration program.
#include "veltrane/shell/ProgramMain.h"

int main(int argc, char** argv) {
  return veltrane::runProgram(argc, argv);
}
