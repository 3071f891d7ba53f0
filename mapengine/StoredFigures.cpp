#include "mapengine/StoredFigures.h"

#include "mapengine/GpkgBlob.h"
#include "mapengine/LibraryState.h"

namespace mapengine {

namespace {

QByteArray quoted(const QString& name) {
  QByteArray text = name.toUtf8();
  text.replace('"', "\"\"");
  return '"' + text + '"';
}

SqliteStatementPtr compile(sqlite3* db, const QByteArray& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return SqliteStatementPtr(statement);
}

/// Steps a bound statement of (OID, geometry) rows into figures; false when a step fails.
bool readFigures(sqlite3_stmt* statement, std::map<qint64, Figure>& out) {
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
    out.emplace(sqlite3_column_int64(statement, 0), GpkgBlob::toFigure(blob, sqlite3_column_bytes(statement, 1)));
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

void bindRect(sqlite3_stmt* statement, const MapRect& rect) {
  sqlite3_bind_double(statement, 1, rect.minX);
  sqlite3_bind_double(statement, 2, rect.minY);
  sqlite3_bind_double(statement, 3, rect.maxX);
  sqlite3_bind_double(statement, 4, rect.maxY);
}

}  // namespace

StoredFigures::Statements* StoredFigures::statementsOf(const LayerRecord& layer) {
  if (layer.storage != LayerStorage::Persistent) return nullptr;
  auto [it, made] = mLayers.try_emplace(layer.id);
  Statements& statements = it->second;
  if (made) {
    const QByteArray table = quoted(layer.name);
    const QByteArray rtree = quoted(QStringLiteral("rtree_%1_geom").arg(layer.name));
    statements.window = compile(mDb, "SELECT t.\"OID\", t.\"geom\" FROM " + rtree + " r JOIN " + table +
                                         " t ON t.\"OID\" = r.id WHERE r.minx <= ?3 AND r.maxx >= ?1 AND "
                                         "r.miny <= ?4 AND r.maxy >= ?2");
    statements.boxes = compile(mDb, "SELECT id, minx, maxx, miny, maxy FROM " + rtree +
                                        " WHERE minx <= ?3 AND maxx >= ?1 AND miny <= ?4 AND maxy >= ?2");
    statements.members =
        compile(mDb, "SELECT \"OID\", \"geom\" FROM " + table + " WHERE \"OID\" IN (SELECT value FROM json_each(?1))");
    statements.all =
        compile(mDb, "SELECT \"OID\", \"geom\" FROM " + table + " WHERE \"geom\" IS NOT NULL ORDER BY \"OID\"");
    statements.failed = !statements.window || !statements.boxes || !statements.members || !statements.all;
  }
  return statements.failed ? nullptr : &statements;
}

std::optional<std::map<qint64, Figure>> StoredFigures::inRect(const LayerRecord& layer, const MapRect& rect) {
  Statements* statements = statementsOf(layer);
  if (!statements) return std::nullopt;
  std::map<qint64, Figure> found;
  if (rect.empty) return found;
  sqlite3_stmt* s = statements->window.get();
  bindRect(s, rect);
  if (!readFigures(s, found)) return std::nullopt;
  // The R-tree keeps envelopes widened to single precision: the exact envelope decides.
  std::erase_if(found, [&](const auto& entry) { return !entry.second.bounds().intersects(rect); });
  return found;
}

std::optional<std::vector<std::pair<qint64, MapRect>>> StoredFigures::boxesInRect(const LayerRecord& layer,
                                                                                  const MapRect& rect) {
  Statements* statements = statementsOf(layer);
  if (!statements) return std::nullopt;
  std::vector<std::pair<qint64, MapRect>> found;
  if (rect.empty) return found;
  sqlite3_stmt* s = statements->boxes.get();
  bindRect(s, rect);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    found.emplace_back(sqlite3_column_int64(s, 0),
                       MapRect{sqlite3_column_double(s, 1), sqlite3_column_double(s, 3), sqlite3_column_double(s, 2),
                               sqlite3_column_double(s, 4), false});
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc != SQLITE_DONE) return std::nullopt;
  return found;
}

std::optional<std::map<qint64, Figure>> StoredFigures::byOid(const LayerRecord& layer,
                                                             const std::vector<qint64>& oids) {
  Statements* statements = statementsOf(layer);
  if (!statements) return std::nullopt;
  std::map<qint64, Figure> found;
  if (oids.empty()) return found;
  QByteArray list = "[";
  for (qint64 oid : oids) list += QByteArray::number(oid) + ',';
  list.back() = ']';
  sqlite3_stmt* s = statements->members.get();
  sqlite3_bind_text(s, 1, list.constData(), int(list.size()), SQLITE_STATIC);
  if (!readFigures(s, found)) return std::nullopt;
  return found;
}

bool StoredFigures::forEach(const LayerRecord& layer,
                            const std::function<void(qint64 oid, const Figure& figure)>& visit) {
  Statements* statements = statementsOf(layer);
  if (!statements) return false;
  sqlite3_stmt* s = statements->all.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
    const Figure figure = GpkgBlob::toFigure(blob, sqlite3_column_bytes(s, 1));
    if (!figure.isEmpty()) visit(sqlite3_column_int64(s, 0), figure);
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE;
}

sqlite3_stmt* StoredFigures::kept(SqliteStatementPtr& slot, const char* sql) {
  if (!slot) slot = compile(mDb, sql);
  return slot.get();
}

StoredFigures::Read::Read(StoredFigures* figures) {
  if (!figures || !sqlite3_get_autocommit(figures->mDb)) return;
  sqlite3_stmt* begin = figures->kept(figures->mBegin, "BEGIN");
  if (!begin) return;
  const int rc = sqlite3_step(begin);
  sqlite3_reset(begin);
  if (rc == SQLITE_DONE) mFigures = figures;
}

StoredFigures::Read::~Read() {
  if (!mFigures) return;
  sqlite3_stmt* commit = mFigures->kept(mFigures->mCommit, "COMMIT");
  const int rc = commit ? sqlite3_step(commit) : SQLITE_ERROR;
  if (commit) sqlite3_reset(commit);
  // A read transaction left open would block GDAL's next write.
  if (rc != SQLITE_DONE && !sqlite3_get_autocommit(mFigures->mDb))
    sqlite3_exec(mFigures->mDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace mapengine
