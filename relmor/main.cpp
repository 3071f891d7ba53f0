// RELMOR, the database maintenance tool.
#include "relmor/ProgramMain.h"

int main(int argc, char** argv) {
  return relmor::runProgram(argc, argv);
}
