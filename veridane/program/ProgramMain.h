#pragma once
// Veridane as a process: the application object, the session, the start-up (login included) and the
// event loop. The main window goes before the session and the session before the application object,
// so that the register closes while Qt's modules are there.

namespace veridane::program {

/// The whole program; the process's exit status.
int runProgram(int argc, char** argv);

}  // namespace veridane::program
