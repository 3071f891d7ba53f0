#include "mapengine/AttachedAttributes.h"

#include "mapengine/AttributeDatabase.h"
#include "mapengine/LibraryStore.h"

#include <QFileInfo>
#include <functional>
#include <optional>

namespace mapengine::Attached {

namespace {

constexpr const char* kSchema = "mrr_attr";

// Notes why a statement failed, where the caller asks.
bool done(const LibraryStore::Failure& failure, QString* error) {
  if (failure && error) *error = *failure;
  return !failure;
}

}  // namespace

sqlite3* handle(const LibraryState& state) {
  return state.sqlite();
}

bool isAttached(const LibraryState& state) {
  return state.store && state.store->attributesAttached(state);
}

bool attach(LibraryState& state) {
  if (isAttached(state)) return true;
  const QString path = AttributeDatabase::pathFor(state.path);
  if (!QFileInfo(path).isFile()) {
    state.lastError = QStringLiteral("找不到图形属性库: %1").arg(path);
    return false;
  }
  QString error;
  if (!execute(state, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(QLatin1String(kSchema)), {path}, &error)) {
    state.lastError = error;
    return false;
  }
  return true;
}

QString table(const QString& name) {
  return QLatin1String(kSchema) + QLatin1Char('.') + AttributeDatabase::quoteIdentifier(name);
}

bool execute(const LibraryState& state, const QString& sql, const QVariantList& values, QString* error) {
  return done(state.store->executeAttributes(state, sql, values), error);
}

std::optional<QList<QStringList>> texts(const LibraryState& state, const QString& sql, const QVariantList& values,
                                        QString* error) {
  QList<QStringList> rows;
  const bool ok =
      done(state.store->eachAttributeRow(state, sql, values, [&](const QStringList& row) { rows << row; }), error);
  return ok ? std::optional(rows) : std::nullopt;
}

std::optional<QList<qint64>> integers(const LibraryState& state, const QString& sql, const QVariantList& values,
                                      QString* error) {
  QList<qint64> out;
  const bool ok = done(state.store->eachAttributeRow(
                           state, sql, values, [&](const QStringList& row) { out << qint64(row.value(0).toDouble()); }),
                       error);
  return ok ? std::optional(out) : std::nullopt;
}

QString journalTable() {
  return QStringLiteral("mapengine_journal");
}

bool ensureJournal(const LibraryState& state, QString* error) {
  return execute(state,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "label TEXT NOT NULL, cases TEXT NOT NULL)")
                     .arg(journalTable()),
                 {}, error);
}

}  // namespace mapengine::Attached
