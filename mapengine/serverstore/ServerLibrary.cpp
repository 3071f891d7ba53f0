#include "mapengine/serverstore/ServerLibrary.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/LibraryLocation.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/serverstore/ServerDataset.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerMirror.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

namespace mapengine::ServerLibrary {

namespace {

const QLatin1String kCounterKey("change_count");

QString literalOf(const OGRFeature& feature, int index) {
  if (!feature.IsFieldSetAndNotNull(index)) return QStringLiteral("null");
  switch (feature.GetFieldDefnRef(index)->GetType()) {
    case OFTInteger:
    case OFTInteger64:
      return QString::number(feature.GetFieldAsInteger64(index));
    case OFTReal:
      return QString::number(feature.GetFieldAsDouble(index), 'g', 17);
    default:
      return db::quote(QString::fromUtf8(feature.GetFieldAsString(index)));
  }
}

// The table of the server library that stands for a table of the file, with its columns.
QString createTableSql(const QString& schema, const QString& table, OGRLayer& source, bool features) {
  QStringList columns{db::quoteName(QString::fromUtf8(source.GetFIDColumn())) + QStringLiteral(" bigint primary key")};
  if (features) columns << QStringLiteral("geom geometry");
  OGRFeatureDefn* defn = source.GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    columns << db::quoteName(QString::fromUtf8(defn->GetFieldDefn(i)->GetNameRef())) + QLatin1Char(' ') +
                   ServerNames::columnType(defn->GetFieldDefn(i)->GetType());
  return QStringLiteral("create table %1 (%2)").arg(ServerNames::qualified(schema, table), columns.join(u", "));
}

// The rows of a catalogue table of the file as inserts.
QStringList rowInserts(const QString& schema, const QString& table, OGRLayer& source) {
  QStringList statements;
  OGRFeatureDefn* defn = source.GetLayerDefn();
  QStringList names{db::quoteName(QString::fromUtf8(source.GetFIDColumn()))};
  for (int i = 0; i < defn->GetFieldCount(); ++i)
    names << db::quoteName(QString::fromUtf8(defn->GetFieldDefn(i)->GetNameRef()));
  source.ResetReading();
  while (OgrFeaturePtr row{source.GetNextFeature()}) {
    QStringList values{QString::number(row->GetFID())};
    for (int i = 0; i < defn->GetFieldCount(); ++i) values << literalOf(*row, i);
    statements << QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(ServerNames::qualified(schema, table), names.join(u", "), values.join(u", "));
  }
  return statements;
}

QStringList attributeTables(const QString& schema) {
  QStringList statements;
  const auto create = [&](const QString& table, const QString& columns) {
    statements << QStringLiteral("create table %1 (%2)")
                      .arg(ServerNames::qualified(schema, serverAttributeName(table)),
                           ServerNames::foldAttributeNames(columns));
  };
  create(AttributeDatabase::overlapTable(), AttributeDatabase::overlapTableColumns());
  for (const QString& name : EmptyLibrary::registrationLayers()) create(name, AttributeDatabase::layerTableColumns());
  for (const QString& name : EmptyLibrary::districtLayers()) create(name, AttributeDatabase::districtTableColumns());
  return statements;
}

// The statements of the schema as the empty file library holds it (one definition of its contents).
QStringList fromEmptyFile(const QString& schema, GDALDataset& file) {
  QStringList tables;
  QStringList rows;
  for (const QString& table : ServerNames::catalogueTables()) {
    OGRLayer* source = file.GetLayerByName(table.toUtf8().constData());
    if (!source) return {};
    tables << createTableSql(schema, table, *source, false);
    rows << rowInserts(schema, table, *source);
  }
  tables << QStringLiteral("create index on %1 (layer_id)").arg(ServerNames::qualified(schema, "mapengine_entities"));
  tables << ServerMirror::stampSetupSql(schema);
  OGRLayer* layers = file.GetLayerByName("mapengine_layers");
  layers->ResetReading();
  while (OgrFeaturePtr layer{layers->GetNextFeature()}) {
    const QString name = QString::fromUtf8(layer->GetFieldAsString("name"));
    OGRLayer* source = file.GetLayerByName(layer->GetFieldAsString("name"));
    if (!source) return {};
    const QString table = ServerNames::featureTable(name);
    tables << createTableSql(schema, table, *source, true);
    tables << spatialIndexSql(schema, table);
    tables << ServerMirror::stampSql(schema, table);
  }
  // The entity index is stamped as the figures are: a clerk catches up with the entities changed since
  // the count it last saw (the counter's row comes with the file's library rows).
  tables << ServerMirror::stampSql(schema, QStringLiteral("mapengine_entities"), QStringLiteral("id"));
  return tables + attributeTables(schema) + functionSql(schema) + rows;
}

}  // namespace

QStringList creationSql(const QString& schema) {
  if (!LibraryLocation::isPlainSchemaName(schema)) return {};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("library.gpkg"));
  if (!dir.isValid() || MapLibrary::createEmpty(path) != MapError::None) return {};
  registerGdalDrivers();
  GdalErrorScope quiet;
  const char* const drivers[] = {"GPKG", nullptr};
  GdalDatasetPtr file(
      GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
  if (!file) return {};
  const QStringList body = fromEmptyFile(schema, *file);
  if (body.isEmpty()) return {};
  return QStringList{QStringLiteral("create extension if not exists postgis"),
                     QStringLiteral("create schema if not exists %1").arg(db::quoteName(schema))} +
         body;
}

db::ReadResult<MapError> create(db::Connection& server, const QString& schema) {
  if (!LibraryLocation::isPlainSchemaName(schema)) return MapError::InvalidName;
  const db::ScalarResult exists = server.scalar(
      QStringLiteral("select count(*) from information_schema.tables where table_schema = ? and table_name = ?"),
      {schema, QStringLiteral("mapengine_library")});
  if (exists.ok() && exists.value().toLongLong() > 0) return MapError::AlreadyExists;
  const QStringList statements = creationSql(schema);
  db::DbResult r = statements.isEmpty() ? db::DbResult::failure(QStringLiteral("空图库无法生成")) : db::DbResult();
  db::Transaction transaction(server);
  if (r) r = transaction.startResult();
  for (const QString& sql : statements)
    if (r) r = server.execute(sql);
  if (r) r = transaction.commit();
  if (r) return MapError::None;
  return r;
}

std::optional<qint64> changeCount(LibraryState& state) {
  if (!state.server) return std::nullopt;
  const db::ScalarResult count =
      state.server->scalar(QStringLiteral("select value from %1 where key = ?")
                               .arg(ServerNames::qualified(state.schema, "mapengine_library")),
                           {kCounterKey});
  if (!count.ok() || count.value().isNull()) {
    state.lastError = count.ok() ? QStringLiteral("图库没有变更计数") : count.error().message;
    return std::nullopt;
  }
  return count.value().toLongLong();
}

std::optional<ChangeCounter::Head> changeHead(LibraryState& state) {
  const QString library = ServerNames::qualified(state.schema, QStringLiteral("mapengine_library"));
  const db::QueryResult read =
      state.server->query(QStringLiteral("select (select value from %1 where key = ?), (select value from %1 where "
                                         "key = ?), to_regclass(?) is not null")
                              .arg(library),
                          {kCounterKey, ServerMirror::deletionsNoteKey(),
                           ServerNames::qualified(state.schema, QStringLiteral("mapengine_entities_changed"))});
  if (!read || read.isEmpty() || read.at(0).value(0).isNull()) {
    state.lastError = read ? QStringLiteral("图库没有变更计数") : read.error().message;
    return std::nullopt;
  }
  ChangeCounter::Head head;
  head.counter = read.at(0).value(0).toLongLong();
  head.listedFrom = read.at(0).value(1).toLongLong();
  head.listed = read.at(0).value(2).toBool();
  return head;
}

std::optional<std::vector<ChangeCounter::Changed>> changedEntities(LibraryState& state, qint64 count) {
  // Rows stamped above count stand now; listed deletions of the others are gone.
  std::map<qint64, std::optional<EntityRecord>> changed;
  const db::DbResult read = state.server->forEachRow(
      QStringLiteral("select id, layer_id, type, compound, parent, ordinal, 1 from %1 where %2 > ? union all "
                     "select oid, 0, 0, 0, 0, 0, 0 from %3 where layer_table = ? and stamp > ?")
          .arg(ServerNames::qualified(state.schema, QStringLiteral("mapengine_entities")),
               db::quoteName(ServerMirror::stampColumn()),
               ServerNames::qualified(state.schema, QStringLiteral("mapengine_deleted"))),
      {count, QStringLiteral("mapengine_entities"), count}, [&](const db::Record& row) {
        const qint64 oid = row.value(0).toLongLong();
        if (row.value(6).toInt() == 0) {
          changed.try_emplace(oid);
          return true;
        }
        EntityRecord entity;
        entity.layerId = row.value(1).toLongLong();
        entity.type = EntityType(row.value(2).toInt());
        entity.compound = row.value(3).toInt() != 0;
        entity.parent = row.value(4).toLongLong();
        entity.ordinal = row.value(5).toInt();
        changed[oid] = entity;
        return true;
      });
  if (!read) {
    state.lastError = read.message;
    return std::nullopt;
  }
  std::vector<ChangeCounter::Changed> list;
  list.reserve(changed.size());
  for (auto& [oid, row] : changed) list.push_back({oid, std::move(row)});
  return list;
}

std::optional<qint64> raiseChangeCount(LibraryState& state) {
  const db::ScalarResult count = state.server->scalar(
      QStringLiteral("update %1 set value = cast(cast(value as bigint) + 1 as text) where key = ? returning value")
          .arg(ServerNames::qualified(state.schema, "mapengine_library")),
      {kCounterKey});
  if (!count.ok() || count.value().isNull()) {
    state.lastError = count.error().message;
    return std::nullopt;
  }
  const qint64 counter = count.value().toLongLong();
  // Under the lock, in the write's transaction: now and then the oldest listed deletions go.
  if (const db::DbResult pruned = ServerMirror::pruneDeleted(*state.server, state.schema, counter); !pruned) {
    state.lastError = pruned.message;
    return std::nullopt;
  }
  return counter;
}

WriteLock lockForWrite(LibraryState& state) {
  // The server queues the writers: the lock is waited for there, bounded as the register's locks are
  // (lock_timeout, for the rest of this transaction).
  db::DbResult r =
      state.server->execute(QStringLiteral("set local lock_timeout = %1").arg(std::max(1, state.busyTimeoutMs)));
  if (r)
    r = state.server->execute(QStringLiteral("select pg_advisory_xact_lock(hashtext(?))"),
                              {QStringLiteral("mapengine.") + state.schema});
  if (r) return {true, false};
  // SQLSTATE 55P03: the wait ran out while another clerk wrote.
  static const QRegularExpression timedOut(QStringLiteral("55P03|lock timeout"),
                                           QRegularExpression::CaseInsensitiveOption);
  const bool busy = !r.connectionLost && r.message.contains(timedOut);
  state.lastError = busy ? QStringLiteral("图库正由其他程序写入") : r.message;
  return {false, busy};
}

namespace {

// What the unit's statements name in SQLite's own terms, in the server's: an index's name takes no
// schema (the index goes with its table), and the attribute database's list of tables is the
// schema's.
QString serverTerms(const QString& schema, QString sql) {
  // SQLite's form: CREATE INDEX mrr_attr."name" ON "table" (...).
  static const QRegularExpression index(
      QStringLiteral(
          "(create\\s+(?:unique\\s+)?index\\s+(?:if\\s+not\\s+exists\\s+)?)mrr_attr\\.(\"(?:[^\"]|\"\")*\"|\\w+)"
          "(\\s+on\\s+)(?!mrr_attr\\.)"),
      QRegularExpression::CaseInsensitiveOption);
  sql.replace(index, QStringLiteral("\\1\\2\\3") + db::quoteName(schema) + QLatin1Char('.'));
  static const QRegularExpression tableList(QStringLiteral("mrr_attr\\.(sqlite_master|\"sqlite_master\")"),
                                            QRegularExpression::CaseInsensitiveOption);
  sql.replace(tableList, QStringLiteral("(select table_name as name, 'table' as type from information_schema.tables "
                                        "where table_schema = %1) as sqlite_master")
                             .arg(db::quote(schema)));
  return sql;
}

}  // namespace

QString attributeSql(const QString& schema, const QString& text, const QVariantList& values, QVariantList* bound) {
  const QString sql = serverTerms(schema, ServerNames::foldAttributeNames(text));
  QString out;
  out.reserve(sql.size());
  const QString attached = QStringLiteral("mrr_attr.");
  int plain = 0;
  bool inText = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == u'\'') inText = !inText;
    if (!inText && sql.mid(i, attached.size()).compare(attached, Qt::CaseInsensitive) == 0) {
      out += db::quoteName(schema) + QLatin1Char('.');
      i += attached.size() - 1;
      continue;
    }
    if (inText || c != u'?') {
      out += c;
      continue;
    }
    qsizetype end = i + 1;
    while (end < sql.size() && sql[end].isDigit()) ++end;
    const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : ++plain;
    *bound << values.value(number - 1);
    out += QLatin1Char('?');
    i = end - 1;
  }
  return out;
}

}  // namespace mapengine::ServerLibrary
