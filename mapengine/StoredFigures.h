#pragma once
// Figures of the persistent layers read straight from the library file through SQLite: the simple
// entities whose stored envelope meets a rectangle (the layer's R-tree joined with its table) and
// the figures of a list of entities, one statement each, compiled once and kept from call to call.
// A Read holds one read transaction on the file for the span of a query, so that its statements
// share one lock. Used outside writes only: inside GDAL's transaction the R-tree may lag behind.
//
// Within a Read the reader keeps what it read of a layer between queries: the R-tree's envelopes
// (on a grid in memory, once a few queries came at one state of the file) and the figures read, in
// degrees and on the local planes the distances were measured on. Each Read first looks at the
// file's data version (what other connections committed) and this connection's count of changed
// rows (what this program wrote); when either moved, everything kept is dropped and read afresh.
//
// Given checks (a copy of a server library, FigureChecks.h), a pass over a layer is checked against
// the layer's number of rows and its key order, and every step against SQLite's word of a damaged file
// (a page that fails its sum among them); once the file fails one of them the reader answers nothing
// more from it (every call as when the layer cannot be read this way) and the checks' owner is told.

#include "mapengine/EnvelopeGrid.h"
#include "mapengine/FigureChecks.h"
#include "mapengine/MapTypes.h"
#include "mapengine/SqliteHandles.h"

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mapengine {

struct LayerRecord;
class LocalProjection;

class StoredFigures {
 public:
  explicit StoredFigures(sqlite3* db, FigureChecks checks = {}) : mDb(db), mChecks(std::move(checks)) {}
  sqlite3* db() const { return mDb; }
  /// True once the file failed a check: nothing more is read from it.
  bool damaged() const { return mDamaged; }

  /// Simple entities of a persistent layer whose figure's envelope meets the rectangle, with their
  /// figures; nullopt when the layer cannot be read this way (the caller then asks GDAL).
  std::optional<std::map<qint64, Figure>> inRect(const LayerRecord& layer, const MapRect& rect);
  /// Simple entities of a persistent layer whose R-tree envelope meets the rectangle, with that
  /// envelope (held in single precision, widened so that it holds the figure), in no set order; the
  /// list lives until the next call. nullptr as above.
  const std::vector<std::pair<qint64, MapRect>>* boxesInRect(const LayerRecord& layer, const MapRect& rect);
  /// What the engine's entity index says of an entity whose envelope is kept: noted by the caller
  /// the first time a query meets it, and kept with the envelope while the layer's entities stay as
  /// they were (its count of changes) and the file as it was.
  struct EntityNote {
    bool noted = false;
    bool known = false;                  // the entity and its top-level entity are in the index
    qint64 top = 0;                      // the top-level entity
    EntityType type = EntityType::None;  // of the top-level entity
    bool compound = false;
    int members = 1;
  };
  /// One note per box that boxesInRect gave last when they came from the kept envelopes; empty when
  /// they came from the R-tree.
  const std::vector<EntityNote*>& notesOfBoxes() const { return mNotes; }
  /// Within a Read that looked at the file: reads the stored figures of the listed entities that
  /// are not kept yet (in one statement) and keeps them until the file changes. false outside such
  /// a Read or when the read fails; the caller then reads them with byOid.
  bool keepFigures(const LayerRecord& layer, const std::vector<qint64>& oids);
  /// A figure kept by keepFigures; nullptr when the layer's table has no such entity.
  const Figure* keptFigure(const LayerRecord& layer, qint64 oid) const;
  /// A kept figure in metres on the plane (plane.toMetres of it), kept with the figure from the first
  /// time it is asked for until the file changes (the forms on the latest kPlanesPerFigure planes);
  /// valid until the next call; nullptr as above.
  const Figure* keptInMetres(const LayerRecord& layer, qint64 oid, const LocalProjection& plane);
  /// The planes whose forms keptInMetres keeps per figure: a 5 km query's figures lie on two or three
  /// of the 0.1-degree meridians of the queries about them.
  static constexpr size_t kPlanesPerFigure = 4;
  /// The stored figures of the listed entities of a layer (unknown ones left out); nullopt as above.
  std::optional<std::map<qint64, Figure>> byOid(const LayerRecord& layer, const std::vector<qint64>& oids);
  /// Every simple entity of a persistent layer that has a figure, in ascending OID order, handed to
  /// visit one at a time (the figure is valid during the call only): one pass over the layer's
  /// table, without its R-tree. false when the layer cannot be read this way or a read fails; the
  /// caller then drops what it was handed.
  bool forEach(const LayerRecord& layer, const std::function<void(qint64 oid, const Figure& figure)>& visit);
  /// The same, each figure flattened (no polygons built).
  bool forEachFlat(const LayerRecord& layer, const std::function<void(qint64 oid, const FlatFigure& figure)>& visit);
  /// Drops the statements of a layer (the layer is gone).
  void forget(qint64 layerId) { mLayers.erase(layerId); }
  /// True while a Read of this reader is under way.
  bool reading() const { return mReads > 0; }

  /// One read transaction for the span of a query (nothing begun when a transaction is open
  /// already), in which the reader looks whether the file changed since what it keeps was read.
  class Read {
   public:
    explicit Read(StoredFigures* figures);
    ~Read();
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

   private:
    StoredFigures* mFigures = nullptr;  // when this Read began the transaction
    StoredFigures* mLooked = nullptr;   // when this Read looked at the file's version
    StoredFigures* mReader = nullptr;   // the reader whose Reads this one counts in
  };

 private:
  /// A figure as read (degrees) and in metres on the planes it was measured on (by the plane's
  /// meridian, the latest last).
  struct KeptFigure {
    Figure degrees;
    std::vector<std::pair<double, Figure>> inMetres;
  };
  /// What is kept of a layer between queries at one state of the file.
  struct Kept {
    std::optional<EnvelopeGrid> grid;
    std::vector<EntityNote> notes;  // by the grid's index
    quint64 notedAt = 0;            // the layer's count of changes when the notes began
    int queries = 0;                // asked of the R-tree since the file changed
    std::unordered_map<qint64, KeptFigure> figures;
  };
  struct Statements {
    SqliteStatementPtr window;
    SqliteStatementPtr boxes;
    SqliteStatementPtr everyBox;
    SqliteStatementPtr members;
    SqliteStatementPtr all;
    bool failed = false;
    Kept kept;
  };
  Statements* statementsOf(const LayerRecord& layer);
  /// Steps a statement of (OID, blob) rows into figures; false when a step fails.
  bool readFigures(sqlite3_stmt* statement, std::map<qint64, Figure>& out);
  /// After a statement's last step: false, and the file taken as damaged, when SQLite said so.
  bool stepsEnded(int rc);
  /// The file is not trusted any more (why); its owner is told once.
  void noteDamaged(const QString& why);
  /// The number of rows the file notes for the layer; -1 when it notes none.
  qint64 notedRows(const LayerRecord& layer);
  /// The pass of forEach over the layer's rows, each row's stored blob as SQLite holds it.
  bool forEachBlob(const LayerRecord& layer,
                   const std::function<void(qint64 oid, const unsigned char* blob, int size)>& visit);
  sqlite3_stmt* kept(SqliteStatementPtr& slot, const char* sql);
  /// Looks at the file's version inside the read transaction; drops what is kept when it moved.
  bool lookAtVersion();
  /// The layer's envelopes on a grid, made from the whole R-tree; false when the read fails.
  bool makeGrid(Statements& statements);

  sqlite3* mDb;
  FigureChecks mChecks;
  bool mDamaged = false;
  SqliteStatementPtr mCount;
  std::map<qint64, Statements> mLayers;
  SqliteStatementPtr mBegin;
  SqliteStatementPtr mCommit;
  SqliteStatementPtr mDataVersion;
  std::pair<qint64, qint64> mSeen{-1, -1};  // the data version and this connection's changed rows
  int mLookedReads = 0;                     // Reads under way that looked at the version
  int mReads = 0;                           // Reads under way
  std::vector<std::pair<qint64, MapRect>> mBoxes;
  std::vector<EntityNote*> mNotes;
  std::vector<uint32_t> mIndices;
};

}  // namespace mapengine
