#pragma once
// RELMOR as a process: the password commands without a window, or the application object, the
// tool's window and the event loop; the window (and the databases it holds) goes before the
// application object.

namespace relmor {

/// The whole program; the process's exit status.
int runProgram(int argc, char** argv);

}  // namespace relmor
