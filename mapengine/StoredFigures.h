#pragma once
// Figures of the persistent layers read straight from the library file through SQLite: the simple
// entities whose stored envelope meets a rectangle (the layer's R-tree joined with its table) and
// the figures of a list of entities, one statement each, compiled once and kept from call to call.
// A Read holds one read transaction on the file for the span of a query, so that its statements
// share one lock. Used outside writes only: inside GDAL's transaction the R-tree may lag behind.

#include "mapengine/MapTypes.h"
#include "mapengine/SqliteHandles.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace mapengine {

struct LayerRecord;

class StoredFigures {
 public:
  explicit StoredFigures(sqlite3* db) : mDb(db) {}
  sqlite3* db() const { return mDb; }

  /// Simple entities of a persistent layer whose figure's envelope meets the rectangle, with their
  /// figures; nullopt when the layer cannot be read this way (the caller then asks GDAL).
  std::optional<std::map<qint64, Figure>> inRect(const LayerRecord& layer, const MapRect& rect);
  /// Simple entities of a persistent layer whose R-tree envelope meets the rectangle, with that
  /// envelope (held in single precision, widened so that it holds the figure); nullopt as above.
  std::optional<std::vector<std::pair<qint64, MapRect>>> boxesInRect(const LayerRecord& layer, const MapRect& rect);
  /// The stored figures of the listed entities of a layer (unknown ones left out); nullopt as above.
  std::optional<std::map<qint64, Figure>> byOid(const LayerRecord& layer, const std::vector<qint64>& oids);
  /// Every simple entity of a persistent layer that has a figure, in ascending OID order, handed to
  /// visit one at a time (the figure is valid during the call only): one pass over the layer's
  /// table, without its R-tree. false when the layer cannot be read this way or a read fails; the
  /// caller then drops what it was handed.
  bool forEach(const LayerRecord& layer, const std::function<void(qint64 oid, const Figure& figure)>& visit);
  /// Drops the statements of a layer (the layer is gone).
  void forget(qint64 layerId) { mLayers.erase(layerId); }

  /// One read transaction for the span of a query; nothing when a transaction is open already.
  class Read {
   public:
    explicit Read(StoredFigures* figures);
    ~Read();
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

   private:
    StoredFigures* mFigures = nullptr;
  };

 private:
  struct Statements {
    SqliteStatementPtr window;
    SqliteStatementPtr boxes;
    SqliteStatementPtr members;
    SqliteStatementPtr all;
    bool failed = false;
  };
  Statements* statementsOf(const LayerRecord& layer);
  sqlite3_stmt* kept(SqliteStatementPtr& slot, const char* sql);

  sqlite3* mDb;
  std::map<qint64, Statements> mLayers;
  SqliteStatementPtr mBegin;
  SqliteStatementPtr mCommit;
};

}  // namespace mapengine
