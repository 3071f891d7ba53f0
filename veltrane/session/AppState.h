#pragma once
// The global state of Veltrane, in three parts: the Session that the login fills and the screens
// only read, the MapSession of the map library, and the WindowState that the open windows hand to
// one another. The g... names stay members of the part that owns them and are reached through the
// AppState as before; a form that needs only one part takes that part. The program makes one at
// start-up, after its application object, and drops it before that object goes, so that the register
// and the map library are closed while Qt's modules are still there; tests make their own and pass it
// to the forms they build.

#include "veltrane/session/MapSession.h"
#include "veltrane/session/RemoteLink.h"
#include "veltrane/session/Session.h"
#include "veltrane/session/WindowState.h"

#include <functional>
#include <memory>

namespace session {

/// What the shell keeps for the session beside the state (the print desk), of a type only the shell
/// knows; it goes with the state.
struct ShellParts {
  virtual ~ShellParts() = default;
};

struct AppState : Session, MapSession, WindowState {
  AppState();
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  Session& session() { return *this; }
  const Session& session() const { return *this; }
  MapSession& mapSession() { return *this; }
  WindowState& windowState() { return *this; }

  /// The remote link: its connection, state, tables and dial-up handle.
  RemoteLink remote;

  /// The shell's own parts; made by the shell on first use.
  std::unique_ptr<ShellParts> shellParts;

  /// Closes the map library, the attribute database and the main connection, and drops the map
  /// window (the exit path).
  void closeAll();
};

}  // namespace session
