#pragma once
// Ordinary concurrency must not fail a save: a write that another writer got in the way of (a file
// locked beyond the busy timeout, a serialization failure or deadlock on a server) is run again
// from its start, a bounded number of times, before its failure is shown.

#include "common/core/db/Connection.h"

#include <functional>

namespace db {

/// Runs a whole write (it begins and ends its own transaction) and runs it again while it fails on a
/// conflict (Connection::isConflict), at most `attempts` times in all, with a short pause between.
/// Inside an outer transaction of the connection a conflict is not retried here: the outer write
/// must start again as a whole. Returns the last attempt's result.
DbResult retryOnConflict(Connection& connection, const std::function<DbResult()>& write, int attempts = 10);

}  // namespace db
