/*
 * Answers figure and envelope queries on persistent layers with SQLite statements that are
 * compiled at a layer's first use and kept under its id. A query that reaches the file gets them
 * from statementsOf, which gives none once the file is marked damaged, and stepsEnded judges the
 * last step's result. A Read opens the transaction and calls lookAtVersion; while such a look
 * holds, envelopes and figures are also kept in memory, and the next look drops them if the file
 * moved. Passes over a whole layer go through forEachBlob, which can also check row order and row
 * count.
 */
#include "mapengine/StoredFigures.h"

#include "mapengine/GpkgBlob.h"
#include "mapengine/LibraryRecords.h"
#include "mapengine/LocalProjection.h"

namespace mapengine {

namespace {

// The numbers match ?1 to ?4 in the window and boxes statements: minimum x and y first, then
// maximum x and y. Both compare with <= and >=, so envelopes that only touch the rectangle's edge
// count as meeting it.
void bindRect(sqlite3_stmt* statement, const MapRect& rect) {
  sqlite3_bind_double(statement, 1, rect.minX);
  sqlite3_bind_double(statement, 2, rect.minY);
  sqlite3_bind_double(statement, 3, rect.maxX);
  sqlite3_bind_double(statement, 4, rect.maxY);
}

// Queries at one state of the file before its envelopes are laid on a grid: a file that other
// programs change often is asked through its R-tree, without reading it whole each time.
constexpr int kQueriesBeforeGrid = 3;

/// Steps a statement of (id, minx, maxx, miny, maxy) rows into out; the last step's result (SQLITE_DONE
/// when every step succeeded).
int readBoxes(sqlite3_stmt* s, std::vector<std::pair<qint64, MapRect>>& out) {
  int rc;
  // The rows hold minx, maxx, miny, maxy, but the rectangle takes both minima first, hence columns
  // 1, 3, 2, 4: a row (7, 10, 20, 30, 40) gives entity 7 the values 10, 30, 20, 40.
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    out.emplace_back(sqlite3_column_int64(s, 0),
                     MapRect{sqlite3_column_double(s, 1), sqlite3_column_double(s, 3), sqlite3_column_double(s, 2),
                             sqlite3_column_double(s, 4), false});
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc;
}

}  // namespace

StoredFigures::Statements* StoredFigures::statementsOf(const LayerRecord& layer) {
  if (layer.storage != LayerStorage::Persistent || mDamaged) return nullptr;
  // The entry is made before anything is compiled, so a refusal is remembered too: failed stays
  // set and later calls return nullptr without compiling again, until forget drops the layer.
  auto [it, made] = mLayers.try_emplace(layer.id);
  Statements& statements = it->second;
  if (made) {
    // The R-tree's name is put together first and quoted as a whole, so a quote mark in the layer
    // name is doubled once: a"b becomes "rtree_a""b_geom".
    const QByteArray table = quotedSqliteName(layer.name);
    const QByteArray rtree = quotedSqliteName(QStringLiteral("rtree_%1_geom").arg(layer.name));
    // With checks a pass over the layer counts every row, those without figure too.
    statements.window = prepareSqlite(mDb, "SELECT t.\"OID\", t.\"geom\" FROM " + rtree + " r JOIN " + table +
                                               " t ON t.\"OID\" = r.id WHERE r.minx <= ?3 AND r.maxx >= ?1 AND "
                                               "r.miny <= ?4 AND r.maxy >= ?2");
    statements.boxes = prepareSqlite(mDb, "SELECT id, minx, maxx, miny, maxy FROM " + rtree +
                                              " WHERE minx <= ?3 AND maxx >= ?1 AND miny <= ?4 AND maxy >= ?2");
    statements.everyBox = prepareSqlite(mDb, "SELECT id, minx, maxx, miny, maxy FROM " + rtree);
    // json_each turns one bound text into the list of OIDs, so a single compiled statement serves
    // lists of different lengths.
    statements.members = prepareSqlite(
        mDb, "SELECT t.\"OID\", t.\"geom\" FROM " + table + " t WHERE t.\"OID\" IN (SELECT value FROM json_each(?1))");
    // The order by OID is what forEachBlob's order check and the ascending order promised by
    // forEach rest on.
    statements.all =
        prepareSqlite(mDb, "SELECT t.\"OID\", t.\"geom\" FROM " + table + " t" +
                               (mChecks.active() ? "" : " WHERE t.\"geom\" IS NOT NULL") + " ORDER BY t.\"OID\"");
    statements.failed =
        !statements.window || !statements.boxes || !statements.everyBox || !statements.members || !statements.all;
    if (statements.failed && sqliteFileDamaged(sqlite3_errcode(mDb)))
      noteDamaged(QString::fromUtf8(sqlite3_errmsg(mDb)));
  }
  return statements.failed || mDamaged ? nullptr : &statements;
}

// The flag is set before the owner is told, so a callback that asks this reader again already
// finds it damaged, and only the first reason is reported.
void StoredFigures::noteDamaged(const QString& why) {
  if (mDamaged) return;
  mDamaged = true;
  if (mChecks.damaged) mChecks.damaged(why);
}

// Only SQLITE_DONE is success. The text is made from the code itself, not from the connection's
// last error, so callers may reset their statement before they come here.
bool StoredFigures::stepsEnded(int rc) {
  if (rc == SQLITE_DONE) return true;
  if (sqliteFileDamaged(rc)) noteDamaged(QString::fromUtf8(sqlite3_errstr(rc)));
  return false;
}

// Each blob is decoded before the next step, which ends the life of SQLite's pointer. When a step
// fails, out still holds the rows read so far, and the callers discard it.
bool StoredFigures::readFigures(sqlite3_stmt* statement, std::map<qint64, Figure>& out) {
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
    out.emplace(sqlite3_column_int64(statement, 0), GpkgBlob::toFigure(blob, sqlite3_column_bytes(statement, 1)));
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return stepsEnded(rc);
}

qint64 StoredFigures::notedRows(const LayerRecord& layer) {
  if (mChecks.countSql.isEmpty()) return -1;
  if (!mCount) mCount = prepareSqlite(mDb, mChecks.countSql);
  if (!mCount) {
    if (sqliteFileDamaged(sqlite3_errcode(mDb))) noteDamaged(QString::fromUtf8(sqlite3_errmsg(mDb)));
    return -1;
  }
  const QByteArray name = layer.name.toUtf8();
  // The statement outlives name and its binding is not cleared after the step, so SQLite has to
  // take its own copy of the text.
  sqlite3_bind_text(mCount.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(mCount.get());
  // A NULL count would read as 0 through sqlite3_column_int64; the type check makes it -1, the
  // same as when no row is found.
  const qint64 rows = rc == SQLITE_ROW && sqlite3_column_type(mCount.get(), 0) == SQLITE_INTEGER
                          ? sqlite3_column_int64(mCount.get(), 0)
                          : -1;
  if (rc != SQLITE_ROW) stepsEnded(rc);
  sqlite3_reset(mCount.get());
  return rows;
}

std::optional<std::map<qint64, Figure>> StoredFigures::inRect(const LayerRecord& layer, const MapRect& rect) {
  Statements* statements = statementsOf(layer);
  if (!statements) return std::nullopt;
  std::map<qint64, Figure> found;
  // An empty rectangle is a valid question with an empty answer; nullopt is kept for a layer that
  // cannot be read.
  if (rect.empty) return found;
  sqlite3_stmt* s = statements->window.get();
  bindRect(s, rect);
  if (!readFigures(s, found)) return std::nullopt;
  // The R-tree keeps envelopes widened to single precision: the exact envelope decides.
  std::erase_if(found, [&](const auto& entry) { return !entry.second.bounds().intersects(rect); });
  return found;
}

// The grid is set only after the whole R-tree was read. On failure it stays unset, so boxesInRect
// goes on to ask the R-tree, and its next counted query tries the grid again.
bool StoredFigures::makeGrid(Statements& statements) {
  std::vector<std::pair<qint64, MapRect>> every;
  if (!stepsEnded(readBoxes(statements.everyBox.get(), every))) return false;
  statements.kept.grid.emplace(std::move(every));
  return true;
}

const std::vector<std::pair<qint64, MapRect>>* StoredFigures::boxesInRect(const LayerRecord& layer,
                                                                          const MapRect& rect) {
  Statements* statements = statementsOf(layer);
  if (!statements) return nullptr;
  mBoxes.clear();
  mNotes.clear();
  if (rect.empty) return &mBoxes;
  Kept& kept = statements->kept;
  // Queries 1 to 3 go to the R-tree; the fourth raises the count to 4, builds the grid and is
  // answered from it. Outside a Read that looked at the version nothing is counted or taken from
  // the grid, since the file may have changed.
  if (mLookedReads > 0 && !kept.grid && ++kept.queries > kQueriesBeforeGrid) makeGrid(*statements);
  if (mLookedReads > 0 && kept.grid) {
    // The notes start blank again when the layer's entities changed, or when a new grid has
    // another number of envelopes, because they are addressed by the grid's index.
    if (kept.notedAt != layer.changes || kept.notes.size() != kept.grid->size()) {
      kept.notes.assign(kept.grid->size(), EntityNote{});
      kept.notedAt = layer.changes;
    }
    mIndices.clear();
    kept.grid->collect(rect, mIndices);
    for (uint32_t index : mIndices) {
      // Box and note are added as a pair, so position i in mBoxes and in mNotes speaks of the same
      // entity.
      mBoxes.push_back(kept.grid->entry(index));
      mNotes.push_back(&kept.notes[index]);
    }
    return &mBoxes;
  }
  sqlite3_stmt* s = statements->boxes.get();
  bindRect(s, rect);
  return stepsEnded(readBoxes(s, mBoxes)) ? &mBoxes : nullptr;
}

bool StoredFigures::keepFigures(const LayerRecord& layer, const std::vector<qint64>& oids) {
  Statements* statements = mLookedReads > 0 ? statementsOf(layer) : nullptr;
  if (!statements) return false;
  std::unordered_map<qint64, KeptFigure>& figures = statements->kept.figures;
  std::vector<qint64> missing;
  for (qint64 oid : oids)
    if (!figures.count(oid)) missing.push_back(oid);
  if (missing.empty()) return true;
  std::optional<std::map<qint64, Figure>> read = byOid(layer, missing);
  if (!read) return false;
  // OIDs the table does not have leave no entry, so they are asked for again next time and
  // keptFigure gives nullptr for them.
  for (auto& [oid, figure] : *read) figures.emplace(oid, KeptFigure{std::move(figure), {}});
  return true;
}

const Figure* StoredFigures::keptFigure(const LayerRecord& layer, qint64 oid) const {
  const auto statements = mLayers.find(layer.id);
  if (statements == mLayers.end()) return nullptr;
  const auto found = statements->second.kept.figures.find(oid);
  return found == statements->second.kept.figures.end() ? nullptr : &found->second.degrees;
}

const Figure* StoredFigures::keptInMetres(const LayerRecord& layer, qint64 oid, const LocalProjection& plane) {
  const auto statements = mLayers.find(layer.id);
  if (statements == mLayers.end()) return nullptr;
  const auto found = statements->second.kept.figures.find(oid);
  if (found == statements->second.kept.figures.end()) return nullptr;
  // Meridians are compared exactly. A hit does not move a form, so with four kept, a fifth
  // meridian drops the oldest made even if it was used just before.
  std::vector<std::pair<double, Figure>>& forms = found->second.inMetres;
  for (const auto& [meridian, form] : forms)
    if (meridian == plane.meridian()) return &form;
  // Bounded per figure: the form made first goes.
  if (forms.size() >= kPlanesPerFigure) forms.erase(forms.begin());
  forms.emplace_back(plane.meridian(), plane.toMetres(found->second.degrees));
  return &forms.back().second;
}

std::optional<std::map<qint64, Figure>> StoredFigures::byOid(const LayerRecord& layer,
                                                             const std::vector<qint64>& oids) {
  Statements* statements = statementsOf(layer);
  if (!statements) return std::nullopt;
  std::map<qint64, Figure> found;
  if (oids.empty()) return found;
  // Each OID adds a comma and the last comma is overwritten: 5 and 9 give "[5,9," and then
  // "[5,9]". An empty list must return earlier, or its opening bracket would be overwritten.
  QByteArray list = "[";
  for (qint64 oid : oids) list += QByteArray::number(oid) + ',';
  list.back() = ']';
  sqlite3_stmt* s = statements->members.get();
  // SQLITE_STATIC makes no copy; list stays alive until readFigures has cleared the bindings.
  sqlite3_bind_text(s, 1, list.constData(), int(list.size()), SQLITE_STATIC);
  if (!readFigures(s, found)) return std::nullopt;
  return found;
}

bool StoredFigures::forEachBlob(const LayerRecord& layer,
                                const std::function<void(qint64 oid, const unsigned char* blob, int size)>& visit) {
  Statements* statements = statementsOf(layer);
  if (!statements) return false;
  // Inside the Read's transaction: the number noted and the rows are of one state of the file.
  const qint64 noted = notedRows(layer);
  if (mChecks.active() && noted < 0) {
    noteDamaged(QStringLiteral("图层%1的图形数未记录").arg(layer.name));
    return false;
  }
  sqlite3_stmt* s = statements->all.get();
  int rc;
  qint64 rows = 0;
  qint64 last = 0;
  bool trusted = true;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const qint64 oid = sqlite3_column_int64(s, 0);
    // The first row passes whatever its OID, as last holds no real one yet. After that OIDs must
    // rise: 3, 7, 7 stops at the third row, which is not visited.
    if (mChecks.active() && rows > 0 && oid <= last) {
      noteDamaged(QStringLiteral("图层%1的图形次序错乱").arg(layer.name));
      trusted = false;
      break;
    }
    last = oid;
    ++rows;
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
    // The blob lasts only until the next step. visit must not start another pass over the same
    // layer, as both would step the same statement.
    visit(oid, blob, sqlite3_column_bytes(s, 1));
  }
  sqlite3_reset(s);
  // After a break rc is still SQLITE_ROW, so trusted is tested first.
  if (!trusted || !stepsEnded(rc)) return false;
  // A pass can end normally and still lack rows: 4 stepped against 5 noted counts as damage.
  if (mChecks.active() && rows != noted) {
    noteDamaged(QStringLiteral("图层%1有%2个图形，记录为%3个").arg(layer.name).arg(rows).arg(noted));
    return false;
  }
  return true;
}

bool StoredFigures::forEach(const LayerRecord& layer,
                            const std::function<void(qint64 oid, const Figure& figure)>& visit) {
  Figure figure;  // one for every row: its lists are not made anew for each
  return forEachBlob(layer, [&](qint64 oid, const unsigned char* blob, int size) {
    GpkgBlob::toFigure(blob, size, figure);
    // With checks on, rows without a figure are counted in the pass but stop here.
    if (!figure.isEmpty()) visit(oid, figure);
  });
}

bool StoredFigures::forEachFlat(const LayerRecord& layer,
                                const std::function<void(qint64 oid, const FlatFigure& figure)>& visit) {
  FlatFigure figure;
  return forEachBlob(layer, [&](qint64 oid, const unsigned char* blob, int size) {
    GpkgBlob::toFlatFigure(blob, size, figure);
    if (!figure.isEmpty()) visit(oid, figure);
  });
}

// A refused statement leaves the slot empty, so the next call tries to compile it again.
sqlite3_stmt* StoredFigures::kept(SqliteStatementPtr& slot, const char* sql) {
  if (!slot) slot = prepareSqlite(mDb, sql);
  return slot.get();
}

bool StoredFigures::lookAtVersion() {
  sqlite3_stmt* s = kept(mDataVersion, "PRAGMA main.data_version");
  const int rc = s ? sqlite3_step(s) : SQLITE_ERROR;
  const qint64 version = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  if (s) sqlite3_reset(s);
  // Only inside a transaction does the version read hold for the reads after it.
  const std::pair<qint64, qint64> now{version, sqlite3_total_changes64(mDb)};
  const bool held = version >= 0 && !sqlite3_get_autocommit(mDb);
  if (held && now == mSeen) return true;
  for (auto& [id, statements] : mLayers) statements.kept = Kept{};
  // A version that does not hold is stored as -1, which no held version equals, so the next look
  // drops what is kept. If (7, 120) was seen and this connection then changes two rows, (7, 122)
  // differs and has the same effect.
  mSeen = held ? now : std::pair<qint64, qint64>{-1, -1};
  return held;
}

StoredFigures::Read::Read(StoredFigures* figures) {
  if (!figures) return;
  mReader = figures;
  ++figures->mReads;
  if (sqlite3_get_autocommit(figures->mDb)) {
    sqlite3_stmt* begin = figures->kept(figures->mBegin, "BEGIN");
    if (!begin) return;
    const int rc = sqlite3_step(begin);
    sqlite3_reset(begin);
    if (rc != SQLITE_DONE) return;
    // Set before the look at the version, so the destructor ends the transaction even when that
    // look fails.
    mFigures = figures;
  }
  if (figures->lookAtVersion()) {
    mLooked = figures;
    ++figures->mLookedReads;
  }
}

StoredFigures::Read::~Read() {
  if (mReader) --mReader->mReads;
  if (mLooked) --mLooked->mLookedReads;
  // A Read that found a transaction already open leaves ending it to whoever began it.
  if (!mFigures) return;
  sqlite3_stmt* commit = mFigures->kept(mFigures->mCommit, "COMMIT");
  const int rc = commit ? sqlite3_step(commit) : SQLITE_ERROR;
  if (commit) sqlite3_reset(commit);
  // A read transaction left open would block GDAL's next write.
  if (rc != SQLITE_DONE && !sqlite3_get_autocommit(mFigures->mDb))
    sqlite3_exec(mFigures->mDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace mapengine
