#pragma once
// Veltrane as a process: the commands without a window (the administrator's password, a document
// printed to PDF), or the application object, the session's state, the start-up and the event loop.
// The main window and the state go before the application object, in that order, so that the screens
// close on a live state and the register and the map library close while Qt's modules are there.

namespace veltrane {

/// The whole program; the process's exit status.
int runProgram(int argc, char** argv);

}  // namespace veltrane
