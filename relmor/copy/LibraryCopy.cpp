#include "relmor/copy/LibraryCopy.h"

#include "common/core/db/SqlQuote.h"
#include "common/core/upgrade/WorkFile.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "relmor/copy/AttributeTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace relmor {

namespace {

using mapengine::MapError;
using mapengine::MapLibrary;

// Attribute rows written by one prepared insert.
constexpr size_t kRowsPerInsert = 2000;

QString failed(const QString& what, const QString& name, const QString& detail = {}) {
  QString text = QStringLiteral("%1[%2]复制失败! ").arg(what, name);
  if (!detail.isEmpty()) text += detail;
  return text.trimmed();
}

QString differs(const QString& what, const QString& name, qint64 source, qint64 target) {
  return QStringLiteral("%1[%2]的%3不一致(源图库 %4, 目标图库 %5)! 复制作废。")
      .arg(what, name, what == QStringLiteral("图层") ? QStringLiteral("图元数") : QStringLiteral("记录数"))
      .arg(source)
      .arg(target);
}

/// The tables, views and sequences of a schema ("<kind>:<name>"), and whether it exists.
struct ServerObjects {
  bool read = false;
  bool schemaExists = false;
  QStringList names;
};

/// The layer names a table is bound to, with the key field of each binding, over every layer.
struct TableBinding {
  QString keyField;
  QList<qint64> sourceLayers;
};

}  // namespace

QString LibraryCopy::workPath(const QString& target) {
  const QFileInfo info(target);
  return info.dir().filePath(QStringLiteral("%1~copy%2.%3")
                                 .arg(info.completeBaseName())
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(info.suffix().isEmpty() ? QStringLiteral("gpkg") : info.suffix()));
}

QString LibraryCopy::workFileRun(const QString& target, const QString& fileName) {
  const QFileInfo info(target);
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("gpkg") : info.suffix();
  const QRegularExpression runFile(
      QStringLiteral("^(%1~copy\\d+)\\.(?:%2|MDB)(?:-journal|-wal|-shm|\\.lock(?:\\.rmlock)*)?$")
          .arg(QRegularExpression::escape(info.completeBaseName()), QRegularExpression::escape(suffix)),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = runFile.match(fileName);
  return match.hasMatch() ? match.captured(1) + u'.' + suffix : QString();
}

void LibraryCopy::tell(const QString& line) const {
  if (mProgress) mProgress(line);
}

struct LibraryCopy::Run {
  Run(const LibraryCopy& owner, const LibraryEnd& source, const LibraryEnd& target)
      : owner(owner), source(source), target(target) {
    built = target;
    if (!target.onServer()) built.where.path = workPath(target.where.path);
  }

  const LibraryCopy& owner;
  const LibraryEnd& source;
  const LibraryEnd& target;
  LibraryEnd built;      // where the target is made: a file target's work name
  ServerObjects before;  // what a server target's schema held before the copy
  bool made = false;
  bool intoEmpty = false;  // the target is an empty library on the server, filled in place
  MapLibrary from;
  MapLibrary to;
  AttributeTables fromTables;
  AttributeTables toTables;
  QHash<qint64, qint64> layerIds;             // source layer id → target layer id
  QHash<qint64, mapengine::OidMapping> oids;  // source layer id → old OID → new OID
  QHash<qint64, qint64> templateIds;          // source template id → target template id
  Totals totals;

  bool fault(Step step) const { return owner.mFault && owner.mFault(step); }

  QString checkTarget();
  QString openSource();
  QString makeTarget();
  QString copyLibrary();
  QString copyTemplates();
  QString copyLayer(mapengine::MapLayer& layer);
  QString copyEntityTemplates(mapengine::MapLayer& layer, const mapengine::OidMapping& mapping);
  QString copyMaps();
  QString copyTables();
  QString copyTable(const QString& table, const QHash<QString, TableBinding>& bindings);
  QString check();
  QString finish();
  void removeTarget();

  static mapengine::MapOutcome openLibrary(MapLibrary& library, const LibraryEnd& end, MapLibrary::OpenMode mode);
  static db::DbResult openTables(AttributeTables& tables, const MapLibrary& library, const LibraryEnd& end);
  static bool exists(const LibraryEnd& end);
  static ServerObjects serverObjects(const LibraryEnd& end);
  static QString contentsOf(const LibraryEnd& end);
};

mapengine::MapOutcome LibraryCopy::Run::openLibrary(MapLibrary& library, const LibraryEnd& end,
                                                    MapLibrary::OpenMode mode) {
  return library.open(end.where, end.server, mode);
}

db::DbResult LibraryCopy::Run::openTables(AttributeTables& tables, const MapLibrary& library, const LibraryEnd& end) {
  if (!end.onServer()) return tables.openFile(library.attributeDatabasePath());
  tables.useServer(*end.server, end.where.schema);
  // The library's own tables share the schema with its attribute tables: their names begin with
  // "mapengine_", which the library keeps for itself (no layer may take it).
  tables.isOwnTable = [](const QString& table) {
    return table.startsWith(QLatin1String("mapengine_"), Qt::CaseInsensitive);
  };
  return db::DbResult::success();
}

bool LibraryCopy::Run::exists(const LibraryEnd& end) {
  if (!end.onServer())
    return QFileInfo::exists(end.where.path) || QFileInfo::exists(MapLibrary::attributeDatabasePathFor(end.where.path));
  MapLibrary probe;
  return probe.open(end.where, end.server, MapLibrary::OpenMode::ReadOnly) == MapError::None;
}

ServerObjects LibraryCopy::Run::serverObjects(const LibraryEnd& end) {
  ServerObjects objects;
  const auto schema = end.server->scalar(
      QStringLiteral("select count(*) from information_schema.schemata where schema_name = ?"), {end.where.schema});
  if (!schema.ok()) return objects;
  objects.schemaExists = schema->toLongLong() > 0;
  const db::DbResult read = end.server->forEachRow(
      QStringLiteral("select c.relname, c.relkind from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                     "where n.nspname = ? and c.relkind in ('r', 'v', 'm', 'S')"),
      {end.where.schema}, [&](const db::Record& row) {
        objects.names << row.text(1) + u':' + row.text(0);
        return true;
      });
  objects.read = read.ok;
  return objects;
}

// What a library on the server holds beyond an empty one's contents, in the clerk's words ("" for
// nothing): figures, or rows of an attribute table.
QString LibraryCopy::Run::contentsOf(const LibraryEnd& end) {
  MapLibrary library;
  AttributeTables tables;
  if (openLibrary(library, end, MapLibrary::OpenMode::ReadOnly) != MapError::None || !openTables(tables, library, end))
    return QStringLiteral("无法读取");
  for (int i = 0; i < library.layerCount(); ++i)
    if (const mapengine::MapLayer layer = library.layerAt(i); layer.allEntityCount() > 0)
      return QStringLiteral("图层[%1]已有图元").arg(layer.name());
  const auto names = tables.tables();
  if (!names.ok()) return QStringLiteral("无法读取");
  for (const QString& table : *names) {
    const auto rows = tables.rowCount(table);
    if (!rows.ok()) return QStringLiteral("无法读取");
    if (*rows > 0) return QStringLiteral("属性表[%1]已有记录").arg(table);
  }
  return {};
}

QString LibraryCopy::Run::checkTarget() {
  if (target.onServer() && !mapengine::LibraryLocation::isPlainSchemaName(target.where.schema))
    return QStringLiteral("目标图库%1的模式名无效! 复制未进行。").arg(target.text());
  if (!target.onServer() && (exists(target) || exists(built)))
    return QStringLiteral("目标图库%1已存在! 复制未进行。").arg(target.text());
  if (target.onServer()) {
    before = serverObjects(target);
    if (!before.read) return QStringLiteral("目标图库%1所在的服务器读取失败! 复制未进行。").arg(target.text());
    // A library made empty on the server (the office's, by its set-up script) is filled in place.
    if (exists(target)) {
      if (const QString held = contentsOf(target); !held.isEmpty())
        return QStringLiteral("目标图库%1已存在且不是空图库(%2)! 复制未进行。").arg(target.text(), held);
      intoEmpty = true;
    }
  }
  return {};
}

QString LibraryCopy::Run::openSource() {
  if (const mapengine::MapOutcome opened = openLibrary(from, source, MapLibrary::OpenMode::ReadOnly); !opened.ok())
    return QStringLiteral("源图库%1打开失败! %2").arg(source.text(), opened.message).trimmed();
  if (const db::DbResult r = openTables(fromTables, from, source); !r)
    return QStringLiteral("源图库%1的属性数据库打开失败! %2").arg(source.text(), r.message).trimmed();
  return {};
}

QString LibraryCopy::Run::makeTarget() {
  const db::ReadResult<MapError> made = intoEmpty ? MapError::None
                                        : target.onServer()
                                            ? MapLibrary::createEmptyOnServer(*target.server, target.where.schema)
                                            : MapLibrary::createEmpty(built.where.path);
  if (!made.ok() || *made != MapError::None)
    return QStringLiteral("目标图库%1建立失败! %2").arg(target.text(), made.error().message).trimmed();
  this->made = true;
  if (const mapengine::MapOutcome opened = openLibrary(to, built, MapLibrary::OpenMode::ReadWrite); !opened.ok())
    return QStringLiteral("目标图库%1打开失败! %2").arg(target.text(), opened.message).trimmed();
  if (const db::DbResult r = openTables(toTables, to, built); !r)
    return QStringLiteral("目标图库%1的属性数据库打开失败! %2").arg(target.text(), r.message).trimmed();
  return {};
}

void LibraryCopy::Run::removeTarget() {
  to.close();
  toTables.close();
  if (!made) return;
  if (!target.onServer()) {
    QFile::remove(built.where.path);
    QFile::remove(MapLibrary::attributeDatabasePathFor(built.where.path));
    return;
  }
  db::Connection& server = *target.server;
  if (server.inTransaction()) return;  // the copy's transaction takes everything back itself
  const QString schema = db::quoteName(target.where.schema);
  if (!before.schemaExists) {
    server.execute(QStringLiteral("drop schema if exists %1 cascade").arg(schema));
    return;
  }
  // A schema that was there before keeps what it held: only what the copy made goes.
  static const QHash<QString, QString> kinds = {{QStringLiteral("r"), QStringLiteral("table")},
                                                {QStringLiteral("v"), QStringLiteral("view")},
                                                {QStringLiteral("m"), QStringLiteral("materialized view")},
                                                {QStringLiteral("S"), QStringLiteral("sequence")}};
  for (const QString& object : serverObjects(target).names) {
    if (before.names.contains(object)) continue;
    const QString kind = kinds.value(object.section(u':', 0, 0));
    server.execute(
        QStringLiteral("drop %1 if exists %2.%3 cascade").arg(kind, schema, db::quoteName(object.section(u':', 1))));
  }
}

// --- the library: templates, layers, compound maps ---

QString LibraryCopy::Run::copyTemplates() {
  // Layer templates first: each brings its three entity templates, which are then found by name.
  QList<mapengine::MapTemplate> all = from.templates();
  std::stable_partition(all.begin(), all.end(), [](const mapengine::MapTemplate& t) { return t.father == 0; });
  for (const mapengine::MapTemplate& t : all) {
    if (t.father == 0 && to.createLayerTemplate(t.name, t.spaType) == 0) return failed(QStringLiteral("模板"), t.name);
    const mapengine::MapTemplate made = to.templateByName(t.name);
    if (!made.isValid()) return failed(QStringLiteral("模板"), t.name);
    templateIds.insert(t.id, made.id);
  }
  return {};
}

QString LibraryCopy::Run::copyEntityTemplates(mapengine::MapLayer& layer, const mapengine::OidMapping& mapping) {
  QList<qint64> simple;
  if (!layer.forEachFigure([&](qint64 oid, const mapengine::Figure&) { simple << oid; }))
    return failed(QStringLiteral("图层"), layer.name());
  for (qint64 oid : simple) {
    const qint64 templateId = from.entity(oid).templateId();
    if (templateId == 0) continue;
    if (const mapengine::MapOutcome set = to.setEntityTemplate(mapping.find(oid), templateIds.value(templateId));
        !set.ok())
      return failed(QStringLiteral("图层"), layer.name(), set.message);
  }
  return {};
}

QString LibraryCopy::Run::copyLayer(mapengine::MapLayer& layer) {
  mapengine::OidMapping mapping;
  const db::ReadResult<qint64> made = to.copyLayerFrom(from, layer.id(), layer.name(), &mapping);
  if (!made.ok()) return failed(QStringLiteral("图层"), layer.name(), made.error().message);
  const qint64 id = *made;
  mapengine::MapLayer copied = to.layerById(id);
  mapengine::MapOutcome set = copied.setTemplateId(templateIds.value(layer.templateId()));
  if (set.ok()) set = copied.setLegendHidden(layer.legendHidden());
  for (const QString& templateName : QStringList{QString()} + layer.componentTemplateNames())
    if (const QString table = layer.attributeTable(templateName); set.ok() && !table.isEmpty())
      set = copied.bindAttributeTable(templateName, table, layer.keyField(templateName));
  if (!set.ok()) return failed(QStringLiteral("图层"), layer.name(), set.message);
  if (QString failure = copyEntityTemplates(layer, mapping); !failure.isEmpty()) return failure;
  layerIds.insert(layer.id(), id);
  oids.insert(layer.id(), mapping);
  ++totals.layers;
  totals.entities += layer.allEntityCount();
  return {};
}

QString LibraryCopy::Run::copyMaps() {
  // One lookup over every copied layer: OIDs are unique across a library.
  const auto newOid = [this](qint64 oid) {
    for (const mapengine::OidMapping& mapping : std::as_const(oids))
      if (const qint64 moved = mapping.find(oid)) return moved;
    return qint64(0);
  };
  for (const QString& name : from.compoundMapNames()) {
    mapengine::CompoundMap map;
    if (!map.attach(from.handle()) || !map.open(name)) return failed(QStringLiteral("复合图"), name);
    QVector<mapengine::LayerConfig> configs;
    for (int i = 0; i < map.count(); ++i) configs << *map.at(i);
    for (mapengine::LayerConfig& config : configs)
      for (mapengine::AnnotationStyle& style : config.annotations) {
        QMap<qint64, QString> texts;
        for (auto it = style.texts.cbegin(); it != style.texts.cend(); ++it)
          if (const qint64 moved = newOid(it.key())) texts.insert(moved, it.value());
        style.texts = texts;
      }
    if (to.createCompoundMap(name) != MapError::None) return failed(QStringLiteral("复合图"), name);
    mapengine::CompoundMap copied;
    if (!copied.attach(to.handle()) || !copied.open(name) || !copied.replaceAll(configs))
      return failed(QStringLiteral("复合图"), name);
    ++totals.maps;
  }
  return {};
}

QString LibraryCopy::Run::copyLibrary() {
  MapLibrary::Batch batch(to);
  // A new library comes with the standard layers and maps: the copy replaces them by the source's.
  for (const QString& name : to.compoundMapNames())
    if (to.deleteCompoundMap(name) != MapError::None) return failed(QStringLiteral("复合图"), name);
  while (to.layerCount() > 0)
    if (const QString name = to.layerAt(0).name(); to.deleteLayer(name) != MapError::None)
      return failed(QStringLiteral("图层"), name);
  if (QString failure = copyTemplates(); !failure.isEmpty()) return failure;
  for (int i = 0; i < from.layerCount(); ++i) {
    mapengine::MapLayer layer = from.layerAt(i);
    if (layer.storage() != mapengine::LayerStorage::Persistent) continue;
    if (QString failure = copyLayer(layer); !failure.isEmpty()) return failure;
  }
  if (fault(Step::LayersCopied)) return failed(QStringLiteral("图层"), QStringLiteral("*"));
  if (QString failure = copyMaps(); !failure.isEmpty()) return failure;
  if (fault(Step::MapsCopied)) return failed(QStringLiteral("复合图"), QStringLiteral("*"));
  if (const mapengine::MapOutcome committed = batch.commit(); !committed.ok())
    return QStringLiteral("目标图库%1写入失败! %2").arg(target.text(), committed.message);
  return {};
}

// --- the attribute tables ---

QString LibraryCopy::Run::copyTable(const QString& table, const QHash<QString, TableBinding>& bindings) {
  const auto sourceColumns = fromTables.columns(table);
  const auto targetColumns = toTables.columns(table);
  if (!sourceColumns.ok() || !targetColumns.ok() || sourceColumns->empty())
    return failed(QStringLiteral("属性表"), table,
                  (sourceColumns.ok() ? targetColumns.error() : sourceColumns.error()).message);
  // The target's own columns (a standard table of a new library) are kept; missing ones are added.
  std::vector<AttributeTables::Column> columns;
  for (const AttributeTables::Column& c : *sourceColumns) columns.push_back({c.name, toTables.typeFor(c.type)});
  db::DbResult made = db::DbResult::success();
  if (targetColumns->empty()) {
    made = toTables.createTable(table, columns);
  } else {
    for (const AttributeTables::Column& c : columns) {
      const bool present = std::any_of(targetColumns->begin(), targetColumns->end(),
                                       [&](const auto& t) { return t.name.compare(c.name, Qt::CaseInsensitive) == 0; });
      if (!present && !(made = toTables.addColumn(table, c))) break;
    }
  }
  if (!made) return failed(QStringLiteral("属性表"), table, made.message);
  const auto written = toTables.columns(table);
  if (!written.ok()) return failed(QStringLiteral("属性表"), table, written.error().message);
  QStringList names;
  QStringList types;
  for (const AttributeTables::Column& c : columns) {
    names << c.name;
    const auto found = std::find_if(written->begin(), written->end(),
                                    [&](const auto& t) { return t.name.compare(c.name, Qt::CaseInsensitive) == 0; });
    types << (found != written->end() ? found->type : c.type);
  }
  // The key column of a bound table holds OIDs of its layers' entities: rewritten to the copies'.
  const TableBinding binding = bindings.value(table.toLower());
  qsizetype key = -1;
  for (qsizetype i = 0; i < names.size() && !binding.keyField.isEmpty(); ++i)
    if (names.at(i).compare(binding.keyField, Qt::CaseInsensitive) == 0) key = i;
  const auto newOid = [&](qint64 oid) {
    for (qint64 layer : binding.sourceLayers)
      if (const qint64 moved = oids.value(layer).find(oid)) return moved;
    return qint64(0);
  };
  std::vector<QVariantList> rows;
  db::DbResult insert = db::DbResult::success();
  const auto flush = [&] {
    insert = toTables.insertRows(table, names, rows);
    rows.clear();
    return insert.ok;
  };
  const db::DbResult read = fromTables.forEachRow(table, names, [&](const db::Record& row) {
    QVariantList values;
    for (int i = 0; i < names.size(); ++i) values << AttributeTables::valueFor(row.value(i), types.at(i));
    if (key >= 0 && !values.at(key).isNull()) {
      const qint64 moved = newOid(values.at(key).toLongLong());
      if (moved == 0) ++totals.orphanRows;
      values[key] = moved == 0 ? QVariant() : QVariant(moved);
    }
    rows.push_back(values);
    ++totals.rows;
    return rows.size() < kRowsPerInsert || flush();
  });
  if (read && insert && !rows.empty()) flush();
  if (!read || !insert) return failed(QStringLiteral("属性表"), table, (read ? insert : read).message);
  ++totals.tables;
  return {};
}

QString LibraryCopy::Run::copyTables() {
  QHash<QString, TableBinding> bindings;  // by table name in lower case, as the stores compare them
  for (int i = 0; i < from.layerCount(); ++i) {
    const mapengine::MapLayer layer = from.layerAt(i);
    for (const QString& templateName : QStringList{QString()} + layer.componentTemplateNames()) {
      const QString table = layer.attributeTable(templateName);
      if (table.isEmpty()) continue;
      TableBinding& binding = bindings[table.toLower()];
      binding.keyField = layer.keyField(templateName);
      binding.sourceLayers << layer.id();
    }
  }
  const auto tables = fromTables.tables();
  if (!tables.ok()) return QStringLiteral("源图库%1的属性表读取失败! %2").arg(source.text(), tables.error().message);
  db::Transaction transaction(toTables.connection());
  if (!transaction.started())
    return failed(QStringLiteral("属性表"), QStringLiteral("*"), transaction.startResult().message);
  for (const QString& table : *tables)
    if (QString failure = copyTable(table, bindings); !failure.isEmpty()) return failure;
  if (fault(Step::TablesCopied)) return failed(QStringLiteral("属性表"), QStringLiteral("*"));
  if (const db::DbResult r = transaction.commit(); !r)
    return failed(QStringLiteral("属性表"), QStringLiteral("*"), r.message);
  return {};
}

// --- the count check and the end ---

QString LibraryCopy::Run::check() {
  to.close();
  toTables.close();
  if (fault(Step::BeforeCheck)) return QStringLiteral("目标图库%1核对失败!").arg(target.text());
  MapLibrary copied;
  AttributeTables copiedTables;
  const mapengine::MapOutcome opened = openLibrary(copied, built, MapLibrary::OpenMode::ReadOnly);
  if (!opened.ok() || !openTables(copiedTables, copied, built))
    return QStringLiteral("目标图库%1打开失败! %2").arg(target.text(), opened.message).trimmed();
  for (int i = 0; i < from.layerCount(); ++i) {
    const mapengine::MapLayer layer = from.layerAt(i);
    if (layer.storage() != mapengine::LayerStorage::Persistent) continue;
    const mapengine::MapLayer other = copied.layer(layer.name());
    const qint64 want = layer.allEntityCount();
    const qint64 have = other.isValid() ? other.allEntityCount() : -1;
    if (want != have || layer.entityCount() != other.entityCount())
      return differs(QStringLiteral("图层"), layer.name(), want, qMax<qint64>(have, 0));
  }
  const auto tables = fromTables.tables();
  if (!tables.ok()) return QStringLiteral("源图库%1的属性表读取失败! %2").arg(source.text(), tables.error().message);
  for (const QString& table : *tables) {
    const auto want = fromTables.rowCount(table);
    const auto have = copiedTables.rowCount(table);
    if (!want.ok() || !have.ok() || *want != *have)
      return differs(QStringLiteral("属性表"), table, want.ok() ? *want : 0, have.ok() ? *have : 0);
  }
  return {};
}

QString LibraryCopy::Run::finish() {
  if (target.onServer()) return {};
  // The attribute database first: the library file in place is what makes the target exist.
  const QString attributes = MapLibrary::attributeDatabasePathFor(target.where.path);
  if (!QFile::rename(MapLibrary::attributeDatabasePathFor(built.where.path), attributes))
    return QStringLiteral("目标图库%1写入失败! ").arg(target.text()).trimmed();
  if (!QFile::rename(built.where.path, target.where.path)) {
    QFile::remove(attributes);
    return QStringLiteral("目标图库%1写入失败! ").arg(target.text()).trimmed();
  }
  return {};
}

QString LibraryCopy::copy(const LibraryEnd& source, const LibraryEnd& target) {
  mTotals = {};
  Run run(*this, source, target);
  // A file target's work files are this run's while it lives; those of copies killed on their way go.
  std::optional<workfile::RunWorkFile> claim;
  if (!target.onServer()) {
    claim.emplace(run.built.where.path,
                  [&target](const QString& name) { return workFileRun(target.where.path, name); });
    if (!claim->claimed()) return QStringLiteral("目标图库%1的工作文件无法建立! 复制未进行。").arg(target.text());
  }
  if (QString refusal = run.checkTarget(); !refusal.isEmpty()) return refusal;
  if (QString refusal = run.openSource(); !refusal.isEmpty()) return refusal;
  tell(QStringLiteral("正在复制图库 %1 -> %2 ...").arg(source.text(), target.text()));
  // On the server the whole copy is one transaction: a failure leaves the schema as it was (the
  // empty library it filled, or none).
  std::optional<db::Transaction> whole;
  if (target.onServer()) {
    whole.emplace(*target.server);
    if (!whole->started())
      return QStringLiteral("目标图库%1写入失败! %2").arg(target.text(), whole->startResult().message).trimmed();
  }
  QString failure = run.makeTarget();
  if (failure.isEmpty() && run.fault(Step::TargetMade))
    failure = QStringLiteral("目标图库%1写入失败!").arg(target.text());
  if (failure.isEmpty()) failure = run.copyLibrary();
  if (failure.isEmpty()) failure = run.copyTables();
  if (failure.isEmpty()) failure = run.check();
  if (failure.isEmpty()) failure = run.finish();
  if (failure.isEmpty() && whole)
    if (const db::DbResult committed = whole->commit(); !committed)
      failure = QStringLiteral("目标图库%1写入失败! %2").arg(target.text(), committed.message).trimmed();
  if (!failure.isEmpty()) {
    run.removeTarget();
    return failure;
  }
  mTotals = run.totals;
  return {};
}

}  // namespace relmor
