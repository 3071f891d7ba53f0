#pragma once
// A full disk for SQLite, in tests: a file system layer that lets a number of writes through and then
// refuses every write as a full disk does (SQLITE_FULL), until it is disarmed. Installed as the
// process's default, so that every SQLite connection opened afterwards (the register file, the map
// library, its attribute database) meets it.

namespace diskfull {

/// Installs the layer as the default (once per process); writes pass until arm() is called.
bool install();
/// The next `writes` writes pass, every later one fails.
void arm(int writes);
/// Every write passes again (space was freed).
void disarm();
/// True when a write was refused since the last arm().
bool refused();

}  // namespace diskfull
