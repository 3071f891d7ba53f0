#pragma once
// The map window of the program: loaded hidden on first use, kept until the exit.

struct AppState;

/// Installs on the state the loader of the map window (AppState::loadMapWindow), its closer, and the
/// map context's map-window provider. A window that cannot open its compound map shows
/// "CompoundMap open failure!" and ends the program.
void installMapWindow(AppState& state);
