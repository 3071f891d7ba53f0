#include "mapengine/AttachedAttributes.h"

#include "mapengine/AttributeDatabase.h"
#include "mapengine/LibraryStore.h"

#include <QFileInfo>
#include <functional>

namespace mapengine::Attached {

namespace {

constexpr const char* kSchema = "mrr_attr";

// The rows a query handed to collect, or the store's reason when it failed.
template <class Rows>
db::ReadResult<Rows> rowsOf(const LibraryState& state, const QString& sql, const QVariantList& values,
                            const std::function<void(Rows&, const QStringList&)>& collect) {
  Rows rows;
  if (const LibraryStore::Failure failure =
          state.store->eachAttributeRow(state, sql, values, [&](const QStringList& row) { collect(rows, row); }))
    return db::DbResult::failure(*failure);
  return rows;
}

}  // namespace

sqlite3* handle(const LibraryState& state) {
  return state.sqlite();
}

bool isAttached(const LibraryState& state) {
  return state.store && state.store->attributesAttached(state);
}

LibraryStore::Failure attach(LibraryState& state) {
  if (isAttached(state)) return std::nullopt;
  const QString path = AttributeDatabase::pathFor(state.path);
  if (!QFileInfo(path).isFile()) return QStringLiteral("找不到图形属性库: %1").arg(path);
  return execute(state, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(QLatin1String(kSchema)), {path});
}

QString table(const QString& name) {
  return QLatin1String(kSchema) + QLatin1Char('.') + AttributeDatabase::quoteIdentifier(name);
}

LibraryStore::Failure execute(const LibraryState& state, const QString& sql, const QVariantList& values) {
  return state.store->executeAttributes(state, sql, values);
}

db::ReadResult<QList<QStringList>> texts(const LibraryState& state, const QString& sql, const QVariantList& values) {
  return rowsOf<QList<QStringList>>(state, sql, values,
                                    [](QList<QStringList>& rows, const QStringList& row) { rows << row; });
}

db::ReadResult<QList<qint64>> integers(const LibraryState& state, const QString& sql, const QVariantList& values) {
  return rowsOf<QList<qint64>>(
      state, sql, values, [](QList<qint64>& rows, const QStringList& row) { rows << qint64(row.value(0).toDouble()); });
}

QString journalTable() {
  return QStringLiteral("mapengine_journal");
}

LibraryStore::Failure ensureJournal(const LibraryState& state) {
  return execute(state,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "label TEXT NOT NULL, cases TEXT NOT NULL)")
                     .arg(journalTable()),
                 {});
}

}  // namespace mapengine::Attached
