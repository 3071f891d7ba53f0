#pragma once
// A full disk for SQLite, in tests: a file system layer that lets a number of writes through and then
// refuses every write as a full disk does (SQLITE_FULL), until it is disarmed; and a folder the
// process has no right to write in (the files there cannot be opened, as the system says for a folder
// of another user). Installed as the process's default, so that every SQLite connection opened
// afterwards (the register file, the map library, its attribute database, a copy of a server
// library) meets it.

namespace diskfull {

/// Installs the layer as the default (once per process); writes pass until arm() is called.
bool install();
/// What happens after the first refused write: the disk stays full, or space is freed at once (the
/// refused write is the only one).
enum class Space { StaysFull, FreedAfterRefusal };

/// The next `writes` writes pass, the one after fails, and so does every later one while the disk
/// stays full.
void arm(int writes, Space space = Space::StaysFull);
/// Every write passes again (space was freed).
void disarm();
/// True when a write was refused since the last arm().
bool refused();

/// From now on no file in folder (a path, without a trailing separator) can be opened, as the system
/// refuses a folder the user may not write in; an empty folder lifts it.
void refuseFolder(const char* folder);

}  // namespace diskfull
