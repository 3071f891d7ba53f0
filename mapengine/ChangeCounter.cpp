#include "mapengine/ChangeCounter.h"

#include "mapengine/FileChanges.h"
#include "mapengine/ServerLibrary.h"
#include "mapengine/ServerMirror.h"
#include "mapengine/SqliteHandles.h"

namespace mapengine::ChangeCounter {

namespace {

// The file's data version as its connection sees it: moves with every commit of another connection.
std::optional<qint64> dataVersion(sqlite3* db) {
  const SqliteStatementPtr read = db ? prepareSqlite(db, "PRAGMA main.data_version") : nullptr;
  if (!read || sqlite3_step(read.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(read.get(), 0);
}

QString fileError(const LibraryState& state) {
  sqlite3* db = state.sqlite();
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

}  // namespace

std::optional<bool> moved(LibraryState& state) {
  if (state.server) {
    const std::optional<qint64> counter = ServerLibrary::changeCount(state);
    if (!counter) return std::nullopt;
    return *counter != state.seenCount;
  }
  const std::optional<qint64> version = dataVersion(state.sqlite());
  if (!version) {
    state.lastError = fileError(state);
    return std::nullopt;
  }
  return *version != state.dataVersion;
}

void noteLooked(LibraryState& state) {
  if (!state.server) state.dataVersion = dataVersion(state.sqlite()).value_or(-1);
}

std::optional<Head> head(LibraryState& state) {
  if (state.server) return ServerLibrary::changeHead(state);
  std::optional<Head> read = FileChanges::head(state.sqlite());
  if (!read) state.lastError = fileError(state);
  return read;
}

std::optional<std::vector<Changed>> since(LibraryState& state, qint64 count) {
  if (state.server) return ServerLibrary::changedEntities(state, count);
  std::optional<std::vector<Changed>> read = FileChanges::since(state.sqlite(), count);
  if (!read) state.lastError = fileError(state);
  return read;
}

bool prepare(LibraryState& state) {
  if (state.server || state.changeListReady) return true;
  state.changeListReady = FileChanges::prepare(state.sqlite());
  if (!state.changeListReady) state.lastError = fileError(state);
  return state.changeListReady;
}

bool note(LibraryState& state, qint64 oid) {
  if (state.server) return true;
  if (FileChanges::note(state.sqlite(), oid)) return true;
  state.lastError = fileError(state);
  return false;
}

std::optional<qint64> raise(LibraryState& state) {
  if (state.server) return ServerLibrary::raiseChangeCount(state);
  const std::optional<qint64> counter = FileChanges::raise(state.sqlite(), ServerMirror::keptStamps());
  if (!counter) state.lastError = fileError(state);
  return counter;
}

}  // namespace mapengine::ChangeCounter
