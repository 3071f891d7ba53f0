/*
 * Makes or opens one SQLite file and creates, inspects and drops its tables over a single
 * connection. open must succeed first: until then mDb is null, look-ups give false or an empty
 * list, and changes fail. Changes run through execute, whose result is empty on success and holds
 * a message on failure; begin, commit and rollback let a caller group them.
 */
#include "mapengine/AttributeDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace mapengine {

QString AttributeDatabase::pathFor(const QString& libraryPath) {
  const QFileInfo info(libraryPath);
  // Only the last suffix is replaced: "a.b.map" gives "a.b.MDB".
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".MDB"));
}

MapOutcome AttributeDatabase::open(const QString& path, bool create) {
  // The earlier connection goes first, so a failed open leaves the object closed, not on the old
  // file.
  close();
  const bool exists = QFileInfo::exists(path);
  if (create && exists) return MapError::AlreadyExists;
  if (!create && !exists) return MapError::FileMissing;
  sqlite3* raw = nullptr;
  // Without the create flag SQLite refuses a missing file, so one deleted since the check above is
  // not made anew.
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
  // SQLite can hand back a handle even when opening fails, so it gets its owner before rc is
  // tested, and stays alive while its message is read.
  SqlitePtr db(raw);
  if (rc != SQLITE_OK)
    return {rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? MapError::FileLocked : MapError::NotALibrary,
            QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))};
  // Set before the first read, so that the schema check too waits up to 2000 ms for another
  // connection's lock.
  sqlite3_busy_timeout(db.get(), 2000);
  // Reading the schema tells an SQLite file from anything else.
  const int check = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (check != SQLITE_OK)
    return {check == SQLITE_BUSY ? MapError::FileLocked : MapError::NotALibrary,
            QString::fromUtf8(sqlite3_errmsg(db.get()))};
  mDb = std::move(db);
  return MapError::None;
}

bool AttributeDatabase::hasTable(const QString& name) const {
  if (!mDb) return false;
  sqlite3_stmt* raw = nullptr;
  // The comparison heeds case, while SQLite's own table names do not: a name differing only in the
  // case of ASCII letters gives false here.
  if (sqlite3_prepare_v2(mDb.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &raw,
                         nullptr) != SQLITE_OK)
    return false;
  SqliteStatementPtr statement(raw);
  const QByteArray utf8 = name.toUtf8();
  sqlite3_bind_text(statement.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  return sqlite3_step(statement.get()) == SQLITE_ROW;
}

QStringList AttributeDatabase::columns(const QString& table) const {
  QStringList names;
  if (!mDb || !hasTable(table)) return names;
  sqlite3_stmt* raw = nullptr;
  // Preparing the statement is enough to learn the column names; it is never stepped, so no row is
  // read.
  const QByteArray sql = ("SELECT * FROM " + quoteIdentifier(table) + " LIMIT 0").toUtf8();
  if (sqlite3_prepare_v2(mDb.get(), sql.constData(), -1, &raw, nullptr) != SQLITE_OK) return names;
  SqliteStatementPtr statement(raw);
  for (int i = 0; i < sqlite3_column_count(statement.get()); ++i)
    names.append(QString::fromUtf8(sqlite3_column_name(statement.get(), i)));
  return names;
}

QString AttributeDatabase::layerTableColumns() {
  return QStringLiteral("\"OID\" INTEGER, \"申请序号\" VARCHAR(50)");
}

QString AttributeDatabase::districtTableColumns() {
  return QStringLiteral("\"OID\" INTEGER, \"geo_code\" INTEGER, \"NAME\" VARCHAR(100)");
}

QString AttributeDatabase::overlapTable() {
  return QStringLiteral("重叠信息");
}

QString AttributeDatabase::overlapTableColumns() {
  return QStringLiteral("\"OID\" INTEGER, \"区域坐标\" TEXT, \"类别\" VARCHAR(50), \"数据来源\" VARCHAR(50)");
}

MapOutcome AttributeDatabase::createLayerTable(const QString& name) {
  return createTable(name, layerTableColumns());
}

MapOutcome AttributeDatabase::createDistrictTable(const QString& name) {
  return createTable(name, districtTableColumns());
}

MapOutcome AttributeDatabase::createOverlapTable() {
  return createTable(overlapTable(), overlapTableColumns());
}

MapOutcome AttributeDatabase::dropTable(const QString& name) {
  if (!mDb) return MapError::NotOpen;
  if (std::optional<QString> failure = execute("DROP TABLE IF EXISTS " + quoteIdentifier(name)))
    return {MapError::StorageFailed, *failure};
  return MapError::None;
}

// The name is quoted but columns goes into the SQL as it stands, so it must be ready column
// definitions. Trimming serves only the test for a blank name; the table keeps the name as given.
MapOutcome AttributeDatabase::createTable(const QString& name, const QString& columns) {
  if (!mDb) return MapError::NotOpen;
  if (name.trimmed().isEmpty()) return MapError::InvalidName;
  if (hasTable(name)) return MapError::AlreadyExists;
  if (std::optional<QString> failure = execute("CREATE TABLE " + quoteIdentifier(name) + " (" + columns + ")"))
    return {MapError::StorageFailed, *failure};
  return MapError::None;
}

bool AttributeDatabase::begin() {
  // IMMEDIATE takes the write lock now, so a busy file shows here and not at the first change.
  // SQLite refuses a BEGIN inside an open transaction, which gives false.
  return !execute(QStringLiteral("BEGIN IMMEDIATE"));
}

bool AttributeDatabase::commit() {
  return !execute(QStringLiteral("COMMIT"));
}

void AttributeDatabase::rollback() {
  execute(QStringLiteral("ROLLBACK"));
}

std::optional<QString> AttributeDatabase::execute(const QString& sql) {
  // An empty string is still a value, so a closed database counts as a failure without a message.
  if (!mDb) return QString();
  char* message = nullptr;
  const int rc = sqlite3_exec(mDb.get(), sql.toUtf8().constData(), nullptr, nullptr, &message);
  std::optional<QString> failure;
  if (rc != SQLITE_OK) failure = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return failure;
}

QString AttributeDatabase::quoteIdentifier(const QString& name) {
  QString quoted = name;
  // A name a"b becomes "a""b", which SQLite reads as one identifier.
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace mapengine
