#pragma once
// The copy of a whole map library into a new one, between a library file and a schema of the
// register's server, either way: every persistent layer with its entities (compound entities with
// their members), the templates, the compound maps with their layer configurations and every row
// of every attribute table.
//
// The engine gives copied entities new OIDs; the OIDs in the attribute tables bound to a layer (its
// key fields) and in the compound maps' annotations are rewritten to them. A bound row whose OID
// names no entity of its layer gets Null (counted as orphanRows), so that it cannot come to name a
// copied entity it never belonged to. Other tables (重叠信息, the notes of the last overlap check)
// are copied as they stand.
//
// Whole or nothing, as the target's store makes a library (MapLibrary::madeThroughWorkFile): a target
// made through a work file (a file) must not exist; it is built under a work name beside it and
// renamed into place last (a copy killed on its way leaves them, and the next copy into that folder
// removes them). A target made in one transaction of its connection (a server) is made, or filled
// where an empty library is there (no figure, no attribute row: an office's library as its set-up
// script made it), in that one transaction. Any other target is refused before anything is written.
// Any failure, and a final count per layer and per table that differs from the source's, leaves the
// target as it was (no file, no schema, or the empty library).

#include "common/core/db/Connection.h"
#include "mapengine/LibraryLocation.h"

#include <QString>
#include <functional>

namespace relmor {

/// One side of a copy: where its library lies (with the connection of a library kept in a database).
struct LibraryEnd {
  mapengine::LibraryLocation where;

  /// The side as the messages name it: the path, or "odbc:<schema>".
  QString text() const { return where.text; }
};

class LibraryCopy {
 public:
  /// The steps a test may fail (the fault hook is asked after each).
  enum class Step { TargetMade, LayersCopied, MapsCopied, TablesCopied, BeforeCheck };
  using FaultHook = std::function<bool(Step)>;
  /// Told what the copy does, one line at a time.
  using Progress = std::function<void(const QString&)>;

  struct Totals {
    int layers = 0;
    qint64 entities = 0;
    int maps = 0;
    int tables = 0;
    qint64 rows = 0;
    qint64 orphanRows = 0;
  };

  void setProgress(Progress progress) { mProgress = std::move(progress); }
  void setFaultHook(FaultHook hook) { mFault = std::move(hook); }

  /// Copies source into target. An empty text on success; otherwise why the copy was refused, and
  /// nothing of the target is left.
  QString copy(const LibraryEnd& source, const LibraryEnd& target);
  /// What the last successful copy carried.
  const Totals& totals() const { return mTotals; }
  /// Where a file target is built until it is complete (beside it, for the tests' fault hook):
  /// "<name>~copy<pid>.<suffix>", its attribute database "<name>~copy<pid>.MDB".
  static QString workPath(const QString& target);
  /// The work files of the copies into target by name (the library, its attribute database, SQLite's
  /// journals and the run's lock beside them), each given to its copy's work library; a copy into a
  /// file removes those of earlier copies no longer running before it begins.
  static QString workFileRun(const QString& target, const QString& fileName);

 private:
  struct Run;
  void tell(const QString& line) const;
  Progress mProgress;
  FaultHook mFault;
  Totals mTotals;
};

}  // namespace relmor
